// Large-print display library: screen state, adapter detection, zoom
// levels and video modes, glyph drawing, rows, keys and the closing screen.
#ifndef BIGPRINT_BIGPRINT_H
#define BIGPRINT_BIGPRINT_H

#include "pc.h"

// The display adapter found at start.
enum adapter_kind : uint16_t {
    mda = 0,          // monochrome display adapter (text only)
    hercules = 1,     // Hercules monochrome graphics card
    cga = 2,          // colour graphics adapter
    ega = 3,          // EGA on a colour display
    ega_mono = 4,     // EGA driving a monochrome display
    ega_enhanced = 5, // EGA with more than 64 KB on an enhanced colour display
};

// Colour classes of everything drawn.
enum text_kind_class : uint8_t {
    normal = 0,
    alert = 1,
    help = 2,
    info = 3,
};

// What read_key returns.
enum key_kind_value : uint16_t {
    character_key = 1, // the value is the character code
    extended_key = 2,  // the value is the BIOS scan code
};

// Video mode values: BIOS modes 0-255 and two of the library's own.
enum : int16_t {
    hercules_graphics_mode = -1,
    adapter_text_mode = -2,
};

// Glyph renderers.
enum renderer_type : uint16_t {
    renderer_text = 0,
    renderer_herc = 2,
    renderer_cga2 = 3,
    renderer_herc_double16 = 4,
    renderer_cga4_16 = 5,
    renderer_ega = 6,
    renderer_herc_double12 = 7,
    renderer_cga4_12 = 8,
};

struct screen_state_record {
    uint16_t adapter;        // adapter_kind found by init_screen
    uint8_t mono;            // 1 on a monochrome display (mda, hercules, ega_mono)
    far_address video_seg;   // B000h:0000h when mono, else B800h:0000h
    uint16_t bios_columns;   // text columns of the screen at start
    uint16_t bios_rows;      // text rows of the screen at start, never below 25
    uint8_t font12_enabled;  // levels drawn from FONT12 may be selected
    uint8_t font16_enabled;  // levels drawn from FONT16 may be selected
    uint16_t zoom_level;     // level asked for; after apply_zoom the level in force
    uint16_t screen_width;   // text columns at level 0, pixels above
    uint16_t screen_height;  // half text rows at level 0, pixel lines above
    uint16_t cell_width;     // one large cell, in layout units
    uint16_t cell_height;    // one large cell, in layout units
    uint16_t line_gap;       // layout units left blank under every large row
    uint16_t renderer;       // renderer_type in force
    uint16_t row_chars;      // large characters a row
    uint16_t screen_rows;    // large rows a screen
    uint16_t last_row;       // screen_rows - 1
    uint8_t text_kind;       // colour class of what write_row draws next
};

extern screen_state_record screen_state;

// The attribute byte that draws a text kind (text_kind_class) on the
// display found at start, colour or monochrome.
uint8_t text_kind_attribute(uint8_t kind);

// The graphics modes of each adapter, one entry a zoom level from 1 to 4:
// seven values in the order of mode_entry_value. Rows by mode_table_row.
enum mode_entry_value : uint8_t {
    entry_screen_width = 0,  // pixels
    entry_screen_height = 1, // pixel lines
    entry_cell_width = 2,
    entry_cell_height = 3,
    entry_line_gap = 4,
    entry_renderer = 5,      // renderer_type
    entry_video_mode = 6,    // video mode value: -1 Hercules graphics, else a BIOS mode
    MODE_ENTRY_VALUES = 7,
};
enum mode_table_row : uint8_t {
    row_hercules = 0,
    row_cga = 1,
    row_ega_colour = 2, // ega and ega_enhanced
    row_ega_mono = 3,
    MODE_TABLE_ROWS = 4,
    MODE_TABLE_LEVELS = 4,
};
extern const int16_t mode_table[MODE_TABLE_ROWS][MODE_TABLE_LEVELS][MODE_ENTRY_VALUES];

// Screen set-up and zoom levels.
void init_screen();
uint16_t detect_adapter();
void apply_zoom();
bool select_mode(uint16_t level, int16_t* video_mode);
void set_video_mode(int16_t mode);
void hercules_graphics();
void hercules_text();
void hercules_switch(uint8_t mode_control, uint16_t fill, uint16_t words, const uint8_t* crtc_values);

// Drawing.
void write_row(uint16_t row, const char* text);
void draw_glyph(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute);
void draw_block_glyph8(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute);
void put_video_word(far_address target, uint16_t value);

// Graphics renderers. A glyph is its rows of two bytes each, first byte
// pixels 0-7 (bit 7 leftmost), second byte pixels 8-15.
void draw_herc_glyph(uint16_t y, uint16_t x, uint16_t rows, uint16_t width, const uint8_t* glyph);
void draw_cga2_glyph(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute);
void draw_herc_double_glyph(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute);
void draw_cga4_glyph(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute);
void draw_ega_glyph(uint16_t y, uint16_t x, uint16_t rows, uint16_t width, const uint8_t* glyph, uint16_t colours,
                    uint16_t line_length);

// How a run ended, as its exit status (the DOS errorlevel): a run that
// ends on a screen reporting a failure says so to the shell or batch file
// that started it.
enum exit_status : uint8_t {
    exit_success = 0,
    exit_failure = 1,
};

// Keys and the end of every run.
uint16_t read_key(uint16_t* kind);
[[noreturn]] void show_closing_screen(uint8_t status);

#endif
