/*
 * Reports tone starts and stops to the presenter; an on while sounding only records the new hertz,
 * with no new beep counted or reported.
 */
#include "board/speaker.h"

#include "pc.h"
#include "presenter.h"

speaker_state speaker;

void speaker_reset() { speaker = speaker_state{}; }

void pc_speaker_on(uint16_t hertz)
{
    if (!speaker.sounding) {
        ++speaker.beeps;
        current_presenter().tone(true, hertz);
    }
    speaker.sounding = true;
    speaker.hertz = hertz;
}

void pc_speaker_off()
{
    if (speaker.sounding)
        current_presenter().tone(false, speaker.hertz);
    speaker.sounding = false;
}
