// The words speech finds on a screen, drawn here through the display
// library; the settings; espeak-ng's sound of a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine_fixture.h"
#include "screen_reader.h"
#include "settings.h"
#include "speech/screen_words.h"
#include "speech/voice.h"

namespace {

using sentences = std::vector<std::string>;

constexpr uint8_t CONTINUED_MARK = 0x10;

// The viewer's page as the wrapped view draws it: the status row, then rows
// whose last cell may hold the mark in the help colour.
void draw_page(const char* status, const std::vector<std::pair<std::string, bool>>& rows)
{
    screen_state.text_kind = info;
    write_row(0, status);
    screen_state.text_kind = normal;
    const uint8_t text = text_kind_attribute(normal);
    const uint8_t mark = text_kind_attribute(help);
    for (uint16_t r = 0; r < rows.size(); ++r) {
        const auto& [cells, continued] = rows[r];
        for (uint16_t c = 0; c < screen_state.row_chars; ++c) {
            const bool last = c == screen_state.row_chars - 1;
            if (continued && last)
                draw_glyph(c, static_cast<uint16_t>(r + 1), CONTINUED_MARK, mark);
            else
                draw_glyph(c, static_cast<uint16_t>(r + 1),
                           c < cells.size() ? static_cast<uint8_t>(cells[c]) : static_cast<uint8_t>(' '), text);
        }
    }
}

// Rows that continue a wrapped line are one sentence, on every kind of
// display; a row without the mark is a sentence of its own.
TEST(ScreenWords, WrappedRowsAreJoinedIntoOneSentence)
{
    const struct {
        adapter_setting adapter;
        uint16_t zoom;
    } displays[] = {
        {adapter_setting::ega, 0}, {adapter_setting::mda, 0},      {adapter_setting::ega, 1},
        {adapter_setting::cga, 1}, {adapter_setting::hercules, 2}, {adapter_setting::cga, 3},
    };
    for (const auto& d : displays) {
        SCOPED_TRACE(std::string(adapter_name(d.adapter)) + " level " + std::to_string(d.zoom));
        start_display(d.adapter);
        screen_state.zoom_level = d.zoom;
        apply_zoom();
        // A continued row has room for row_chars - 1 characters before its
        // mark.
        const std::string cut(screen_state.row_chars - 1u, 'a');
        draw_page("12:1", {{"Big ", true}, // broken after a blank
                           {"brown fox", false},
                           {cut, true},    // a word cut at the row's end
                           {"xyz", false},
                           {"", false}});
        const sentences expected = {"line 12, column 1", "Big brown fox", cut + "xyz"};
        EXPECT_EQ(screen_sentences(snapshot_now()), expected);
    }
}

// The codes without a spoken form.
TEST(ScreenWords, CodesWithoutASpokenFormAreWordsOrSilence)
{
    start_display(adapter_setting::ega);
    const struct {
        const char* row;
        const char* words;
    } cases[] = {
        {"\x19 PGDN END", "down PGDN END"},
        {"\x18 PGUP HOM", "up PGUP HOM"},
        {"\x1b F3   F5", "left F3 F5"},
        {"end\x0a", "end end of text"},
        {"\xc9\xcd\xcd\xbb ok \xb3", "ok"},        // box lines
        {"\xdb\xb1 \x11 done \x10", "done"},        // blocks, shades, triangles
        {"caf\x82 \xe1", "caf\xc3\xa9 \xc3\x9f"},    // letters of code page 437 as themselves
        {"a\tb", "a b"},                            // a tab's circle is a blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        apply_zoom();
        screen_state.text_kind = help;
        write_row(0, c.row);
        EXPECT_EQ(screen_sentences(snapshot_now()), sentences{c.words});
    }
}

TEST(SpeechSettings, ValuesAndRefusals)
{
    const struct {
        const char* variable;
        const char* value;
        bool accepted;
        speech_setting speech;
        uint16_t rate;
    } cases[] = {
        {"BIGPRINT_SPEECH", "", true, speech_setting::key, 0},
        {"BIGPRINT_SPEECH", "key", true, speech_setting::key, 0},
        {"BIGPRINT_SPEECH", "auto", true, speech_setting::automatic, 0},
        {"BIGPRINT_SPEECH", "off", true, speech_setting::off, 0},
        {"BIGPRINT_SPEECH", "loud", false, speech_setting::key, 0},
        {"BIGPRINT_SPEECH_RATE", "", true, speech_setting::key, 0},
        {"BIGPRINT_SPEECH_RATE", "80", true, speech_setting::key, 80},
        {"BIGPRINT_SPEECH_RATE", "450", true, speech_setting::key, 450},
        {"BIGPRINT_SPEECH_RATE", "79", false, speech_setting::key, 0},
        {"BIGPRINT_SPEECH_RATE", "451", false, speech_setting::key, 0},
        {"BIGPRINT_SPEECH_RATE", "fast", false, speech_setting::key, 0},
        {"BIGPRINT_SPEECH_RATE", "-200", false, speech_setting::key, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        host_settings s = default_settings();
        std::string error;
        EXPECT_EQ(parse_setting(c.variable, c.value, s, error), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(s.speech, c.speech);
            EXPECT_EQ(s.speech_rate, c.rate);
        } else {
            EXPECT_EQ(error.find('\n'), std::string::npos);
            EXPECT_NE(error.find(c.variable), std::string::npos) << error;
        }
    }
}

// espeak-ng writing its samples to memory: the first page of a text gives
// sound of about the length a reader takes for it, not silence.
TEST(SpeechEspeak, FirstPageGivesSoundOfAPlausibleLength)
{
    start_display(adapter_setting::ega);
    draw_page("1:1", {{"Hello worl", false}, {"second lin", false}, {"\x0a", false}});
    const std::string words = screen_words(snapshot_now());
    std::vector<int16_t> samples;
    int rate = 0;
    if (!espeak_samples(words, 175, samples, rate))
        GTEST_SKIP() << "libespeak-ng is not installed";
    ASSERT_GT(rate, 0);
    const double seconds = static_cast<double>(samples.size()) / rate;
    // 11 words at 175 words a minute: close to four seconds with the pauses.
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 12.0);
    int16_t loudest = 0;
    for (int16_t s : samples)
        loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(s)));
    EXPECT_GT(loudest, 1000);
}

} // namespace
