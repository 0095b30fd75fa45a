// A value from outside (the environment, a path, an argument) as an error
// line shows it: control characters, and bytes that are not UTF-8, as \xHH,
// so that the line cannot move the cursor, set the terminal's title or
// clear it.
#ifndef PC_HOST_SHOWN_VALUE_H
#define PC_HOST_SHOWN_VALUE_H

#include <string>

std::string shown_value(const std::string& value);

#endif
