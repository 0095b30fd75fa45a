// A voice that reads text aloud. speak() and stop() return at once; the
// voice speaks on its own time (the speech library's own thread or the
// speech service's process).
#ifndef PC_HOST_SPEECH_VOICE_H
#define PC_HOST_SPEECH_VOICE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class voice {
public:
    virtual ~voice() = default;
    // Starts reading text (UTF-8), cutting off whatever was being read.
    virtual void speak(const std::string& text) = 0;
    virtual void stop() = 0;
    virtual bool speaking() = 0;
};

// The desktop's speech service (speech-dispatcher), where it answers: the
// user's own voice, language and rate. rate: words a minute, 0 for the
// user's own. The library is loaded here, at the first use, not at start.
std::unique_ptr<voice> open_speech_service_voice(uint16_t rate);

// espeak-ng straight to the sound device, where the library is installed.
std::unique_ptr<voice> open_espeak_voice(uint16_t rate);

// The first of the two that can be had; none: nullptr.
std::unique_ptr<voice> open_system_voice(uint16_t rate);

// espeak-ng's samples of text, into memory instead of a sound device: 16-bit
// mono at sample_rate. False when the library cannot be had.
bool espeak_samples(const std::string& text, uint16_t rate, std::vector<int16_t>& samples, int& sample_rate);

#endif
