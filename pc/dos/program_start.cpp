// The command line as the program sees it: the command tail at PSP:0081h
// (its length at PSP:0080h) split into arguments at blanks and tabs, a
// double-quoted stretch kept whole, and argv[0] the program's path as DOS
// 3.0 and later leave it after the environment.
#include "pc.h"

namespace {

enum : uint16_t {
    PSP_ENVIRONMENT_SEGMENT = 0x002C, // word: the environment's segment
    PSP_COMMAND_TAIL_LENGTH = 0x0080, // byte
    PSP_COMMAND_TAIL = 0x0081,        // up to 127 bytes ending in CR
    MAX_ARGUMENTS = 64,
    MAX_PATH_BYTES = 80,
};

struct start_state {
    char tail[128];                  // the command tail, split in place
    char path[MAX_PATH_BYTES];       // argv[0]
    char* argv[MAX_ARGUMENTS + 1];   // the arguments, then a null pointer
};
start_state start = {};

} // namespace

// The program segment prefix, set by the start-up.
uint16_t dos_psp_segment = 0;

namespace {

uint16_t program_segment() { return dos_psp_segment; }

// The program's path: the environment's strings end with an empty one,
// followed by a word count (1) and the path.
void read_program_path()
{
    const uint16_t environment = dos_peek_word(program_segment(), PSP_ENVIRONMENT_SEGMENT);
    if (environment == 0)
        return;
    uint16_t at = 0;
    while (at < 0x7FF0u) {
        if (dos_peek_byte(environment, at) == 0) {
            if (dos_peek_byte(environment, static_cast<uint16_t>(at + 1)) == 0)
                break;
        }
        ++at;
    }
    if (at >= 0x7FF0u || dos_peek_word(environment, static_cast<uint16_t>(at + 2)) == 0)
        return;
    at = static_cast<uint16_t>(at + 4);
    for (uint16_t i = 0; i + 1 < MAX_PATH_BYTES; ++i) {
        const uint8_t c = dos_peek_byte(environment, static_cast<uint16_t>(at + i));
        start.path[i] = static_cast<char>(c);
        if (c == 0)
            break;
    }
}

bool blank(char c) { return c == ' ' || c == '\t'; }

} // namespace

extern "C" [[noreturn]] void dos_start_program()
{
    read_program_path();
    const uint16_t psp = program_segment();
    uint16_t length = dos_peek_byte(psp, PSP_COMMAND_TAIL_LENGTH);
    if (length > 126)
        length = 126;
    for (uint16_t i = 0; i < length; ++i) {
        const char c = static_cast<char>(dos_peek_byte(psp, static_cast<uint16_t>(PSP_COMMAND_TAIL + i)));
        if (c == '\r')
            break;
        start.tail[i] = c;
    }

    int argc = 0;
    start.argv[argc++] = start.path;
    char* read = start.tail;
    while (*read != 0 && argc < MAX_ARGUMENTS) {
        while (blank(*read))
            ++read;
        if (*read == 0)
            break;
        // Copy the argument onto itself, without its quotes.
        char* write = read;
        start.argv[argc++] = write;
        bool quoted = false;
        while (*read != 0 && (quoted || !blank(*read))) {
            if (*read == '"')
                quoted = !quoted;
            else
                *write++ = *read;
            ++read;
        }
        const bool more = *read != 0;
        if (more)
            ++read;
        *write = 0;
    }
    start.argv[argc] = nullptr;
    program_entry(argc, start.argv);
    pc_dos_exit(0);
}
