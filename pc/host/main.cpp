// The emulated PC's power-on: the settings from the environment, the
// display, then the program.
#include <cstdio>

#include "machine.h"
#include "pc.h"
#include "presenters/presenters.h"
#include "settings.h"

extern char** environ;

int main(int argc, char** argv)
{
    host_settings settings;
    std::string error;
    if (!read_settings(environ, settings, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<presenter> display = make_presenter(settings, error);
    if (!display) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    set_presenter(std::move(display));
    machine_reset(settings);
    program_entry(argc, argv);
    pc_dos_exit(0);
}
