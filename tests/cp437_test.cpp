// The PC's character set in Unicode both ways, and its UTF-8 form.
#include <gtest/gtest.h>

#include <string>

#include "video/cp437.h"

namespace {

// Code 0 is skipped because it also shows as a blank. The blank therefore maps back to 20h, the
// no-break space maps to FFh, and characters with no glyph give -1.
TEST(Cp437, EveryGlyphLeadsBackToItsCodeAndTheBlankTo20h)
{
    for (int code = 1; code < 256; ++code)
        EXPECT_EQ(cp437_from_unicode(cp437_to_unicode[code]), code) << code;
    EXPECT_EQ(cp437_from_unicode(U' '), 0x20); // code 0 shows as a blank too
    EXPECT_EQ(cp437_from_unicode(U'\u00A0'), 0xFF);
    for (char32_t none : {U'\n', U'\0', U'\u20AC', U'\u201C', char32_t{0x1F600}})
        EXPECT_EQ(cp437_from_unicode(none), -1) << unsigned{none};
}

TEST(Cp437, Utf8OfOneToFourBytes)
{
    struct utf8_case {
        char32_t c;
        const char* bytes;
    };
    // Each case appends to a string that already holds x. This shows that append_utf8 adds its
    // bytes rather than replacing the string.
    for (const utf8_case& u : {utf8_case{U'A', "A"}, utf8_case{U'\u00E9', "\xC3\xA9"},
                               utf8_case{U'\u2591', "\xE2\x96\x91"}, utf8_case{char32_t{0x1F600}, "\xF0\x9F\x98\x80"}}) {
        std::string out = "x";
        append_utf8(out, u.c);
        EXPECT_EQ(out, std::string("x") + u.bytes) << unsigned{u.c};
    }
    EXPECT_EQ(cp437_utf8(0xB0), "\xE2\x96\x91");
    EXPECT_EQ(cp437_utf8(0), " ");
}

} // namespace
