// DOS file services over the host's files: the status of a name, and files
// opened for reading in text mode.
#ifndef PC_HOST_DOS_FILES_H
#define PC_HOST_DOS_FILES_H

#include <cstddef>
#include <cstdint>

#include "dos/dos_code_page.h"

// How an open file's bytes reach the program.
enum class dos_text_form : uint8_t {
    undecided, // only ASCII read so far: the same either way
    utf8,      // UTF-8 turned into code page 437
    bytes,     // byte for byte
};

// One open file. Reads go to the host in large blocks; each block is turned
// into text-mode bytes once (CRs dropped, cut at a Ctrl-Z) and then served
// in the pieces the program asks for.
struct dos_open_file {
    int descriptor = -1;   // host file descriptor; -1 when the handle is free
    size_t served = 0;     // bytes of the block already handed to the program
    size_t held = 0;       // text-mode bytes in the block
    bool ended = false;    // end of file, a Ctrl-Z or a read error was met
    dos_text_form form = dos_text_form::undecided;
    utf8_carry carry;      // utf8: a character the last block cut short
};

enum : size_t {
    DOS_FILE_HANDLES = 4,          // files open at the same time
    DOS_FILE_BLOCK = 128 * 1024,   // bytes taken from the host per read
};

// How the files opened are read: undecided takes each file in the form its
// bytes show; utf8 or bytes reads every file so.
struct dos_files_config {
    dos_text_form text = dos_text_form::undecided;
};

struct dos_files_state {
    dos_files_config config;
    dos_open_file files[DOS_FILE_HANDLES] = {};                     // by handle
    uint8_t blocks[DOS_FILE_HANDLES][DOS_FILE_BLOCK] = {}; // each handle's text-mode bytes
    uint8_t raw[DOS_FILE_BLOCK] = {};                               // the file's bytes as read, before text mode
    int last_error = 0; // errno of the last status or open refused; DOS_NOT_A_FILE; 0 none
};
extern dos_files_state dos_files;

enum : int {
    DOS_NOT_A_FILE = -1, // last_error: the name is there but is no regular file (a FIFO, a device)
};

void dos_files_reset(const dos_files_config& config); // closes every open file

// Why the last file status or open was refused, in words.
const char* dos_files_last_error();

// How many bytes at a time CRs are dropped: byte by byte, 16 (SSSE3) or 64
// (AVX-512 with byte compression). Each processor uses the widest it has;
// the tests hold every width it has against the others.
enum class text_mode_width : uint8_t { bytes, ssse3, avx512 };
text_mode_width widest_text_mode_width();

// Whether a file whose first bytes above 7Fh are at raw, length bytes read
// from the descriptor (which stands just past them), is UTF-8: the bytes
// from there on to the end of the file or a Ctrl-Z, but only as far as
// checked (counted from the file's start; at least the bytes in raw), are
// whole, valid UTF-8 sequences. A sequence cut by checked counts as whole.
// scratch has room for DOS_FILE_BLOCK bytes.
bool dos_rest_is_utf8(int descriptor, const uint8_t* raw, size_t length, uint64_t checked, uint8_t* scratch);

// Turns length raw file bytes into text-mode bytes: every CR is dropped and a
// Ctrl-Z ends the text. text has room for length bytes.
// Returns the bytes kept; ctrl_z tells whether the raw bytes held a Ctrl-Z.
size_t dos_text_mode(const uint8_t* raw, size_t length, uint8_t* text, bool& ctrl_z,
                     text_mode_width width = widest_text_mode_width());

#endif
