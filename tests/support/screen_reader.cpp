/*
 * Reads a headless display dump back into a screen_dump: a header line of key=value fields, one
 * UTF-8 text row per screen row, then one hexadecimal attribute row per screen row, and optionally
 * a PNG named in the header and stored beside the dump. Characters are mapped back to code page
 * 437, and each cell ends up with the code in its low byte and the attribute in its high byte. A
 * malformed row or unreadable picture stops the parse with a message in error and a false result.
 */
#include "screen_reader.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "video/cp437.h"
#include "presenters/png.h"

namespace {

// UTF-8 text back to code page 437 codes.
std::vector<uint8_t> decode_cp437(const std::string& line)
{
    std::vector<uint8_t> codes;
    for (size_t i = 0; i < line.size();) {
        const unsigned char b = static_cast<unsigned char>(line[i]);
        char32_t c = b;
        size_t n = 1;
        // Only the lead byte picks the length: any byte from 0xE0 up is read as three bytes, from
        // 0xC0 as two, anything else as one.
        if (b >= 0xE0) {
            c = ((b & 0x0Fu) << 12) | ((line[i + 1] & 0x3Fu) << 6) | (line[i + 2] & 0x3Fu);
            n = 3;
        } else if (b >= 0xC0) {
            c = ((b & 0x1Fu) << 6) | (line[i + 1] & 0x3Fu);
            n = 2;
        }
        i += n;
        const int code = cp437_from_unicode(c);
        // A character without a code page 437 code becomes '?', so each character still yields one
        // code and the row length can be checked against the column count.
        codes.push_back(code < 0 ? uint8_t{'?'} : static_cast<uint8_t>(code));
    }
    return codes;
}

} // namespace

bool parse_dump(const std::string& path, screen_dump& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    out = screen_dump{};
    out.file = path;
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line);
    std::string field;
    // Fields are split on whitespace; one without '=' is skipped and a repeated key keeps its last
    // value.
    while (fields >> field) {
        const size_t eq = field.find('=');
        if (eq != std::string::npos)
            out.header[field.substr(0, eq)] = field.substr(eq + 1);
    }
    // stoi throws when the field is not a number, so a bad size leaves as an exception rather than
    // a false result.
    out.columns = static_cast<uint16_t>(std::stoi(out.get("cols")));
    out.rows = static_cast<uint16_t>(std::stoi(out.get("rows")));
    out.cells.assign(size_t{out.columns} * out.rows, 0);
    for (uint16_t r = 0; r < out.rows; ++r) {
        std::getline(in, line);
        const std::vector<uint8_t> codes = decode_cp437(line);
        // Length is counted in decoded characters, not bytes: a 100-column row of three-byte
        // characters is 300 bytes but 100 codes.
        if (codes.size() != out.columns) {
            error = path + ": text row " + std::to_string(r) + " has " + std::to_string(codes.size()) + " cells";
            return false;
        }
        for (uint16_t c = 0; c < out.columns; ++c)
            out.cells[size_t{r} * out.columns + c] = codes[c];
    }
    for (uint16_t r = 0; r < out.rows; ++r) {
        std::getline(in, line);
        // Two hex digits per cell, so 100 columns need a 200-character line; "1F" gives attribute
        // 0x1F, and a cell holding code 0x41 becomes 0x1F41.
        if (line.size() != size_t{out.columns} * 2) {
            error = path + ": attribute row " + std::to_string(r) + " has the wrong length";
            return false;
        }
        for (uint16_t c = 0; c < out.columns; ++c) {
            const unsigned a = static_cast<unsigned>(std::stoul(line.substr(size_t{c} * 2, 2), nullptr, 16));
            // OR-ing in the high byte depends on the text pass above having already filled the low
            // byte of every cell.
            out.cells[size_t{r} * out.columns + c] = static_cast<uint16_t>(out.cells[size_t{r} * out.columns + c] | (a << 8));
        }
    }
    const std::string png = out.get("picture");
    if (!png.empty()) {
        const size_t slash = path.find_last_of('/');
        // The picture name is taken relative to the dump's directory: "pic.png" named in
        // /tmp/d/0001.txt is read from /tmp/d/pic.png.
        const std::string beside = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + png;
        if (!read_png(beside, out.picture)) {
            error = "cannot read the picture " + beside;
            return false;
        }
        out.graphics = true;
    }
    return true;
}
