// Reads the emulated screen the way a person does: the large letters turned
// back into text, each with the colour class it is drawn in. Speech reads
// the screen through it, and so do the tests.
#ifndef PC_HOST_READER_SCREEN_READER_H
#define PC_HOST_READER_SCREEN_READER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "video/picture.h"

// alert_help: the four-colour graphics modes draw alert and help text in
// the same colour, so a reader cannot tell them apart there.
enum class colour_class { normal, alert, help, info, bright, alert_help, other };
const char* colour_name(colour_class c);

// One screen as the running machine shows it (or as a dump file holds it).
struct screen_dump {
    std::map<std::string, std::string> header; // event, mode, adapter, cols, rows, cursor, beeps, time
    uint16_t columns = 0;
    uint16_t rows = 0;
    std::vector<uint16_t> cells; // character low byte, attribute high byte
    std::string file;            // where it was read from
    bool graphics = false;       // a graphics mode: the picture instead of cells
    rgb_picture picture;         // graphics modes: the screen as shown

    std::string get(const std::string& key) const;
    bool mono() const; // the adapter drives a monochrome display
};

screen_dump snapshot_now(); // the emulated display of this process

// A large row as read: one character per large cell ('?' for a cell that
// matches no glyph) and the colour class of each cell.
struct large_row {
    std::string text;
    std::vector<colour_class> classes;
    std::string trimmed() const; // without the blanks at the right
    // The class shared by every non-blank cell; other when they differ.
    colour_class ink() const;
};

// Text mode: every 8 by 4 block of half-block cells matched against FONT08.
// Graphics modes: every cell of the picture matched against FONT12 or
// FONT16 (each glyph pixel 2 by 2 at the Hercules levels 1 and 2), at the
// cell positions of the zoom level whose mode-table entry has the screen's
// mode and reads best; pixels that are not black are lit, and the colour
// of the lit pixels gives the class.
std::vector<large_row> read_large_text(const screen_dump& screen);
std::vector<std::string> read_large_lines(const screen_dump& screen); // trimmed rows

colour_class class_of_attribute(uint8_t attribute, bool mono);

#endif
