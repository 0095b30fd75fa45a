// The host's screen reader, and screens read back from the headless
// display's dump files.
#ifndef TESTS_SUPPORT_SCREEN_READER_H
#define TESTS_SUPPORT_SCREEN_READER_H

#include <string>

#include "reader/screen_reader.h"

bool parse_dump(const std::string& path, screen_dump& out, std::string& error);

#endif
