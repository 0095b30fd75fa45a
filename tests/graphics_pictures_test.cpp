// Every graphics level of every adapter, read back from its picture as a
// person reads it: the letters and their colour classes.
#include <gtest/gtest.h>

#include "bigprint.h"
#include "machine_fixture.h"
#include "screen_reader.h"

namespace {

// One adapter and the level to set on it.
struct picture_case {
    adapter_setting adapter;
    uint16_t level;
};

void PrintTo(const picture_case& c, std::ostream* os) { *os << adapter_name(c.adapter) << " level " << c.level; }

class EveryLevel : public testing::TestWithParam<picture_case> {};

// What each class looks like: the Hercules and mode 6 have one colour, the
// monochrome EGA shows every class bright, the four-colour modes share a
// colour for alert and help.
colour_class expected_class(adapter_setting adapter, uint16_t level, uint8_t kind)
{
    // The row's text kind is taken as a colour_class value as it stands.
    const auto c = static_cast<colour_class>(kind);
    switch (adapter) {
    case adapter_setting::hercules:
        return colour_class::bright;
    case adapter_setting::ega_mono:
        return colour_class::bright;
    case adapter_setting::cga:
        // On the CGA, levels 3 and 4 show every row as normal; levels 1 and 2 fall through to the
        // shared rule.
        if (level >= 3)
            return colour_class::normal;
        [[fallthrough]];
    default:
        // At levels 1 and 2 alert and help read as the one class alert_help; any other class, and
        // any class above level 2, reads as written.
        if (level <= 2 && (c == colour_class::alert || c == colour_class::help))
            return colour_class::alert_help;
        return c;
    }
}

TEST_P(EveryLevel, ReadsBackWhatWasWritten)
{
    const picture_case& c = GetParam();
    start_display(c.adapter);
    screen_state.zoom_level = c.level;
    apply_zoom();
    ASSERT_EQ(screen_state.zoom_level, c.level);
    // The four texts are cycled by row and each row gets text kind row % 4, so every class is
    // written at each level with enough rows.
    const char* const texts[] = {"Hello, world! 0123456789", "ALERT: disk?", "help {F1} [x]", "info ~ @#$%&*"};
    for (uint16_t row = 0; row < screen_state.screen_rows; ++row) {
        screen_state.text_kind = static_cast<uint8_t>(row % 4);
        write_row(row, texts[row % 4]);
    }
    const screen_dump screen = snapshot_now();
    ASSERT_TRUE(screen.graphics);
    const auto rows = read_large_text(screen);
    // The reader must find exactly screen_rows rows, each row_chars cells wide.
    ASSERT_EQ(rows.size(), screen_state.screen_rows);
    for (uint16_t row = 0; row < screen_state.screen_rows; ++row) {
        ASSERT_EQ(rows[row].text.size(), screen_state.row_chars);
        // A text longer than the row is compared only up to its width: at 20 cells the first text
        // reads "Hello, world! 012345".
        EXPECT_EQ(rows[row].trimmed(), std::string(texts[row % 4]).substr(0, screen_state.row_chars)) << "row " << row;
        EXPECT_EQ(rows[row].ink(), expected_class(c.adapter, c.level, static_cast<uint8_t>(row % 4)))
            << "row " << row << " reads as " << colour_name(rows[row].ink());
    }
}

using A = adapter_setting;
// The enhanced display is listed at levels 1 and 4 only, and the monochrome EGA at the levels 3
// and 4 it keeps.
INSTANTIATE_TEST_SUITE_P(
    AllAdapters, EveryLevel,
    testing::Values(picture_case{A::hercules, 1}, picture_case{A::hercules, 2}, picture_case{A::hercules, 3},
                    picture_case{A::hercules, 4}, picture_case{A::cga, 1}, picture_case{A::cga, 2},
                    picture_case{A::cga, 3}, picture_case{A::cga, 4}, picture_case{A::ega, 1}, picture_case{A::ega, 2},
                    picture_case{A::ega, 3}, picture_case{A::ega, 4}, picture_case{A::ega_enhanced, 1},
                    picture_case{A::ega_enhanced, 4}, picture_case{A::ega_mono, 3}, picture_case{A::ega_mono, 4}));

} // namespace
