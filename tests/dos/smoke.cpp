// A DOS program that exercises every platform operation and the C library
// and writes what it finds into text video memory, one finding a row, for
// the DOSBox harness to read back.
//
//   SMOKE FILE.TXT
//
// It waits for two keys (showing each key word) and lists *.TXT.
//
//   SMOKE /G MODE
//
// sets the graphics mode MODE (hexadecimal: 4, 6, D, E, F or 10), draws
// bands of ten lines, band n in colour n (modulo the mode's colours), and
// waits for a key.
#include <stdio.h>
#include <string.h>

#include "libc_cases.h"
#include "pc.h"

namespace {

// FIND_ATTRIBUTE, FIND_SIZE and FIND_NAME are byte offsets into the DOS find record: attribute at
// 15h, a 4-byte size at 1Ah and the zero-ended name at 1Eh.
enum : uint16_t {
    COLUMNS = 80,
    NORMAL = 0x07,
    FIND_ATTRIBUTE = 0x15,
    FIND_SIZE = 0x1A,
    FIND_NAME = 0x1E,
};

struct smoke_state {
    uint16_t segment; // text video memory
    uint8_t row;      // next row to write
    // 43 bytes is the size of the find record that DOS fills in through the DTA.
    uint8_t dta[43];  // find record
    char text[1100];  // file contents
};
smoke_state smoke = {};

// Writes up to 80 characters into row smoke.row with attribute 07h; the rest of the row is left as
// it was. Each cell is 2 bytes, so row 2, column 5 is at offset (2 × 80 + 5) × 2 = 330. The row
// advances even when the text is empty.
void line(const char* text)
{
    uint16_t column = 0;
    for (; column < COLUMNS && text[column] != 0; ++column)
        pc_video_write_word(make_far(smoke.segment, static_cast<uint16_t>((smoke.row * COLUMNS + column) * 2)),
                            static_cast<uint16_t>(NORMAL << 8 | static_cast<uint8_t>(text[column])));
    ++smoke.row;
}

// One shared line buffer for every finding. Each sprintf into it must stay under 200 bytes.
char buffer[200];

void check_libc()
{
    unsigned failed = 0;
    unsigned count = 0;
    for (const libc_case& c : libc_cases) {
        ++count;
        // 120 bytes: the longest expected result has to fit here.
        char got[120];
        c.run(got);
        if (strcmp(got, c.expected) != 0) {
            ++failed;
            // snprintf bounds the message, because it quotes both the expected and the produced
            // text.
            snprintf(buffer, sizeof buffer, "libc FAIL want [%s] got [%s]", c.expected, got);
            line(buffer);
        }
    }
    sprintf(buffer, "libc %u cases, %u failed", count, failed);
    line(buffer);
}

void check_file(const char* name)
{
    pc_file_status status = {};
    const bool found = pc_dos_file_status(name, &status);
    sprintf(buffer, "status %s: %d size %lu regular %d", name, found ? 1 : 0,
            static_cast<unsigned long>(status.size), status.regular ? 1 : 0);
    line(buffer);
    pc_file_status dir = {};
    // SUBDIR is looked up by name in the current directory, next to the file given on the command
    // line.
    const bool dir_found = pc_dos_file_status("SUBDIR", &dir);
    const bool missing = pc_dos_file_status("NOSUCH.TXT", &dir);
    sprintf(buffer, "status SUBDIR: %d regular %d; NOSUCH.TXT: %d", dir_found ? 1 : 0, dir.regular ? 1 : 0,
            missing ? 1 : 0);
    line(buffer);

    const int16_t handle = pc_dos_open_text(name);
    uint16_t total = 0;
    uint16_t lines = 0;
    for (;;) {
        // Reads in 7-byte pieces so the text-mode read is exercised across many small calls. The
        // loop stops at end of file, or once another 7 bytes might not leave room for the
        // terminating zero in the 1100-byte buffer.
        const uint16_t got = pc_dos_read(handle, smoke.text + total, 7);
        if (got == 0 || total + got + 7 > static_cast<uint16_t>(sizeof smoke.text - 1))
            break;
        total = static_cast<uint16_t>(total + got);
    }
    pc_dos_close(handle);
    smoke.text[total] = 0;
    uint16_t carriage_returns = 0;
    for (uint16_t i = 0; i < total; ++i) {
        lines = static_cast<uint16_t>(lines + (smoke.text[i] == '\n'));
        // The CR count shows whether the text-mode read left any CR in the data.
        carriage_returns = static_cast<uint16_t>(carriage_returns + (smoke.text[i] == '\r'));
    }
    // Cuts the text at its first newline, so only the first line is printed.
    char* end = static_cast<char*>(memchr(smoke.text, '\n', total));
    if (end != nullptr)
        *end = 0;
    sprintf(buffer, "read %u bytes %u lines %u CR first [%s]", total, lines, carriage_returns, smoke.text);
    line(buffer);
    sprintf(buffer, "open NOSUCH.TXT: %d", pc_dos_open_text("NOSUCH.TXT"));
    line(buffer);
}

void check_find()
{
    pc_dos_set_dta(smoke.dta);
    char names[160] = "";
    uint16_t count = 0;
    // Attribute 16h adds hidden, system and directory entries to the normal files the search
    // returns.
    for (bool found = pc_dos_find_first("*.TXT", 0x16); found; found = pc_dos_find_next()) {
        ++count;
        const uint8_t* s = smoke.dta + FIND_SIZE;
        // The size is assembled byte by byte, low byte first, so no unaligned 32-bit read is
        // needed.
        const unsigned long size = s[0] | static_cast<unsigned long>(s[1]) << 8 |
                                   static_cast<unsigned long>(s[2]) << 16 | static_cast<unsigned long>(s[3]) << 24;
        char one[40];
        sprintf(one, " %s:%lu:%02X", reinterpret_cast<const char*>(smoke.dta + FIND_NAME), size,
                smoke.dta[FIND_ATTRIBUTE]);
        // A name is appended only while the list still fits in 160 bytes with its terminator;
        // later names are counted but not listed.
        if (strlen(names) + strlen(one) < sizeof names)
            strcpy(names + strlen(names), one);
    }
    sprintf(buffer, "find *.TXT %u:%s", count, names);
    line(buffer);
}

void check_far()
{
    const pc_far_size free_before = pc_dos_free_far_memory();
    const bool allocated = pc_dos_allocate_far(100001);
    const pc_far_size free_after = pc_dos_free_far_memory();
    // A pattern across a 64 KB boundary, then the last byte and beyond.
    static const char pattern[] = "far-block-pattern";
    // The pattern covers offsets 65530 to 65546, so it crosses the 65536 boundary.
    pc_far_write(65530, pattern, sizeof pattern - 1);
    bool same = true;
    for (uint16_t i = 0; i < sizeof pattern - 1; ++i)
        same = same && pc_far_get(65530u + i) == static_cast<uint8_t>(pattern[i]);
    pc_far_put(100000, 0x5A);
    pc_far_put(100001, 0x5B);
    // "xyz" covers 99998 to 100000, so 'z' (7Ah) replaces the 5Ah put at 100000. The line prints
    // 79h, 7Ah and whatever offset 100001 reads back.
    pc_far_write(99998, "xyz", 3);
    sprintf(buffer, "far free %d alloc %d used %lu pattern %d zero %d end %02X %02X %02X", free_before > 200000u,
            allocated ? 1 : 0, static_cast<unsigned long>(free_before - free_after), same ? 1 : 0,
            pc_far_get(12345) == 0 ? 1 : 0, pc_far_get(99999), pc_far_get(100000), pc_far_get(100001));
    line(buffer);
}

void check_time()
{
    // Only the low word of the tick count is read. The & FFFFh on the difference keeps the count
    // right if that word wraps during the delay. At about 54.9 ms a tick, 550 ms is about 10
    // ticks.
    const uint32_t start = pc_bios_read_word(0x6C);
    pc_delay_ms(550);
    const uint32_t end = pc_bios_read_word(0x6C);
    pc_speaker_on(1000);
    pc_delay_ms(10);
    pc_speaker_off();
    sprintf(buffer, "delay 550 ms: %lu ticks", static_cast<unsigned long>((end - start) & 0xFFFFu));
    line(buffer);
}

enum : uint8_t {
    SEQ_MAP_MASK = 2, // sequencer: planes written
};

void graphics_bands(uint8_t mode)
{
    pc_video_set_mode(mode);
    if (mode == 4 || mode == 6) {
        // Even lines at B800h:0000h, odd lines at B800h:2000h, 80 bytes a line.
        for (uint16_t y = 0; y < 200; ++y) {
            // Each band is 10 lines. The colour is the band number modulo 4 in mode 4 and modulo 2
            // in mode 6.
            const uint8_t colour = static_cast<uint8_t>((y / 10) % (mode == 4 ? 4 : 2));
            // Mode 4 packs four 2-bit pixels into a byte, so colour × 55h repeats the colour: 2
            // gives AAh. Mode 6 has 1 bit a pixel, so the byte is 00h or FFh.
            const uint8_t byte = mode == 4 ? static_cast<uint8_t>(colour * 0x55) : static_cast<uint8_t>(colour * 0xFF);
            const uint16_t line = static_cast<uint16_t>((y & 1) * 0x2000 + (y / 2) * 80);
            for (uint16_t x = 0; x < 80; ++x)
                pc_video_write_byte(make_far(COLOUR_VIDEO_SEGMENT, static_cast<uint16_t>(line + x)), byte);
        }
    } else {
        // Mode 0Dh is 320 pixels wide, so a line is 40 bytes; the other EGA modes use 80. Modes
        // 0Dh and 0Eh have 200 lines, and 0Fh and 10h have 350.
        const uint16_t per_line = mode == 0x0D ? 40 : 80;
        const uint16_t lines = mode <= 0x0E ? 200 : 350;
        for (uint8_t plane = 0; plane < 4; ++plane) {
            pc_port_out(EGA_SEQUENCER_INDEX, SEQ_MAP_MASK);
            pc_port_out(EGA_SEQUENCER_DATA, static_cast<uint8_t>(1u << plane));
            for (uint16_t y = 0; y < lines; ++y) {
                const uint8_t byte = ((y / 10) % 16) & (1u << plane) ? 0xFF : 0x00;
                for (uint16_t x = 0; x < per_line; ++x)
                    pc_video_write_byte(make_far(EGA_VIDEO_SEGMENT, static_cast<uint16_t>(y * per_line + x)), byte);
            }
        }
        pc_port_out(EGA_SEQUENCER_INDEX, SEQ_MAP_MASK);
        // Writes go to all four planes again.
        pc_port_out(EGA_SEQUENCER_DATA, 0x0F);
    }
    pc_key_wait();
    pc_video_set_mode(3);
}

} // namespace

void program_entry(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "/G") == 0) {
        unsigned mode = 0;
        // The mode is read as hexadecimal. If the argument does not parse, mode keeps its 0.
        sscanf(argv[2], "%x", &mode);
        graphics_bands(static_cast<uint8_t>(mode));
        return;
    }
    // A CRTC port equal to the MDA's index port means a monochrome adapter, which has its text
    // memory at B000h.
    const bool mono = pc_bios_read_word(BDA_CRTC_PORT) == MDA_CRTC_INDEX;
    smoke.segment = mono ? MONO_VIDEO_SEGMENT : COLOUR_VIDEO_SEGMENT;
    pc_video_set_mode(mono ? 7 : 3);
    // Preset to the same values keycap uses before the same call, so both programs start from the
    // same BX and CX.
    pc_ega_info ega = {0xFF10, 0xFFFF};
    pc_video_ega_info(&ega);
    sprintf(buffer, "smoke argc %d [%s] [%s] mode %u cols %u crtc %X ega %04X %04X", argc,
            argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "", pc_bios_read_byte(BDA_VIDEO_MODE),
            pc_bios_read_word(BDA_TEXT_COLUMNS), pc_bios_read_word(BDA_CRTC_PORT), ega.bx, ega.cx);
    line(buffer);
    check_libc();
    check_file(argc > 1 ? argv[1] : "SMOKE.TXT");
    check_find();
    check_far();
    check_time();
    line("keys:");
    // The first key is read at once, a wait for it; the second is seen by
    // the status call first and so stands in the buffer when it is read.
    for (int i = 0; i < 2; ++i) {
        // The && skips the status call on the first key. Only the second key is asked about before
        // it is read.
        const bool waiting = i == 1 && pc_key_waiting();
        const uint16_t key = pc_key_wait();
        sprintf(buffer, "key %04X waiting %d", key, waiting ? 1 : 0);
        line(buffer);
    }
    pc_dos_console_status();
    line("smoke done");
    // Puts the cursor on the row after the last finding.
    pc_video_set_cursor(smoke.row, 0);
}
