// The screen read aloud: F12 speaks the screen (F12 again, or any key the
// program takes, stops it); with BIGPRINT_SPEECH=auto every new screen is
// spoken when the program waits for a key, and the viewer's automatic
// page-down waits for the speech to end before it turns the page. A
// resident of the machine (resident.h): the programs never see F12.
#ifndef PC_HOST_SPEECH_SPEECH_H
#define PC_HOST_SPEECH_SPEECH_H

#include <functional>
#include <memory>

#include "settings.h"
#include "speech/voice.h"

// Opens the voice at its first use, at a rate in words a minute (0: the
// voice's own); nullptr when there is none.
using voice_opener = std::function<std::unique_ptr<voice>(uint16_t rate)>;

// Loads the resident after the machine's reset. open: where the voice comes
// from (the tests give theirs); by default the desktop's, and where there
// is none F12 beeps.
void speech_power_on(const host_settings& settings, voice_opener open = open_system_voice);

enum : uint16_t {
    SPEECH_KEY = 0x8600, // F12 (an enhanced keyboard's)
};

#endif
