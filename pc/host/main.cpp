// The emulated PC's power-on: the settings from the environment, the
// display, then the program.
#include <cstdio>

#include "dos/dos_command_line.h"
#include "help/help.h"
#include "machine.h"
#include "pc.h"
#include "presenters/presenters.h"
#include "settings.h"
#include "speech/speech.h"

extern char** environ;

// Each program's start-up is built with its name, which tells the host how
// the program reads its command line.
#ifndef BIGPRINT_PROGRAM
#define BIGPRINT_PROGRAM ""
#endif

int main(int argc, char** argv)
{
    if (int status = 0; answer_help_request(argc, argv, status))
        return status;
    host_settings settings;
    std::string error;
    if (!read_settings(environ, settings, error)) {
        std::fprintf(stderr, "%s\n", shown_value(error).c_str());
        return 2;
    }
    std::unique_ptr<presenter> display = make_presenter(settings, error);
    if (!display) {
        std::fprintf(stderr, "%s\n", shown_value(error).c_str());
        return 2;
    }
    set_presenter(std::move(display));
    machine_reset(settings);
    speech_power_on(settings);
    dos_command_line_prepare(rules_of_program(BIGPRINT_PROGRAM), argc, argv);
    program_entry(static_cast<int>(dos_command_line.arguments.size()), dos_command_line.pointers.data());
    pc_dos_exit(0);
}
