/*
 * Times a recording voice's speech from its word count on the machine clock, and splits spoken
 * text into its lines.
 */
#include "speech_support.h"

#include <sstream>

#include "board/clock.h"

namespace {
constexpr uint64_t WORDS_A_MINUTE = 180;
} // namespace

void recording_voice::speak(const std::string& text)
{
    ends_ms_ = 0; // cut off by the new text
    log_.spoken.push_back({text, clock_now_ms()});
    std::istringstream words(text);
    uint64_t count = 0;
    for (std::string w; words >> w;)
        ++count;
    // Three words end 3 * 60000 / 180 = 1000 ms after now; text with no words ends at once, so
    // speaking() is already false.
    ends_ms_ = clock_now_ms() + count * 60000 / WORDS_A_MINUTE;
}

void recording_voice::stop()
{
    // Only stops that cut off speech still in progress are counted.
    if (speaking())
        ++log_.stops;
    ends_ms_ = 0;
}

bool recording_voice::speaking() { return clock_now_ms() < ends_ms_; }

std::vector<std::string> sentences_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        out.push_back(line);
    return out;
}
