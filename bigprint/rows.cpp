// Large rows of text, key input, and the closing screen of every run.
#include "bigprint.h"

void write_row(uint16_t row, const char* text)
{
    const uint8_t attribute = text_kind_attribute(screen_state.text_kind);
    const unsigned char* next = reinterpret_cast<const unsigned char*>(text);
    for (uint16_t c = 0; c < screen_state.row_chars; ++c) {
        uint8_t character = 0x20;
        if (*next != 0) {
            character = *next;
            ++next;
        }
        draw_glyph(c, row, character, attribute);
    }
}

uint16_t read_key(uint16_t* kind)
{
    pc_dos_console_status();
    const uint16_t key = pc_key_wait();
    const uint8_t character = static_cast<uint8_t>(key & 0xFF);
    if (character != 0) {
        *kind = character_key;
        return character;
    }
    *kind = extended_key;
    return static_cast<uint16_t>(key >> 8);
}

// Row 0: a blank, a left-pointing triangle, a blank, "done", a blank, a
// right-pointing triangle, a blank. Rows 1-2 the makers, rows 3-5 where
// they live.
static const char closing_done[] = " \x11 done \x10 ";
static const char closing_maker_1[] = "bigprint";
static const char closing_maker_2[] = "project";
static const char closing_home_1[] = "lives in";
static const char closing_home_2[] = "its git";
static const char closing_home_3[] = "repository";

enum : uint8_t {
    PROMPT_ROW = 23, // the DOS prompt comes back below the large letters
};

void show_closing_screen(uint8_t status)
{
    screen_state.zoom_level = 0;
    apply_zoom();
    screen_state.text_kind = alert;
    write_row(0, closing_done);
    screen_state.text_kind = normal;
    write_row(1, closing_maker_1);
    write_row(2, closing_maker_2);
    screen_state.text_kind = info;
    write_row(3, closing_home_1);
    write_row(4, closing_home_2);
    write_row(5, closing_home_3);
    pc_video_set_cursor(PROMPT_ROW, 0);
    pc_dos_exit(status);
}
