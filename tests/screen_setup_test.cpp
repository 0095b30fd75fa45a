// The display library on the emulated PC: detection, zoom level 0 on each
// adapter, rows, glyphs and keys.
#include <gtest/gtest.h>

#include "bigprint.h"
#include "board/bios_data_area.h"
#include "video/cga.h"
#include "board/cpu.h"
#include "bios/keyboard_bios.h"
#include "machine_fixture.h"
#include "video/mono_adapter.h"
#include "screen_reader.h"
#include "bios/video_bios.h"
#include "video/video_memory.h"

namespace {

struct detection_case {
    const char* name;
    adapter_setting machine;
    uint16_t expected;
};

void PrintTo(const detection_case& c, std::ostream* os) { *os << c.name; }

class Detection : public testing::TestWithParam<detection_case> {};

// Powers on the emulated PC with the case's adapter, then detect_adapter must return the matching
// constant, probing the hardware and BIOS from scratch on each case.
TEST_P(Detection, FindsEachKindFromPortsAndBiosAnswers)
{
    power_on(GetParam().machine);
    EXPECT_EQ(detect_adapter(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, Detection,
                         testing::Values(detection_case{"mda", adapter_setting::mda, mda},
                                         detection_case{"hercules", adapter_setting::hercules, hercules},
                                         detection_case{"cga", adapter_setting::cga, cga},
                                         detection_case{"ega", adapter_setting::ega, ega},
                                         detection_case{"ega_mono", adapter_setting::ega_mono, ega_mono},
                                         detection_case{"ega_enhanced", adapter_setting::ega_enhanced, ega_enhanced}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Detection tells a Hercules card from an MDA only by the status bit changing, so a card whose bit
// is held still must come out as a plain MDA.
TEST(DetectionEdges, HerculesWhoseStatusBitNeverMovesIsTakenForAnMda)
{
    power_on(adapter_setting::hercules);
    mono_adapter.retrace_moves = false;
    EXPECT_EQ(detect_adapter(), mda);
}

TEST(DetectionEdges, ColourEgaBesideAnActiveMonoControllerLeadsToTheHerculesTest)
{
    // A Hercules card is the active display; an EGA on a colour display
    // answers the information call with BH = 00h.
    power_on(adapter_setting::hercules);
    // The EGA BIOS answers the information call with a colour display, so the EGA is not the
    // active mono controller and detection goes on to the Hercules test. That test still rests on
    // the retrace bit: once the bit stops moving, the same machine reads as an MDA.
    video_bios.ega_bios = true;
    video_bios.ega_display = 0;
    video_bios.ega_memory = 3;
    video_bios.ega_switches = 9;
    EXPECT_EQ(detect_adapter(), hercules);
    mono_adapter.retrace_moves = false;
    EXPECT_EQ(detect_adapter(), mda);
}

TEST(DetectionEdges, EgaWith64KIsPlainEgaWhateverItsSwitches)
{
    // With ega_memory at 0, the 64 KB of the test name, each switch setting tried must still give
    // plain EGA. power_on runs again for each case, so every case starts from the enhanced
    // machine's defaults.
    for (int switches : {2, 3, 8, 9, 6}) {
        power_on(adapter_setting::ega_enhanced);
        video_bios.ega_memory = 0;
        video_bios.ega_switches = static_cast<uint8_t>(switches);
        EXPECT_EQ(detect_adapter(), ega) << "switches " << switches;
    }
    // Here only the switches change and the enhanced machine's own memory is kept, so this case
    // checks the switch setting alone.
    power_on(adapter_setting::ega_enhanced);
    video_bios.ega_switches = 6; // more than 64 KB, but not an enhanced-display setting
    EXPECT_EQ(detect_adapter(), ega);
}

TEST(InitScreen, ReadsTheStartScreen)
{
    struct rows_case {
        uint8_t bios_byte;
        uint16_t expected;
    };
    // The BIOS data byte holds the rows minus one (24 gives 25, 42 gives 43, 49 gives 50). A zero
    // byte is read as 25 rows.
    for (const rows_case c : {rows_case{0, 25}, rows_case{24, 25}, rows_case{42, 43}, rows_case{49, 50}}) {
        power_on(adapter_setting::ega);
        bios_write_byte(BDA_TEXT_ROWS_M1, c.bios_byte);
        init_screen();
        EXPECT_EQ(screen_state.bios_rows, c.expected) << "byte " << int{c.bios_byte};
    }
    // A 40-column CGA start screen is read back as 40 columns, with the text at segment B800h.
    power_on(adapter_setting::cga, 40, 25);
    init_screen();
    EXPECT_EQ(screen_state.bios_columns, 40);
    EXPECT_EQ(screen_state.video_seg, make_far(0xB800, 0));
    // The mono EGA sets the mono flag and moves the text to segment B000h.
    power_on(adapter_setting::ega_mono);
    init_screen();
    EXPECT_EQ(screen_state.mono, 1);
    EXPECT_EQ(screen_state.video_seg, make_far(0xB000, 0));
}

// bios_mode is the mode that level 0 must set through the video BIOS.
struct level0_case {
    const char* name;
    adapter_setting machine;
    uint8_t bios_mode; // 0: the BIOS is never called
};

void PrintTo(const level0_case& c, std::ostream* os) { *os << c.name; }

class LevelZero : public testing::TestWithParam<level0_case> {};

// On an 80x25 screen, level 0 gives large rows of 10 characters and 6 large rows. last_row is
// always screen_rows - 1.
TEST_P(LevelZero, SetsTheTextModeOfTheAdapter)
{
    start_display(GetParam().machine);
    EXPECT_EQ(screen_state.zoom_level, 0);
    EXPECT_EQ(screen_state.row_chars, 10);
    EXPECT_EQ(screen_state.screen_rows, 6);
    EXPECT_EQ(screen_state.last_row, 5);
    // Hercules path: the BIOS is never called. The mode control register and the twelve CRTC
    // registers are written directly, and the first cell is cleared to a blank with attribute 07h.
    if (GetParam().bios_mode == 0) {
        EXPECT_EQ(video_bios.mode_sets, 0u);
        EXPECT_EQ(mono_adapter.mode_control, 0x28);
        const uint8_t crtc_text[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
        for (int r = 0; r < 12; ++r)
            EXPECT_EQ(mono_adapter.crtc[r], crtc_text[r]) << "register " << r;
        EXPECT_EQ(video_memory.ram[0], 0x20);
        EXPECT_EQ(video_memory.ram[1], 0x07);
    } else {
        EXPECT_EQ(video_bios.mode_sets, 1u);
        EXPECT_EQ(video_bios.mode, GetParam().bios_mode);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, LevelZero,
                         testing::Values(level0_case{"mda", adapter_setting::mda, 7},
                                         level0_case{"hercules", adapter_setting::hercules, 0},
                                         level0_case{"cga", adapter_setting::cga, 3},
                                         level0_case{"ega", adapter_setting::ega, 3},
                                         level0_case{"ega_mono", adapter_setting::ega_mono, 7},
                                         level0_case{"ega_enhanced", adapter_setting::ega_enhanced, 3}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ApplyZoom, AnyLevelEndsAtZeroWhileNoGraphicsModeIsOffered)
{
    // Every level asked for, up to 65535, falls back to 0, and the MDA stays in mode 7.
    for (int level : {1, 4, 5, 7, 65535}) {
        start_display(adapter_setting::mda);
        screen_state.zoom_level = static_cast<uint16_t>(level);
        apply_zoom();
        EXPECT_EQ(screen_state.zoom_level, 0) << level;
        EXPECT_EQ(video_bios.mode, 7);
    }
}

TEST(ApplyZoom, LayoutFollowsTheStartScreen)
{
    struct geometry_case {
        uint16_t columns, rows, row_chars, screen_rows;
    };
    // The cases fit row_chars = columns / 8 and screen_rows = rows / 4, rounded down. For example,
    // 43 rows give 10 large rows and 40 columns give 5 characters.
    for (const geometry_case g : {geometry_case{80, 25, 10, 6}, geometry_case{40, 25, 5, 6},
                                  geometry_case{80, 43, 10, 10}, geometry_case{80, 50, 10, 12}}) {
        // Only the 40-column case needs the CGA; the other layouts run on an EGA with the given
        // start screen.
        start_display(g.columns == 40 ? adapter_setting::cga : adapter_setting::ega, g.columns, g.rows);
        EXPECT_EQ(screen_state.row_chars, g.row_chars);
        EXPECT_EQ(screen_state.screen_rows, g.screen_rows);
        // The bottom large row stays on the screen.
        screen_state.text_kind = alert;
        write_row(screen_state.last_row, "ABCDEFGHIJ");
        const auto rows = read_large_lines(snapshot_now());
        ASSERT_EQ(rows.size(), g.screen_rows);
        // On 40 columns only "ABCDE" fits, so the expected row is cut to row_chars.
        EXPECT_EQ(rows.back(), std::string("ABCDEFGHIJ").substr(0, g.row_chars));
    }
}

// write_row cuts text to row_chars (14 letters keep 10). It pads short or empty text with blanks
// to the full width, and the blanks take the row's class as well.
TEST(WriteRow, CutsPadsAndColoursTheRow)
{
    start_display(adapter_setting::ega);
    screen_state.text_kind = help;
    write_row(0, "ABCDEFGHIJKLMN");
    screen_state.text_kind = info;
    write_row(1, "");
    screen_state.text_kind = normal;
    write_row(2, "short");
    const auto rows = read_large_text(snapshot_now());
    EXPECT_EQ(rows[0].text, "ABCDEFGHIJ");
    EXPECT_EQ(rows[0].ink(), colour_class::help);
    EXPECT_EQ(rows[1].text, "          ");
    EXPECT_EQ(rows[1].classes[9], colour_class::info); // the blanks take the class too
    EXPECT_EQ(rows[2].text, "short     ");
    EXPECT_EQ(rows[2].ink(), colour_class::normal);
}

TEST(WriteRow, ColourClassesByDisplay)
{
    struct attribute_case {
        adapter_setting machine;
        uint8_t expected[4];
    };
    // Kind 0 gets 07h on every adapter. The colour adapters give kinds 1 to 3 their own colours,
    // while the MDA, the Hercules card and the mono EGA all give those three kinds bright 0Fh.
    for (const attribute_case c : {attribute_case{adapter_setting::cga, {0x07, 0x0C, 0x0A, 0x09}},
                                   attribute_case{adapter_setting::ega, {0x07, 0x0C, 0x0A, 0x09}},
                                   attribute_case{adapter_setting::ega_enhanced, {0x07, 0x0C, 0x0A, 0x09}},
                                   attribute_case{adapter_setting::mda, {0x07, 0x0F, 0x0F, 0x0F}},
                                   attribute_case{adapter_setting::hercules, {0x07, 0x0F, 0x0F, 0x0F}},
                                   attribute_case{adapter_setting::ega_mono, {0x07, 0x0F, 0x0F, 0x0F}}}) {
        start_display(c.machine);
        for (uint8_t kind = 0; kind < 4; ++kind) {
            screen_state.text_kind = kind;
            write_row(kind, "X");
            // Large row n starts at text row n * 4, because each large row is four text rows tall.
            const uint16_t cell = video_text_cell(static_cast<uint16_t>(kind * 4), 0, 80);
            EXPECT_EQ(cell >> 8, c.expected[kind]) << adapter_name(c.machine) << " kind " << int{kind};
        }
    }
}

// Glyphs are 8 cells wide and 4 tall, so large cell (1, 1) covers text rows 4 to 7 and columns 8
// to 15. The full block fills all 32 cells. The upper half block fills only the top two text rows
// and leaves the rest blank in 07h. Codes 0 and 255 draw only blanks, in the attribute given.
TEST(DrawGlyph, BlockCharactersOfTheTextRenderer)
{
    start_display(adapter_setting::ega);
    draw_glyph(1, 1, 219, 0x1E);
    draw_glyph(2, 1, 223, 0x07);
    draw_glyph(3, 1, 0, 0x4F);
    draw_glyph(4, 1, 255, 0x4F);
    for (uint16_t k = 0; k < 4; ++k) {
        for (uint16_t j = 0; j < 8; ++j) {
            EXPECT_EQ(video_text_cell(static_cast<uint16_t>(4 + k), static_cast<uint16_t>(8 + j), 80), 0x1EDB);
            EXPECT_EQ(video_text_cell(static_cast<uint16_t>(4 + k), static_cast<uint16_t>(16 + j), 80),
                      k < 2 ? 0x07DB : 0x0720);
            EXPECT_EQ(video_text_cell(static_cast<uint16_t>(4 + k), static_cast<uint16_t>(24 + j), 80), 0x4F20);
            EXPECT_EQ(video_text_cell(static_cast<uint16_t>(4 + k), static_cast<uint16_t>(32 + j), 80), 0x4F20);
        }
    }
    // Codes from 128 up draw their own glyphs.
    draw_glyph(0, 0, 0xE1, 0x07); // sharp s / beta
    EXPECT_EQ(read_large_text(snapshot_now())[0].text[0], static_cast<char>(0xE1));
}

TEST(DrawGlyph, RendererBeyondEightDrawsNothing)
{
    start_display(adapter_setting::ega);
    // With the renderer set to 9, draw_glyph writes nothing, and the cell keeps the blank 0720h
    // from level 0.
    screen_state.renderer = 9;
    draw_glyph(0, 0, 219, 0x07);
    EXPECT_EQ(video_text_cell(0, 0, 80), 0x0720);
}

TEST(DrawGlyph, CgaStoresWaitForRetraceWithInterruptsOff)
{
    start_display(adapter_setting::cga);
    const uint64_t before = cga_device.stores;
    const uint32_t cli_before = cpu.cli_count;
    screen_state.text_kind = normal;
    write_row(0, "ABCDEFGHIJ");
    // Ten letters of 32 cells each, stored as two bytes a cell, make 640 stores. None of them
    // snows.
    EXPECT_EQ(cga_device.stores - before, 10u * 32u * 2u); // two bytes a word
    EXPECT_EQ(cga_device.snow_stores, 0u);
    // Interrupts are turned off once for each cell (320 times) and are back on afterwards.
    EXPECT_EQ(cpu.cli_count - cli_before, 10u * 32u);
    EXPECT_TRUE(cpu.interrupts_enabled);
}

TEST(DrawGlyph, OtherAdaptersStoreWithoutWaiting)
{
    start_display(adapter_setting::ega);
    const uint32_t cli_before = cpu.cli_count;
    write_row(0, "ABC");
    // No cli at all, so the retrace wait is used on the CGA only.
    EXPECT_EQ(cpu.cli_count, cli_before);
}

TEST(ReadKey, KindsAndValues)
{
    struct key_case {
        uint16_t word;
        uint16_t kind;
        uint16_t value;
    };
    start_display(adapter_setting::ega);
    // A key word with a nonzero low byte is a character key whose value is that byte: 011Bh gives
    // 27, and 00E0h gives E0h. With a zero low byte, the key is extended and its value is the high
    // byte: 3C00h gives 3Ch, and 0000h gives extended 0.
    for (const key_case k : {key_case{0x011B, character_key, 27}, key_case{0x3C00, extended_key, 0x3C},
                             key_case{0x1E00, extended_key, 0x1E}, key_case{0x0000, extended_key, 0},
                             key_case{0x1E61, character_key, 'a'}, key_case{0x00E0, character_key, 0xE0}}) {
        keyboard_bios_push(k.word);
        uint16_t kind = 0;
        EXPECT_EQ(read_key(&kind), k.value) << std::hex << k.word;
        EXPECT_EQ(kind, k.kind) << std::hex << k.word;
    }
}

} // namespace
