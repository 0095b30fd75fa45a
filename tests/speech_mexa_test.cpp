// The lister's screens read aloud: each entry as its name, extension, size
// in words, date and time.
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <fstream>
#include <string>

#include "run_program.h"
#include "speech_support.h"

namespace {

// Writes a file of `bytes` x's and sets its access and modification times to the given local time.
// tm_isdst = -1 lets mktime choose daylight saving, so the spoken hour matches the local clock.
void make_entry(const std::string& dir, const std::string& name, size_t bytes, int year, int month, int day, int hour,
                int minute)
{
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    const utimbuf times{std::mktime(&t), std::mktime(&t)};
    utime(path.c_str(), &times);
}

TEST(SpeechLister, EachEntryIsReadAsNameExtensionSizeDateAndTime)
{
    const std::string dir = make_temp_dir("speech-lister");
    // The sizes test rounding and number: 123456 bytes are 120.6 KB, read as "121 kilobytes",
    // while 512 stays in bytes and 1 is "1 byte". The hours test the 12-hour clock: 13:05 becomes
    // 1:05 PM and 0:30 becomes 12:30 AM.
    make_entry(dir, "CONFIG.SYS", 512, 1988, 5, 17, 13, 5);
    make_entry(dir, "AUTOEXEC.BAT", 123456, 2003, 1, 2, 0, 30);
    make_entry(dir, "README", 1, 2026, 12, 13, 9, 41);
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string keys;
        std::vector<std::string> expected;
    } cases[] = {
        {"a graphics level: one entry a row", {"mexa", "/sdt", "+n"}, "F2 F12 Esc",
         {"AUTOEXEC dot BAT, 121 kilobytes, 2 January 2003, 12:30 AM.",
          "CONFIG dot SYS, 512 bytes, 17 May 1988, 1:05 PM.", "README, 1 byte, 13 December 2026, 9:41 AM."}},
        {"the text screen: an entry over several rows", {"mexa", "/sdt", "+n"}, "F12 Esc",
         {"AUTOEXEC dot BAT, 121 kilobytes, 2 January 2003, 12:30 AM."}},
        {"names alone", {"mexa", "+n"}, "F12 Esc", {"AUTOEXEC dot BAT.", "CONFIG dot SYS.", "README."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        voice_log log;
        // Each run must produce exactly one utterance, which is split into sentences. At the
        // graphics level every entry is read, on the text screen only the first one is, and with
        // only "+n" each entry is read by name alone.
        run_speaking(c.args, c.keys, log, {}, dir);
        ASSERT_EQ(log.spoken.size(), 1u);
        EXPECT_EQ(sentences_of(log.spoken[0].text), c.expected);
    }
}

} // namespace
