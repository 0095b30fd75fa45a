// The words of the screen as speech reads them, from the large letters the
// screen reader finds: the viewer's status row as a place in the text, the
// rows of a wrapped line as one sentence, the lister's entries as entries,
// and the codes without a spoken form by their words or not at all.
#ifndef PC_HOST_SPEECH_SCREEN_WORDS_H
#define PC_HOST_SPEECH_SCREEN_WORDS_H

#include <string>
#include <vector>

#include "reader/screen_reader.h"

// One sentence a row, a wrapped line or a lister entry, top to bottom;
// blank rows give none.
std::vector<std::string> screen_sentences(const screen_dump& screen);

// The sentences as a voice is given them: each ends with a stop.
std::string screen_words(const screen_dump& screen);

#endif
