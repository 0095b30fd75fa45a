// The PC's character set in Unicode.
#ifndef PC_HOST_CP437_H
#define PC_HOST_CP437_H

#include <cstdint>
#include <string>

extern const char32_t cp437_to_unicode[256];
std::string cp437_utf8(uint8_t code);

#endif
