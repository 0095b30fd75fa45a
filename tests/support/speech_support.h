// The speech of the screen as the tests hear it: a voice that writes down
// what it is given, and a program run inside the test process with it.
#ifndef TESTS_SUPPORT_SPEECH_SUPPORT_H
#define TESTS_SUPPORT_SPEECH_SUPPORT_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "speech/voice.h"

// What the recording voice was asked to do, in machine time.
struct voice_log {
    struct utterance {
        std::string text;
        uint64_t at_ms; // machine time when it began
    };
    std::vector<utterance> spoken;
    unsigned stops = 0; // stops while speaking
};

// Speaks each text for as long as a voice at 180 words a minute would (in
// machine time, so the headless display's virtual clock runs through it).
class recording_voice final : public voice {
public:
    explicit recording_voice(voice_log& log) : log_(log) {}
    void speak(const std::string& text) override;
    void stop() override;
    bool speaking() override;

private:
    voice_log& log_;
    uint64_t ends_ms_ = 0;
};

// The sentences of a spoken text (one a line, each ending in a stop).
std::vector<std::string> sentences_of(const std::string& text);

// Runs the program linked into the test (program_entry) on the headless
// display with the keys script, and speech loaded with the recording voice;
// env sets BIGPRINT_* variables as the environment would. Returns the exit
// status. no_voice: as on a machine without any voice.
int run_speaking(const std::vector<std::string>& args, const std::string& keys, voice_log& log,
                 const std::map<std::string, std::string>& env = {}, const std::string& cwd = {},
                 bool no_voice = false);

#endif
