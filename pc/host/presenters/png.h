// Pictures of the display as PNG files (the headless dumps, the tests).
#ifndef PC_HOST_PRESENTERS_PNG_H
#define PC_HOST_PRESENTERS_PNG_H

#include <string>

#include "video/picture.h"

bool write_png(const std::string& path, const rgb_picture& p);
bool read_png(const std::string& path, rgb_picture& out);

#endif
