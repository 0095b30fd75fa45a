// Text modes drawn through the adapters' character generators: the picture
// of each adapter's text screen has the monitor's size, and the large
// letters read back off it as they read off the screen.
#include <gtest/gtest.h>

#include "run_program.h"
#include "picture_reader.h"
#include "video/text_picture.h"
#include "video/text_picture_font.h"

namespace {

struct adapter_case {
    const char* adapter;
    const char* screen;
    uint16_t width;  // the picture's size
    uint16_t height;
    uint8_t cell_width;
    uint8_t cell_height;
};

const adapter_case adapter_cases[] = {
    {"mda", "80x25", 720, 350, 9, 14},      {"hercules", "80x25", 720, 350, 9, 14},
    {"ega_mono", "80x25", 720, 350, 9, 14}, {"cga", "80x25", 640, 200, 8, 8},
    {"cga", "40x25", 320, 200, 8, 8},       {"ega", "80x25", 640, 350, 8, 14},
    {"ega_enhanced", "80x25", 640, 350, 8, 14}, {"ega", "80x43", 640, 350, 8, 8},
    {"ega", "80x50", 640, 400, 8, 8},
};

TEST(TextPicture, EachAdapterShowsTheScreenInItsOwnCellsAndItReadsTheSame)
{
    for (const auto& c : adapter_cases) {
        const std::string label = std::string(c.adapter) + " " + c.screen;
        const run_result r = run_program("talvo", {}, "Esc", {{"BIGPRINT_ADAPTER", c.adapter}, {"BIGPRINT_SCREEN", c.screen}});
        ASSERT_EQ(r.status, 1) << label << r.error_output; // the usage screen: no file named
        ASSERT_GE(r.dumps.size(), 1u) << label;
        const screen_dump& screen = r.dumps[0];
        rgb_picture p;
        text_picture(snapshot_of(screen), p);
        EXPECT_EQ(p.width, c.width) << label;
        EXPECT_EQ(p.height, c.height) << label;
        const text_cell_shape shape = text_cell_shape_of(snapshot_of(screen));
        EXPECT_EQ(shape.width, c.cell_width) << label;
        EXPECT_EQ(shape.height, c.cell_height) << label;

        const screen_dump read = read_text_picture(p, c.adapter, screen.columns, screen.rows);
        EXPECT_EQ(read_large_lines(read), read_large_lines(screen)) << label;
        const auto seen = read_large_text(read);
        const auto shown = read_large_text(screen);
        ASSERT_EQ(seen.size(), shown.size()) << label;
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(colour_name(seen[i].ink()), colour_name(shown[i].ink())) << label << " row " << i;
    }
}

// One cell drawn alone, on a 80x25 screen of the adapter.
rgb_picture one_cell(const char* adapter, uint8_t code, uint8_t attribute, bool enabled = true)
{
    screen_snapshot s;
    s.adapter = adapter_named(adapter);
    s.columns = 80;
    s.rows = 25;
    s.enabled = enabled;
    s.cells.assign(80 * 25, 0x0720);
    s.cells[0] = static_cast<uint16_t>(code | (attribute << 8));
    rgb_picture p;
    text_picture(s, p);
    return p;
}

TEST(TextPicture, MonochromeCellsRepeatTheEighthColumnForLineCharactersOnly)
{
    // Row 7 of the horizontal line and the full block reach into the 9th
    // column; the inverse bullet (08h) lights its 8th column but not the 9th.
    const rgb_picture line = one_cell("mda", 0xC4, 0x07);
    int line_row = -1;
    for (int y = 0; y < 14; ++y) {
        if (CHARGEN_8X14[0xC4][y] == 0xFF)
            line_row = y;
    }
    ASSERT_GE(line_row, 0);
    EXPECT_EQ(line.pixels[size_t(line_row) * 720 + 8], 0xAAAAAAu);
    const rgb_picture block = one_cell("hercules", 0xDB, 0x0F);
    for (int y = 0; y < 14; ++y)
        EXPECT_EQ(block.pixels[size_t(y) * 720 + 8], 0xFFFFFFu) << "row " << y;
    const rgb_picture bullet = one_cell("mda", 0x08, 0x07);
    EXPECT_EQ(bullet.pixels[7], 0xAAAAAAu);
    EXPECT_EQ(bullet.pixels[8], 0x000000u);
    // A colour display has 8-pixel cells: the next cell starts at column 8.
    const rgb_picture colour_block = one_cell("ega", 0xDB, 0x0E);
    EXPECT_EQ(colour_block.pixels[7], 0xFFFF55u);
    EXPECT_EQ(colour_block.pixels[8], 0x000000u);
}

struct attribute_case {
    const char* adapter;
    uint8_t code;
    uint8_t attribute;
    uint32_t top;          // pixel (0, 0)
    uint32_t underline;    // pixel (0, 12), where a monochrome underline goes
};

TEST(TextPicture, AttributesGiveTheAdaptersColours)
{
    const attribute_case cases[] = {
        {"mda", 0xDB, 0x07, 0xAAAAAA, 0xAAAAAA},      // normal
        {"mda", 0xDB, 0x0F, 0xFFFFFF, 0xFFFFFF},      // bright
        {"mda", 0x20, 0x01, 0x000000, 0xAAAAAA},      // underline
        {"ega_mono", 0x20, 0x09, 0x000000, 0xFFFFFF}, // bright underline
        {"mda", 0x20, 0x70, 0xAAAAAA, 0xAAAAAA},      // reverse: the blank lights
        {"mda", 0xDB, 0x70, 0x000000, 0x000000},      // reverse: the block is dark
        {"mda", 0xDB, 0x00, 0x000000, 0x000000},      // invisible
        {"hercules", 0xDB, 0x88, 0x000000, 0x000000}, // invisible
        {"mda", 0xDB, 0x02, 0xAAAAAA, 0xAAAAAA},      // other foregrounds light normally, no underline
        {"cga", 0xDB, 0x1E, 0xFFFF55, 0xFFFF55},      // yellow
        {"cga", 0x20, 0x1E, 0x0000AA, 0x0000AA},      // on blue
        {"ega", 0x20, 0xC7, 0xAA0000, 0xAA0000},      // blink bit: red background, not light red
        {"ega", 0xDB, 0x06, 0xAA5500, 0xAA5500},      // brown, not dark yellow
        {"ega", 0xDB, 0x0C, 0xFF5555, 0xFF5555},      // the alert colour
    };
    for (const auto& c : cases) {
        const rgb_picture p = one_cell(c.adapter, c.code, c.attribute);
        const size_t row12 = size_t{12} * p.width;
        char label[40];
        std::snprintf(label, sizeof label, "%s %02Xh on %02Xh", c.adapter, c.code, c.attribute);
        EXPECT_EQ(p.pixels[0], c.top) << label;
        if (p.height >= 350) {
            EXPECT_EQ(p.pixels[row12], c.underline) << label;
        }
    }
}

TEST(TextPicture, ADisplaySwitchedOffIsDark)
{
    const rgb_picture p = one_cell("hercules", 0xDB, 0x0F, false);
    EXPECT_EQ(p.width, 720);
    for (uint32_t px : p.pixels)
        ASSERT_EQ(px, 0u);
}

} // namespace
