// The graphics renderers as video memory and as the picture a person sees:
// the edge cases of each adapter's layout.
#include <gtest/gtest.h>

#include "bigprint.h"
#include "video/cga.h"
#include "video/ega.h"
#include "fonts/fonts.h"
#include "machine_fixture.h"
#include "video/picture.h"
#include "screen_reader.h"
#include "video/video_memory.h"

namespace {

enum : uint8_t { FULL_BLOCK = 219, SPACE = 32 };

void at_level(adapter_setting adapter, uint16_t level)
{
    start_display(adapter);
    screen_state.zoom_level = level;
    apply_zoom();
    ASSERT_EQ(screen_state.zoom_level, level);
}

rgb_picture picture_now()
{
    rgb_picture p;
    EXPECT_TRUE(graphics_picture(p));
    return p;
}

// The Hercules page 0 address of the first byte of screen line L.
uint32_t herc_line(uint32_t line) { return (line % 4) * 0x2000 + (line / 4) * 90; }

TEST(Hercules, TwelvePixelCellsSharingAByteKeepEachOthersNibblesInEitherOrder)
{
    // Columns 0 and 1 at level 4 share byte 1 of every line: pixels 8-11
    // are column 0's, 12-15 column 1's.
    for (bool left_first : {true, false}) {
        at_level(adapter_setting::hercules, 4);
        if (left_first) {
            draw_glyph(0, 0, FULL_BLOCK, 0x07);
            draw_glyph(1, 0, SPACE, 0x07);
        } else {
            draw_glyph(1, 0, SPACE, 0x07);
            draw_glyph(0, 0, FULL_BLOCK, 0x07);
        }
        for (uint32_t line = 0; line < 14; ++line) {
            EXPECT_EQ(video_memory.ram[herc_line(line) + 1], 0xF0) << "line " << line << (left_first ? " left first" : "");
            EXPECT_EQ(video_memory.ram[herc_line(line) + 2], 0x00) << "line " << line;
        }
        // The reverse: column 1 full, column 0 blank.
        at_level(adapter_setting::hercules, 4);
        if (left_first) {
            draw_glyph(0, 0, SPACE, 0x07);
            draw_glyph(1, 0, FULL_BLOCK, 0x07);
        } else {
            draw_glyph(1, 0, FULL_BLOCK, 0x07);
            draw_glyph(0, 0, SPACE, 0x07);
        }
        for (uint32_t line = 0; line < 14; ++line) {
            EXPECT_EQ(video_memory.ram[herc_line(line) + 1], 0x0F) << "line " << line;
            EXPECT_EQ(video_memory.ram[herc_line(line) + 2], 0xFF) << "line " << line;
        }
    }
}

TEST(Hercules, ACellFromLine18WrapsThroughTheBanks)
{
    at_level(adapter_setting::hercules, 3); // 16 by 16 cells, pitch 18
    draw_glyph(0, 1, FULL_BLOCK, 0x07);
    // Line 18 in bank 2, 19 in bank 3, then line 20 in bank 0 one line base further on.
    EXPECT_EQ(video_memory.ram[2 * 0x2000 + 4 * 90], 0xFF);
    EXPECT_EQ(video_memory.ram[3 * 0x2000 + 4 * 90], 0xFF);
    EXPECT_EQ(video_memory.ram[0 * 0x2000 + 5 * 90], 0xFF);
    EXPECT_EQ(video_memory.ram[0 * 0x2000 + 5 * 90 + 1], 0xFF);
    const rgb_picture p = picture_now();
    for (uint16_t y = 16; y < 36; ++y) {
        const bool inside = y >= 18 && y < 34;
        EXPECT_EQ(p.at(0, y), inside ? MONO_BRIGHT : MONO_DARK) << "line " << y;
        EXPECT_EQ(p.at(15, y), inside ? MONO_BRIGHT : MONO_DARK) << "line " << y;
        EXPECT_EQ(p.at(16, y), MONO_DARK) << "line " << y;
    }
}

TEST(Hercules, LevelOneNeverWritesTheLast16PixelsOfALine)
{
    at_level(adapter_setting::hercules, 1);
    for (uint32_t line = 0; line < 348; ++line) {
        video_memory.ram[herc_line(line) + 88] = 0xA5;
        video_memory.ram[herc_line(line) + 89] = 0x5A;
    }
    for (uint16_t row = 0; row < screen_state.screen_rows; ++row) {
        for (uint16_t column = 0; column < screen_state.row_chars; ++column)
            draw_glyph(column, row, FULL_BLOCK, 0x07);
    }
    for (uint32_t line = 0; line < 348; ++line) {
        ASSERT_EQ(video_memory.ram[herc_line(line) + 88], 0xA5) << "line " << line;
        ASSERT_EQ(video_memory.ram[herc_line(line) + 89], 0x5A) << "line " << line;
    }
    // 22 cells of 32 pixels: 704 lit pixels, then the untouched pattern.
    const rgb_picture p = picture_now();
    EXPECT_EQ(p.at(703, 0), MONO_BRIGHT);
    EXPECT_EQ(p.at(704, 0), MONO_BRIGHT); // A5h: the pattern left in place
    EXPECT_EQ(p.at(705, 0), MONO_DARK);
}

TEST(Hercules, ThePictureFollowsTheProgrammedController)
{
    at_level(adapter_setting::hercules, 3);
    draw_glyph(0, 0, FULL_BLOCK, 0x07);
    EXPECT_EQ(picture_now().width, 720);
    EXPECT_EQ(picture_now().height, 348);
    // Fewer character clocks and rows displayed: a smaller picture.
    pc_port_out(MDA_CRTC_INDEX, 1);
    pc_port_out(MDA_CRTC_DATA, 40);
    pc_port_out(MDA_CRTC_INDEX, 6);
    pc_port_out(MDA_CRTC_DATA, 50);
    rgb_picture p = picture_now();
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 200);
    // Video off: black; graphics bit off: the text mode, no picture.
    pc_port_out(MDA_MODE_CONTROL, 0x02);
    p = picture_now();
    EXPECT_EQ(p.at(0, 0), MONO_DARK);
    pc_port_out(MDA_MODE_CONTROL, 0x08);
    EXPECT_FALSE(graphics_picture(p));
}

TEST(Cga, RowsAtAPitchOf15StartOnOddLinesInBank1)
{
    at_level(adapter_setting::cga, 4); // 12 by 14 cells, one-line gap
    draw_glyph(0, 1, FULL_BLOCK, 0x07);
    const uint32_t line15 = 0x2000 + 7 * 80; // bank 1
    EXPECT_EQ(video_memory.ram[line15], 0xFF);
    EXPECT_EQ(video_memory.ram[line15 + 1], 0xF0);
    EXPECT_EQ(video_memory.ram[7 * 80], 0x00);      // line 14: the gap of row 0
    EXPECT_EQ(video_memory.ram[8 * 80], 0xFF);      // line 16 in bank 0
    EXPECT_EQ(video_memory.ram[0x2000 + 14 * 80], 0x00); // line 29: the gap of row 1
    const rgb_picture p = picture_now();
    EXPECT_EQ(p.at(0, 14), 0x000000u);
    EXPECT_EQ(p.at(11, 15), 0xFFFFFFu);
    EXPECT_EQ(p.at(12, 15), 0x000000u);
    EXPECT_EQ(p.at(0, 28), 0xFFFFFFu);
    EXPECT_EQ(p.at(0, 29), 0x000000u);
}

TEST(Cga, TwoColourStoresWaitForTheRetrace)
{
    at_level(adapter_setting::cga, 3);
    const uint64_t before = cga_device.stores;
    screen_state.text_kind = normal;
    write_row(0, "Snow-free row");
    EXPECT_GT(cga_device.stores, before);
    EXPECT_EQ(cga_device.snow_stores, 0u);
}

struct four_colour_case {
    uint8_t attribute;
    uint8_t pixel_value;
    uint32_t rgb;
    colour_class seen_as;
};

TEST(FourColours, AlertAndHelpShareValue2)
{
    const four_colour_case cases[] = {
        {0x07, 3, 0xFFFFFF, colour_class::normal},     {0x0C, 2, 0xFF55FF, colour_class::alert_help},
        {0x0A, 2, 0xFF55FF, colour_class::alert_help}, {0x09, 1, 0x55FFFF, colour_class::info},
        {0x0F, 3, 0xFFFFFF, colour_class::normal},
    };
    for (adapter_setting adapter : {adapter_setting::cga, adapter_setting::ega}) {
        for (uint16_t level : {uint16_t{1}, uint16_t{2}}) {
            for (const auto& c : cases) {
                at_level(adapter, level);
                draw_glyph(0, 0, FULL_BLOCK, c.attribute);
                const uint8_t expected = static_cast<uint8_t>(c.pixel_value * 0x55);
                EXPECT_EQ(video_memory.ram[0], expected) << "attribute " << int{c.attribute};
                EXPECT_EQ(video_memory.ram[0x2000], expected) << "attribute " << int{c.attribute};
                EXPECT_EQ(picture_now().at(0, 0), c.rgb) << adapter_name(adapter) << " attribute " << int{c.attribute};
                draw_glyph(1, 0, 'A', c.attribute);
                const auto rows = read_large_text(snapshot_now());
                EXPECT_EQ(rows[0].text.substr(0, 2), "\xdb" "A");
                EXPECT_EQ(rows[0].classes[1], c.seen_as) << "attribute " << int{c.attribute};
            }
        }
    }
}

uint8_t ega_pixel(uint32_t x, uint32_t y)
{
    const uint32_t at = y * 80 + x / 8;
    uint8_t v = 0;
    for (uint32_t p = 0; p < 4; ++p)
        v = static_cast<uint8_t>(v | (((ega_device.planes[p][at] >> (7 - x % 8)) & 1) << p));
    return v;
}

TEST(Ega, ASpacePaintsItsWholeCellInTheBackgroundAndLeavesTheControllerAsFound)
{
    at_level(adapter_setting::ega, 4);
    for (uint16_t column = 0; column < 3; ++column)
        draw_glyph(column, 0, FULL_BLOCK, 0x0E);
    draw_glyph(1, 0, SPACE, 0x1C); // blue background, 4 pixels into byte 1
    for (uint32_t y = 0; y < 14; ++y) {
        for (uint32_t x = 0; x < 36; ++x) {
            const uint8_t expected = (x >= 12 && x < 24) ? 1 : 14;
            ASSERT_EQ(ega_pixel(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(ega_pixel(0, 14), 0); // the gap line is never written
    const ega_graphics_controller& gc = ega_device.graphics;
    EXPECT_EQ(gc.bit_mask, 0xFF);
    EXPECT_EQ(gc.mode, 0x00);
    EXPECT_EQ(gc.data_rotate, 0x00);
    EXPECT_EQ(gc.colour_dont_care, 0x0F);
    // The colour table's background is black: a space clears to black.
    draw_glyph(1, 0, SPACE, 0x0C);
    EXPECT_EQ(ega_pixel(12, 0), 0);
    EXPECT_EQ(picture_now().at(12, 0), 0x000000u);
    EXPECT_EQ(picture_now().at(0, 0), 0xFFFF55u);
}

TEST(EgaMono, PlanarLevelsShowEveryClassBright)
{
    at_level(adapter_setting::ega_mono, 3);
    screen_state.text_kind = normal;
    write_row(0, "normal");
    screen_state.text_kind = alert;
    write_row(1, "alert");
    const rgb_picture p = picture_now();
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 350);
    const auto rows = read_large_text(snapshot_now());
    EXPECT_EQ(rows[0].trimmed(), "normal");
    EXPECT_EQ(rows[1].trimmed(), "alert");
    EXPECT_EQ(rows[0].ink(), colour_class::bright);
    EXPECT_EQ(rows[1].ink(), colour_class::bright);
}

TEST(EgaMono, Mode4WrittenThroughB000hShowsNothing)
{
    // In mode 4 the EGA decodes B8000h only, and the palette of mode 4 has
    // no monochrome video bit: the monochrome display stays dark.
    for (uint16_t level : {uint16_t{1}, uint16_t{2}}) {
        // The library passes these levels over on a monochrome display; put
        // the mode and the renderer in force by hand to see what the
        // hardware would make of them.
        start_display(adapter_setting::ega_mono);
        int16_t mode = 0;
        screen_state.mono = 0;
        ASSERT_TRUE(select_mode(level, &mode));
        screen_state.mono = 1;
        set_video_mode(mode);
        screen_state.row_chars = static_cast<uint16_t>(screen_state.screen_width / screen_state.cell_width);
        EXPECT_EQ(far_segment(screen_state.video_seg), 0xB000);
        screen_state.text_kind = normal;
        write_row(0, "unseen");
        const rgb_picture p = picture_now();
        EXPECT_EQ(p.width, 320);
        EXPECT_EQ(p.height, 200);
        for (uint32_t px : p.pixels)
            ASSERT_EQ(px, 0u);
        for (uint32_t i = 0; i < 0x4000; ++i)
            ASSERT_EQ(video_memory.ram[i], 0) << i;
    }
}

} // namespace
