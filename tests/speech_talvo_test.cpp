// The viewer's screens read aloud, with a voice that writes down what it is
// given: F12, the automatic mode, and what is said for each kind of screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech_support.h"
#include "talvo_files.h"

namespace {

using sentences = std::vector<std::string>;

constexpr const char* F12 = "F12";

sentences said(const voice_log& log, size_t i)
{
    EXPECT_GT(log.spoken.size(), i);
    return log.spoken.size() > i ? sentences_of(log.spoken[i].text) : sentences{};
}

uint64_t words_in(const std::string& text)
{
    uint64_t n = 0;
    bool in_word = false;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        n += !blank && !in_word;
        in_word = !blank;
    }
    return n;
}

TEST(SpeechViewer, F12SpeaksTheScreenAsTheTableSays)
{
    const std::string two_lines = make_file("Hello world\nsecond line\n");
    const std::string thirty = make_file(numbered_lines(30));
    const std::string prose = make_file("The quick brown fox jumps\nabcdefghijklmnop\n");
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string keys;
        sentences expected;
    } cases[] = {
        {"first page", {"talvo", "-V0", two_lines}, "F12 Esc",
         {"line 1, column 1.", "Hello worl.", "second lin.", "end of text."}},
        {"status row further down", {"talvo", "-V0", thirty}, "PgDn PgDn Down Right F12 Esc",
         {"line 12, column 2.", "2.", "3.", "4.", "5.", "6."}}, // lines 12 to 16 from their second digit
        {"wrapped page: a line over several rows is one sentence", {"talvo", "-V0", "-W", prose}, "F12 Esc",
         {"line 1, column 1.", "The quick brown fox jumps.", "abcdefghi."}}, // the rest on the next page
        {"the same page unwrapped: each row as shown", {"talvo", "-V0", prose}, "F12 Esc",
         {"line 1, column 1.", "The quick.", "abcdefghij.", "end of text."}},
        {"graphics level", {"talvo", "-V1", two_lines}, "F12 Esc",
         {"line 1, column 1.", "Hello world.", "second line.", "end of text."}},
        {"help screen", {"talvo", "-V0", two_lines}, "F1 F12 Esc Esc",
         {"ESC - QUIT.", "F2 - ZOOM.", "down PGDN END.", "left F3 F5.", "right F4 F6.", "up PGUP HOM."}},
        {"screen for keys without a command", {"talvo", "-V0", two_lines}, "Space F12 Esc Esc",
         {"Don't know.", "that key!", "F1 -- Help.", "F2 -- Zoom.", "ESC - Quit.", "and Arrows."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        voice_log log;
        EXPECT_EQ(run_speaking(c.args, c.keys, log), 0);
        ASSERT_EQ(log.spoken.size(), 1u);
        EXPECT_EQ(said(log, 0), c.expected);
    }
}

// Message screens are read row by row as they stand.
TEST(SpeechViewer, MessageScreensAreReadAsShown)
{
    const struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"no file named", {"talvo", "-V0"}},
        {"a file that is not there", {"talvo", "-V0", "no-such-file.txt"}},
        {"a bad option", {"talvo", "-V0", "-Q", "x.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        voice_log log;
        EXPECT_EQ(run_speaking(c.args, "F12 Esc", log), 1); // a run ending on a failure screen
        ASSERT_EQ(log.spoken.size(), 1u);
        const sentences s = said(log, 0);
        ASSERT_GE(s.size(), 2u);
        for (const std::string& sentence : s)
            EXPECT_EQ(sentence.find('?'), std::string::npos) << sentence; // every cell read
    }
}

TEST(SpeechViewer, F12AgainOrAKeyTheProgramTakesStopsTheSpeech)
{
    const std::string file = make_file(numbered_lines(30));
    const struct {
        const char* keys;
        size_t spoken;
        unsigned stops;
    } cases[] = {
        {"F12 F12 Esc", 1, 1},         // F12 twice: spoken, then stopped
        {"F12 Down Esc", 1, 1},        // a key for the program stops it; the program moves
        {"F12 F12 F12 Esc", 2, 2},     // F12 once more speaks again; Esc stops that
        {"F12 wait:60000 Esc", 1, 0},  // spoken to its end: nothing to stop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        voice_log log;
        EXPECT_EQ(run_speaking({"talvo", "-V0", file}, c.keys, log), 0);
        EXPECT_EQ(log.spoken.size(), c.spoken);
        EXPECT_EQ(log.stops, c.stops);
    }
}

TEST(SpeechViewer, WithoutAVoiceF12BeepsOnceAndTheProgramGoesOn)
{
    const std::string file = make_file(numbered_lines(30));
    const std::string dumps = make_temp_dir("speech-dumps");
    voice_log log;
    EXPECT_EQ(run_speaking({"talvo", "-V0", file}, "F12 Down Esc", log, {{"BIGPRINT_DUMP", dumps}}, {}, true), 0);
    EXPECT_TRUE(log.spoken.empty());
    screen_dump after_f12, after_down;
    std::string error;
    ASSERT_TRUE(parse_dump(dumps + "/0002.txt", after_f12, error)) << error;
    ASSERT_TRUE(parse_dump(dumps + "/0003.txt", after_down, error)) << error;
    EXPECT_EQ(beeps_of(after_f12), 1u);
    EXPECT_EQ(page_of(after_down)[0], "2:1"); // Down reached the program
}

TEST(SpeechViewer, OffLeavesF12ToTheProgram)
{
    const std::string file = make_file(numbered_lines(3));
    voice_log log;
    EXPECT_EQ(run_speaking({"talvo", "-V0", file}, "F12 Esc Esc", log, {{"BIGPRINT_SPEECH", "off"}}), 0);
    EXPECT_TRUE(log.spoken.empty());
}

TEST(SpeechViewer, AutoSpeaksEachNewScreenOnce)
{
    const std::string file = make_file(numbered_lines(30));
    voice_log log;
    // Up at the top changes nothing (a beep): the same screen is not spoken
    // again. The page after the help screen is a new screen once more.
    EXPECT_EQ(run_speaking({"talvo", "-V0", file}, "Down Up Up F1 Esc Esc", log, {{"BIGPRINT_SPEECH", "auto"}}), 0);
    std::vector<std::string> firsts;
    for (size_t i = 0; i < log.spoken.size(); ++i)
        firsts.push_back(said(log, i)[0]);
    const sentences expected = {"line 1, column 1.", "line 2, column 1.", "line 1, column 1.", "ESC - QUIT.",
                                "line 1, column 1."};
    EXPECT_EQ(firsts, expected);
}

// The automatic page-down turns a page only when the speech of the page
// before has ended, and each page is spoken once.
TEST(SpeechViewer, AutoPacesTheAutomaticPageDown)
{
    const std::string file = make_file(numbered_lines(25));
    voice_log log;
    EXPECT_EQ(run_speaking({"talvo", "-V0", "-A500", file}, "F7 wait:600000 Esc Esc", log,
                           {{"BIGPRINT_SPEECH", "auto"}}),
              0);
    // The first page when the viewer waits; after F7 (which cut it off) once
    // more, then each page once: lines 1, 6, 11, 16, 21 on row 1.
    std::vector<std::string> tops;
    for (size_t i = 0; i < log.spoken.size(); ++i)
        tops.push_back(said(log, i)[0]);
    const sentences expected = {"line 1, column 1.",  "line 1, column 1.",  "line 6, column 1.",
                                "line 11, column 1.", "line 16, column 1.", "line 21, column 1."};
    EXPECT_EQ(tops, expected);
    for (size_t i = 2; i < log.spoken.size(); ++i) {
        const auto& before = log.spoken[i - 1];
        const uint64_t speech_ms = words_in(before.text) * 60000 / 180;
        EXPECT_GE(log.spoken[i].at_ms - before.at_ms, std::max<uint64_t>(speech_ms, 500)) << i;
    }
}

} // namespace
