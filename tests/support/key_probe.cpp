// A program for the terminal tests: writes the BIOS key word of every key
// it reads to the file named by KEY_PROBE_OUT, one hexadecimal word a line,
// and ends after the letter q.
#include <cstdio>
#include <cstdlib>

#include "help/help.h"
#include "pc.h"

const program_help host_program_help = {"terminal_key_probe", "Writes down the keys it reads.\n", ""};

void program_entry(int, char**)
{
    const char* name = std::getenv("KEY_PROBE_OUT");
    FILE* out = name != nullptr ? std::fopen(name, "w") : nullptr;
    for (;;) {
        const uint16_t key = pc_key_wait();
        if (out != nullptr) {
            std::fprintf(out, "%04X\n", key);
            std::fflush(out);
        }
        if ((key & 0xFF) == 'q')
            break;
    }
    if (out != nullptr)
        std::fclose(out);
    pc_dos_exit(0);
}
