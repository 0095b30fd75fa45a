#include "speech/speech.h"

#include <string>

#include "board/speaker.h"
#include "pc.h"
#include "presenter.h"
#include "reader/screen_reader.h"
#include "resident.h"
#include "speech/screen_words.h"

namespace {

struct speech_state {
    speech_setting mode = speech_setting::key;
    uint16_t rate = 0;            // words a minute; 0: the voice's own
    voice_opener open;
    std::unique_ptr<voice> voice_; // open once tried and found
    bool voice_tried = false;
    bool no_voice_told = false;   // the beep for a missing voice, in auto mode once
    std::string started;          // the words last given to the voice
    bool cut_off = false;         // ... and stopped before their end
};
speech_state speech;

enum : uint16_t {
    BEEP_HERTZ = 880,
    PAUSE_SLICE_MS = 50, // how often a pause held for the speech looks for keys
    SLOWEST_WORDS_A_MINUTE = 80,
};

voice* the_voice()
{
    if (!speech.voice_tried) {
        speech.voice_tried = true;
        speech.voice_ = speech.open(speech.rate);
    }
    return speech.voice_.get();
}

bool speaking() { return speech.voice_ && speech.voice_->speaking(); }

void stop()
{
    if (speaking()) {
        speech.voice_->stop();
        speech.cut_off = true;
    }
}

// No voice to speak with: one short beep says so (as short as the BIOS's
// beep for a full keyboard buffer; every display makes it heard).
void beep()
{
    if (!speaker.sounding) {
        pc_speaker_on(BEEP_HERTZ);
        pc_speaker_off();
    }
}

void speak(const std::string& words)
{
    voice* v = the_voice();
    if (v == nullptr) {
        if (speech.mode != speech_setting::automatic || !speech.no_voice_told)
            beep();
        speech.no_voice_told = true;
        return;
    }
    speech.started = words;
    speech.cut_off = false;
    if (words.empty())
        v->stop();
    else
        v->speak(words);
}

std::string words_now() { return screen_words(snapshot_now()); }

bool key_arrives(uint16_t key)
{
    if (key == SPEECH_KEY) {
        if (speaking())
            stop();
        else
            speak(words_now());
        return true;
    }
    stop();
    return false;
}

// Automatic: each new screen is spoken once, when the program waits.
void waits_for_key()
{
    const std::string words = words_now();
    if (words != speech.started)
        speak(words);
}

// Automatic: a pause of the program (the automatic page-down's) lasts until
// the screen has been spoken to its end, or a key arrives.
void pause(uint16_t milliseconds)
{
    const std::string words = words_now();
    if (words != speech.started || (speech.cut_off && !speaking()))
        speak(words);
    machine_pause(milliseconds);
    // Held no longer than twice the time the words take at the slowest
    // rate, should a voice never report its end.
    uint64_t count = 0;
    for (size_t i = 0; i < speech.started.size(); ++i)
        count += speech.started[i] != ' ' && speech.started[i] != '\n' &&
                 (i == 0 || speech.started[i - 1] == ' ' || speech.started[i - 1] == '\n');
    uint64_t held_ms = milliseconds;
    const uint64_t longest_ms = 2 * count * 60000 / SLOWEST_WORDS_A_MINUTE + milliseconds;
    while (speaking() && held_ms < longest_ms && !pc_key_waiting()) {
        machine_pause(PAUSE_SLICE_MS);
        held_ms += PAUSE_SLICE_MS;
    }
}

} // namespace

void speech_power_on(const host_settings& settings, voice_opener open)
{
    speech = speech_state{};
    speech.mode = settings.speech;
    speech.rate = settings.speech_rate;
    speech.open = std::move(open);
    if (settings.speech == speech_setting::off)
        return; // F12 stays the program's, as it always was
    resident.key = key_arrives;
    if (settings.speech == speech_setting::automatic) {
        resident.waits_for_key = waits_for_key;
        resident.pause = pause;
    }
}
