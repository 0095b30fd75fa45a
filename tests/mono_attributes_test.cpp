// The monochrome display's text attributes: what the card shows for each,
// and the terminal, the window and the screen reader taking it the same way.
#include <gtest/gtest.h>

#include <cstdio>

#include "presenters/colour_scheme.h"
#include "screen_reader.h"
#include "video/picture.h"
#include "video/rgbi.h"
#include "video/text_picture.h"

namespace {

struct cell_look {
    uint32_t ink;    // 0xRRGGBB of the letters
    uint32_t ground; // of the rest of the cell
    bool underline;

    bool operator==(const cell_look&) const = default;
};

void PrintTo(const cell_look& l, std::ostream* os)
{
    char text[48];
    std::snprintf(text, sizeof text, "%06X on %06X%s", l.ink, l.ground, l.underline ? " underlined" : "");
    *os << text;
}

// The window: a full block and a blank in the attribute, side by side in
// the text picture of an MDA; the block shows the ink, the blank the ground
// and the underline row.
cell_look window_look(uint8_t attribute)
{
    screen_snapshot s;
    s.adapter = display_adapter::mda;
    s.columns = 80;
    s.rows = 25;
    s.cells.assign(80 * 25, 0x0720);
    s.cells[0] = static_cast<uint16_t>(0xDB | (attribute << 8));
    s.cells[1] = static_cast<uint16_t>(0x20 | (attribute << 8));
    rgb_picture p;
    text_picture(s, p);
    const uint32_t ground = p.at(9, 0);
    return {p.at(0, 0), ground, p.at(9, MONO_UNDERLINE_ROW) != ground};
}

// The terminal: the colours and the underline it draws the cell in.
cell_look terminal_look(uint8_t attribute)
{
    const cell_colours c = scheme_colours(attribute, true, colour_scheme{});
    return {rgbi_colour(c.foreground), rgbi_colour(c.background), c.underline};
}

TEST(MonoAttributes, EveryAttributeLooksTheSameInTheTerminalAndTheWindow)
{
    for (int a = 0; a < 256; ++a)
        EXPECT_EQ(terminal_look(static_cast<uint8_t>(a)), window_look(static_cast<uint8_t>(a))) << std::hex << a << 'h';
}

TEST(MonoAttributes, TheCardLightsTheGroundOnlyForReverseVideo)
{
    const cell_look normal{0xAAAAAA, 0, false}, bright{0xFFFFFF, 0, false}, underlined{0xAAAAAA, 0, true},
        bright_underlined{0xFFFFFF, 0, true}, reverse{0, 0xAAAAAA, false}, nothing{0, 0, false};
    struct attribute_case {
        uint8_t attribute;
        cell_look look;
        colour_class read_as; // by the screen reader
    };
    const attribute_case cases[] = {
        {0x07, normal, colour_class::normal},
        {0x0F, bright, colour_class::bright},
        {0x01, underlined, colour_class::other},
        {0x09, bright_underlined, colour_class::other},
        {0x70, reverse, colour_class::other},
        {0x78, reverse, colour_class::other}, // intensity does not brighten dark letters
        {0xF0, reverse, colour_class::other}, // bit 7 blinks
        {0x00, nothing, colour_class::other},
        {0x08, nothing, colour_class::other},
        {0x80, nothing, colour_class::other},
        {0x88, nothing, colour_class::other},
        // Backgrounds other than reverse video's leave the ground dark.
        {0x71, underlined, colour_class::other},
        {0x77, normal, colour_class::normal},
        {0x7F, bright, colour_class::bright},
        {0x87, normal, colour_class::normal},
        {0x02, normal, colour_class::normal}, // other foregrounds light, without the underline
        {0x10, normal, colour_class::normal},
    };
    for (const attribute_case& c : cases) {
        EXPECT_EQ(window_look(c.attribute), c.look) << std::hex << int{c.attribute} << 'h';
        EXPECT_EQ(colour_name(class_of_attribute(c.attribute, true)), colour_name(c.read_as))
            << std::hex << int{c.attribute} << 'h';
    }
}

} // namespace
