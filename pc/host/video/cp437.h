// The PC's character set in Unicode.
#ifndef PC_HOST_CP437_H
#define PC_HOST_CP437_H

#include <cstdint>
#include <string>

// The glyph each code shows, as a Unicode character.
extern const char32_t cp437_to_unicode[256];

// The code 0-255 whose glyph is c, -1 if none. A blank is 20h (code 0
// shows as one too, but text writes 20h).
int cp437_from_unicode(char32_t c);

// c appended to out in UTF-8 (c at most 10FFFFh).
void append_utf8(std::string& out, char32_t c);

// The glyph of a code in UTF-8.
std::string cp437_utf8(uint8_t code);

#endif
