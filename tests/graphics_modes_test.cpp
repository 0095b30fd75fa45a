// The graphics zoom levels: the mode table's rows and layouts, the font
// flags, and the zoom key cycling through the levels.
#include <gtest/gtest.h>

#include "bigprint.h"
#include "machine_fixture.h"
#include "video/mono_adapter.h"
#include "run_program.h"
#include "screen_reader.h"
#include "talvo_files.h"
#include "bios/video_bios.h"

namespace {

// One row of the mode table as the test expects it: for an adapter and a zoom level, the cells per
// row, the rows on screen, the renderer number and the mode string that mode_in_force() must
// return.
struct level_case {
    adapter_setting adapter;
    uint16_t level;
    uint16_t row_chars;
    uint16_t screen_rows;
    uint16_t renderer;
    const char* mode; // as the dump header names it
};

// Google Test calls PrintTo to name a parameter in its messages; only the adapter and the level
// are printed, which is enough to tell the rows apart.
void PrintTo(const level_case& c, std::ostream* os)
{
    *os << adapter_name(c.adapter) << " level " << c.level;
}

// On a Hercules configuration the answer comes from the mono adapter's graphics state, as "hgc" or
// "text"; on any other it is the BIOS mode number written in decimal, so mode 14 reads as "14".
std::string mode_in_force()
{
    if (mono_adapter.config.hercules)
        return mono_adapter_graphics() ? "hgc" : "text";
    return std::to_string(video_bios.mode);
}

class ModeTable : public testing::TestWithParam<level_case> {};

// Each case sets the level directly, applies the zoom and expects the level to stay as asked, with
// last_row one below screen_rows, so 10 rows give a last row of 9.
TEST_P(ModeTable, EveryEntryGivesItsLayoutAndMode)
{
    const level_case& c = GetParam();
    start_display(c.adapter);
    screen_state.zoom_level = c.level;
    apply_zoom();
    EXPECT_EQ(screen_state.zoom_level, c.level);
    EXPECT_EQ(screen_state.row_chars, c.row_chars);
    EXPECT_EQ(screen_state.screen_rows, c.screen_rows);
    EXPECT_EQ(screen_state.last_row, c.screen_rows - 1);
    EXPECT_EQ(screen_state.renderer, c.renderer);
    EXPECT_EQ(mode_in_force(), c.mode);
}

using A = adapter_setting;
// The CGA and both colour EGA displays share levels 1 and 2 (mode 4, renderers 5 and 8) and differ
// at 3 and 4: the CGA uses mode 6 with renderer 3, the EGA mode 14 with renderer 6. The monochrome
// EGA has only levels 3 and 4, in mode 15 with 19 and 23 rows.
INSTANTIATE_TEST_SUITE_P(
    AllRows, ModeTable,
    testing::Values(level_case{A::hercules, 1, 22, 10, 4, "hgc"}, level_case{A::hercules, 2, 30, 11, 7, "hgc"},
                    level_case{A::hercules, 3, 45, 19, 2, "hgc"}, level_case{A::hercules, 4, 60, 21, 2, "hgc"},
                    level_case{A::cga, 1, 20, 11, 5, "4"}, level_case{A::cga, 2, 26, 12, 8, "4"},
                    level_case{A::cga, 3, 40, 11, 3, "6"}, level_case{A::cga, 4, 53, 13, 3, "6"},
                    level_case{A::ega, 1, 20, 11, 5, "4"}, level_case{A::ega, 2, 26, 12, 8, "4"},
                    level_case{A::ega, 3, 40, 11, 6, "14"}, level_case{A::ega, 4, 53, 13, 6, "14"},
                    // The enhanced display gets the same modes: never 640 by 350 in colour.
                    level_case{A::ega_enhanced, 1, 20, 11, 5, "4"}, level_case{A::ega_enhanced, 2, 26, 12, 8, "4"},
                    level_case{A::ega_enhanced, 3, 40, 11, 6, "14"}, level_case{A::ega_enhanced, 4, 53, 13, 6, "14"},
                    level_case{A::ega_mono, 3, 40, 19, 6, "15"}, level_case{A::ega_mono, 4, 53, 23, 6, "15"}));

// Levels 1 and 2 asked for on the monochrome EGA must settle on level 3 in mode 15.
TEST(ModeTable, MonochromeEgaPassesOverTheColourModeToLevel3)
{
    for (uint16_t level : {uint16_t{1}, uint16_t{2}}) {
        start_display(A::ega_mono);
        screen_state.zoom_level = level;
        apply_zoom();
        EXPECT_EQ(screen_state.zoom_level, 3u) << level;
        EXPECT_EQ(mode_in_force(), "15") << level;
    }
}

// Every graphics level asked for on the MDA falls back to level 0, the text renderer and BIOS mode
// 7.
TEST(ModeTable, MdaNeverLeavesTheTextScreen)
{
    for (uint16_t level = 1; level <= 4; ++level) {
        start_display(A::mda);
        screen_state.zoom_level = level;
        apply_zoom();
        EXPECT_EQ(screen_state.zoom_level, 0u);
        EXPECT_EQ(screen_state.renderer, renderer_text);
        EXPECT_EQ(video_bios.mode, 7);
    }
}

// The two font flags as set, the level asked for and the level apply_zoom is expected to leave.
struct font_flag_case {
    const char* name;
    adapter_setting adapter;
    bool font12;
    bool font16;
    uint16_t asked;
    uint16_t settled;
};

TEST(FontFlags, LevelsOfADisabledFontMoveUpAsTabulated)
{
    // A level can move up (Hercules 2 to 3, CGA 1 to 2 and 3 to 4) or past the top to 0 (Hercules
    // 4, and EGA 1 with neither font).
    const font_flag_case cases[] = {
        {"hercules without FONT12, level 2", A::hercules, false, true, 2, 3},
        {"hercules without FONT12, level 4", A::hercules, false, true, 4, 0},
        {"cga without FONT16, level 1", A::cga, true, false, 1, 2},
        {"cga without FONT16, level 3", A::cga, true, false, 3, 4},
        {"ega without either, level 1", A::ega, false, false, 1, 0},
    };
    for (const auto& c : cases) {
        start_display(c.adapter);
        // The flags are stored as 0 or 1, not as bool.
        screen_state.font12_enabled = c.font12 ? 1 : 0;
        screen_state.font16_enabled = c.font16 ? 1 : 0;
        screen_state.zoom_level = c.asked;
        apply_zoom();
        EXPECT_EQ(screen_state.zoom_level, c.settled) << c.name;
    }
}

using layout = std::pair<uint16_t, uint16_t>;

TEST(ZoomKey, OnACgaCyclesThroughEveryLevelAndBack)
{
    start_display(A::cga);
    std::vector<layout> seen{{screen_state.row_chars, screen_state.screen_rows}};
    // Five presses from the starting layout of 10 by 6 run through the four graphics layouts, and
    // the fifth comes back to 10 by 6.
    for (int press = 0; press < 5; ++press) {
        ++screen_state.zoom_level; // what the programs do on F2
        apply_zoom();
        seen.push_back({screen_state.row_chars, screen_state.screen_rows});
    }
    EXPECT_EQ(seen, (std::vector<layout>{{10, 6}, {20, 11}, {26, 12}, {40, 11}, {53, 13}, {10, 6}}));
}

// The layout a reader sees: the rows read and the cells of each.
layout read_layout(const screen_dump& d)
{
    // The width is the length of the first row read, and 0 when the reader finds no rows.
    const auto rows = read_large_text(d);
    return {rows.empty() ? uint16_t{0} : static_cast<uint16_t>(rows[0].text.size()), static_cast<uint16_t>(rows.size())};
}

TEST(ZoomKey, TheViewerOnACgaShowsEachLayoutInTurn)
{
    // The viewer starts at level 0 on a 40-line file, with the CGA forced through the environment;
    // the first six dumps are taken as the start and each of the five presses.
    const run_result r = run_program("talvo", {"-V0", make_file(numbered_lines(40))}, "F2 F2 F2 F2 F2 Esc",
                                     {{"BIGPRINT_ADAPTER", "cga"}});
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_GE(r.dumps.size(), 6u);
    std::vector<layout> seen;
    for (size_t i = 0; i < 6; ++i)
        seen.push_back(read_layout(r.dumps[i]));
    EXPECT_EQ(seen, (std::vector<layout>{{10, 6}, {20, 11}, {26, 12}, {40, 11}, {53, 13}, {10, 6}}));
    // Screens 1 to 4 are the graphics levels: each must carry a picture and read "1:1" above the
    // file's lines "1" and "2".
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_FALSE(r.dumps[i].get("picture").empty()) << "screen " << i;
        const auto page = read_large_lines(r.dumps[i]);
        EXPECT_EQ(page[0], "1:1") << "screen " << i;
        EXPECT_EQ(page[1], "1") << "screen " << i;
        EXPECT_EQ(page[2], "2") << "screen " << i;
    }
}

TEST(ViewerHelp, RowSixAppearsAtEveryGraphicsLevel)
{
    // Each adapter and level starts the viewer at that level and opens help with F1; dump 1 is
    // read as the help screen.
    for (const char* adapter : {"hercules", "cga", "ega", "ega_mono"}) {
        for (int level = 1; level <= 4; ++level) {
            const run_result r = run_program("talvo", {"-V" + std::to_string(level), make_file("a\n")}, "F1 Esc Esc",
                                             {{"BIGPRINT_ADAPTER", adapter}});
            ASSERT_EQ(r.status, 0) << r.error_output;
            ASSERT_GE(r.dumps.size(), 2u);
            const auto rows = read_large_text(r.dumps[1]);
            const std::string where = std::string(adapter) + " level " + std::to_string(level);
            ASSERT_GT(rows.size(), 6u) << where;
            EXPECT_EQ(rows[0].trimmed(), "ESC - QUIT") << where;
            const std::string row6 = rows[6].trimmed();
            // Row 6 is compared with the help line cut to the row's width, so a 10-cell row must
            // read "F7 Auto pa".
            EXPECT_EQ(row6, std::string("F7 Auto page down").substr(0, rows[6].text.size())) << where;
        }
    }
}

} // namespace
