// Colour schemes: what each text attribute looks like under BIGPRINT_COLOURS,
// and the settings' errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "presenters/colour_scheme.h"
#include "video/rgbi.h"
#include "run_program.h"

namespace {

// The attributes the programs draw with: the four colour classes on a
// colour display, normal and bright on a monochrome one.
const uint8_t colour_attributes[] = {0x07, 0x0C, 0x0A, 0x09};
const uint8_t mono_attributes[] = {0x07, 0x0F};

// Parses a value the test expects to be accepted. A rejection is recorded as a failure together
// with the error text, and the scheme is still returned, so the test goes on.
colour_scheme parsed(const char* value)
{
    colour_scheme s;
    std::string error;
    EXPECT_TRUE(parse_colour_scheme(value, s, error)) << value << ": " << error;
    return s;
}

// Contrast between an attribute's foreground and background under scheme s. The calls in these
// tests pass true to scheme_rgb for the ink and false for the ground.
double ratio(uint8_t attribute, bool mono, const colour_scheme& s)
{
    return contrast_ratio(scheme_rgb(attribute, true, mono, s), scheme_rgb(attribute, false, mono, s));
}

TEST(ColourScheme, ParsesTheNamedSchemesAndColourPairs)
{
    struct parse_case {
        const char* value;
        bool accepted;
        colour_scheme_kind kind;
        uint8_t foreground, background; // pairs only
    };
    // The table shows several rules. A name is matched in any letter case, and grey and gray are
    // both accepted. A pair whose two colours are the same is rejected, and so is a name that
    // lacks its hyphen.
    const parse_case cases[] = {
        {"pc", true, colour_scheme_kind::pc, 0, 0},
        {"high-contrast", true, colour_scheme_kind::high_contrast, 0, 0},
        {"Inverse", true, colour_scheme_kind::inverse, 0, 0},
        {"yellow-on-black", true, colour_scheme_kind::pair, 14, 0},
        {"white-on-blue", true, colour_scheme_kind::pair, 15, 1},
        {"light-grey-on-black", true, colour_scheme_kind::pair, 7, 0},
        {"black-on-light-gray", true, colour_scheme_kind::pair, 0, 7},
        {"dark-grey-on-light-cyan", true, colour_scheme_kind::pair, 8, 11},
        {"neon", false, colour_scheme_kind::pc, 0, 0},
        {"yellow-on", false, colour_scheme_kind::pc, 0, 0},
        {"-on-black", false, colour_scheme_kind::pc, 0, 0},
        {"yellow-on-yellow", false, colour_scheme_kind::pc, 0, 0},
        {"orange-on-black", false, colour_scheme_kind::pc, 0, 0},
        {"highcontrast", false, colour_scheme_kind::pc, 0, 0},
    };
    for (const auto& c : cases) {
        colour_scheme s;
        std::string error;
        // ASSERT ends the whole test at the first case whose acceptance is wrong, because every
        // check after it depends on that result.
        ASSERT_EQ(parse_colour_scheme(c.value, s, error), c.accepted) << c.value;
        if (!c.accepted) {
            // rfind starting at position 0 can only match at the start. So this checks that the
            // message begins with the variable, the value and a colon.
            EXPECT_EQ(error.rfind(std::string("BIGPRINT_COLOURS=") + c.value + ": ", 0), 0u) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos);
            continue;
        }
        EXPECT_EQ(s.kind, c.kind) << c.value;
        // Colour numbers are checked only for pairs.
        if (c.kind == colour_scheme_kind::pair) {
            EXPECT_EQ(s.pair_foreground, c.foreground) << c.value;
            EXPECT_EQ(s.pair_background, c.background) << c.value;
        }
    }
}

TEST(ColourScheme, PcShowsThePcColoursAndMonochromeAttributes)
{
    const colour_scheme pc;
    // PC colour numbers, not ANSI ones: 1 is blue, 4 red, 6 brown.
    EXPECT_EQ(scheme_rgb(0x01, true, false, pc), 0x0000AAu);
    EXPECT_EQ(scheme_rgb(0x04, true, false, pc), 0xAA0000u);
    EXPECT_EQ(scheme_rgb(0x06, true, false, pc), 0xAA5500u);
    EXPECT_EQ(scheme_rgb(0x0C, true, false, pc), 0xFF5555u);
    EXPECT_EQ(scheme_rgb(0x1E, false, false, pc), 0x0000AAu);
    EXPECT_EQ(scheme_rgb(0x9E, false, false, pc), 0x0000AAu); // the blink bit is not a colour

    struct mono_case {
        uint8_t attribute;
        uint32_t foreground, background;
        bool underline, invisible;
    };
    // 0x07 and 0x0F differ only in bit 3, and so do 0x01 and 0x09. In both pairs that bit alone
    // raises the ink from 0xAAAAAA to 0xFFFFFF.
    const mono_case cases[] = {
        {0x07, 0xAAAAAA, 0x000000, false, false}, // normal
        {0x0F, 0xFFFFFF, 0x000000, false, false}, // bright
        {0x01, 0xAAAAAA, 0x000000, true, false},  // underline
        {0x09, 0xFFFFFF, 0x000000, true, false},  // bright underline
        {0x70, 0x000000, 0xAAAAAA, false, false}, // reverse
        {0x00, 0x000000, 0x000000, false, true},  // invisible
    };
    for (const auto& c : cases) {
        // scheme_colours gives colour indexes, which rgbi_colour turns into RGB, plus underline
        // and invisible flags. The true here is the mono argument.
        const cell_colours look = scheme_colours(c.attribute, true, pc);
        EXPECT_EQ(rgbi_colour(look.foreground), c.foreground) << int(c.attribute);
        EXPECT_EQ(rgbi_colour(look.background), c.background) << int(c.attribute);
        EXPECT_EQ(look.underline, c.underline) << int(c.attribute);
        EXPECT_EQ(look.invisible, c.invisible) << int(c.attribute);
    }
}

TEST(ColourScheme, HighContrastReadsAtSevenToOneWithoutBlueOnBlack)
{
    const colour_scheme s = parsed("high-contrast");
    // Every visible attribute, not only those the programs use today.
    for (int a = 0; a < 256; ++a) {
        for (bool mono : {false, true}) {
            // Every attribute on both kinds of display must reach at least 7:1, except those the
            // scheme makes invisible. On background index 0, foreground indexes 1 and 9 are not
            // allowed.
            const cell_colours look = scheme_colours(static_cast<uint8_t>(a), mono, s);
            if (look.invisible)
                continue;
            EXPECT_GE(ratio(static_cast<uint8_t>(a), mono, s), 7.0) << a << (mono ? " mono" : "");
            if (look.background == 0) {
                EXPECT_TRUE(look.foreground != 1 && look.foreground != 9) << a;
            }
        }
    }
    // The colour classes stay apart from each other.
    std::set<uint32_t> inks;
    // A set keeps equal colours only once. Its size therefore equals the number of attributes only
    // when the four foregrounds all differ.
    for (uint8_t a : colour_attributes)
        inks.insert(scheme_rgb(a, true, false, s));
    EXPECT_EQ(inks.size(), std::size(colour_attributes));
}

TEST(ColourScheme, InverseDrawsDarkLettersOnALightGround)
{
    const colour_scheme s = parsed("inverse");
    // Each attribute must get a pure white ground and ink of at least 7:1 against it.
    auto check = [&](uint8_t a, bool mono) {
        const uint32_t fg = scheme_rgb(a, true, mono, s), bg = scheme_rgb(a, false, mono, s);
        EXPECT_EQ(bg, 0xFFFFFFu) << int(a);
        EXPECT_GE(contrast_ratio(fg, bg), 7.0) << int(a);
    };
    for (uint8_t a : colour_attributes)
        check(a, false);
    for (uint8_t a : mono_attributes)
        check(a, true);
    EXPECT_NE(scheme_rgb(0x07, true, true, s), scheme_rgb(0x0F, true, true, s)); // bright stays apart
}

TEST(ColourScheme, APairPutsEveryColourClassInIt)
{
    const colour_scheme s = parsed("yellow-on-blue");
    // Under a pair, all four colour classes and both monochrome attributes give the same 0xFFFF55
    // ink on a 0x0000AA ground.
    for (uint8_t a : colour_attributes) {
        EXPECT_EQ(scheme_rgb(a, true, false, s), 0xFFFF55u) << int(a);
        EXPECT_EQ(scheme_rgb(a, false, false, s), 0x0000AAu) << int(a);
    }
    for (uint8_t a : mono_attributes) {
        EXPECT_EQ(scheme_rgb(a, true, true, s), 0xFFFF55u) << int(a);
        EXPECT_EQ(scheme_rgb(a, false, true, s), 0x0000AAu) << int(a);
    }
    // Reverse video turns the pair round; invisible stays invisible.
    EXPECT_EQ(scheme_rgb(0x70, true, true, s), 0x0000AAu);
    EXPECT_EQ(scheme_rgb(0x70, false, true, s), 0xFFFF55u);
    // Invisible is checked as ink equal to ground, whatever colour that is.
    EXPECT_EQ(scheme_rgb(0x00, true, true, s), scheme_rgb(0x00, false, true, s));
}

TEST(ColourScheme, ValuesInErrorLinesShowTheirControlCharacters)
{
    struct shown_case {
        std::string value;
        std::string shown;
    };
    // An escaped byte is written as a backslash, x and two lowercase hex digits. Bytes that do not
    // form whole UTF-8 are each escaped, and a well-formed sequence is escaped byte by byte when
    // it encodes a control.
    const shown_case cases[] = {
        {"yellow-on-black", "yellow-on-black"},
        {"gr\xc3\xbcn \xe2\x82\xac", "gr\xc3\xbcn \xe2\x82\xac"},      // UTF-8 letters stay
        {"a\tb\x7f", "a\\x09b\\x7f"},                                    // C0 controls and DEL
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},                                 // a C1 control (CSI) in UTF-8
        {"\x9b" "2J \xff \xc0\xaf", "\\x9b2J \\xff \\xc0\\xaf"},     // not UTF-8, overlong
        {"\xe2\x82", "\\xe2\\x82"},                                      // cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown_value(c.value), c.shown) << c.shown;
}

TEST(ColourScheme, BadSettingsEndBeforeAnythingIsDrawn)
{
    struct setting_case {
        std::map<std::string, std::string> env;
        const char* message_start;
    };
    // Each bad setting must end the program with status 2. Standard error must start with the
    // expected text, and there must be no dumps, so nothing was drawn.
    const setting_case cases[] = {
        {{{"BIGPRINT_COLOURS", "neon"}}, "BIGPRINT_COLOURS=neon: accepted values are pc, high-contrast, inverse"},
        {{{"BIGPRINT_COLOURS", "red-on-red"}}, "BIGPRINT_COLOURS=red-on-red: the letters would be invisible"},
        // The tests' programs run without a controlling terminal.
        {{{"BIGPRINT_DISPLAY", "terminal"}}, "BIGPRINT_DISPLAY=terminal: this process has no terminal"},
        // Each display's own settings are checked whatever the display.
        {{{"BIGPRINT_PICTURES", "pixels"}}, "BIGPRINT_PICTURES=pixels: accepted values are symbols, sixel, kitty"},
        {{{"BIGPRINT_SCALING", "blurry"}}, "BIGPRINT_SCALING=blurry: accepted values are crisp, smooth"},
        // A value's control characters are shown, not sent to the terminal.
        {{{"BIGPRINT_ADAPTER", "ega\x1b]0;title\a\n\x1b[2J"}},
         "BIGPRINT_ADAPTER=ega\\x1b]0;title\\x07\\x0a\\x1b[2J: accepted values are mda"},
        {{{"BIGPRINT_KEYS", "Esc \x1b[2J"}}, "BIGPRINT_KEYS=Esc \\x1b[2J: unknown key '\\x1b[2J'"},
    };
    for (const auto& c : cases) {
        const run_result r = run_program("talvo", {}, "Esc", c.env);
        EXPECT_EQ(r.status, 2) << c.message_start;
        EXPECT_EQ(r.error_output.rfind(c.message_start, 0), 0u) << r.error_output;
        // Exactly one newline. Control characters in the value are escaped, so they cannot split
        // the message into more lines or send a terminal any command.
        EXPECT_EQ(std::count(r.error_output.begin(), r.error_output.end(), '\n'), 1) << r.error_output;
        EXPECT_TRUE(r.dumps.empty());
    }
    // Without BIGPRINT_DISPLAY and without a terminal the display is headless.
    std::map<std::string, std::string> env = {{"BIGPRINT_COLOURS", "high-contrast"}, {"BIGPRINT_DISPLAY", ""}};
    const run_result r = run_program("talvo", {}, "Esc", env);
    EXPECT_EQ(r.status, 1) << r.error_output; // the usage screen: no file named
    // Dumps are present, unlike in every failing case above, which shows that the run got as far
    // as drawing.
    EXPECT_EQ(r.dumps.size(), 2u);
}

} // namespace
