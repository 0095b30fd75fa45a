// The emulated PC's power-on: the settings from the environment, the
// display, then the program.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

// A standard stream the caller closed (2>&-) is held by the null device,
// so that nothing the program opens later (the terminal, a file, the
// desktop's connection) takes its number and receives what is meant for it.
static void hold_closed_standard_streams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int null_fd = open("/dev/null", O_RDWR);
        if (null_fd >= 0 && null_fd != fd) {
            dup2(null_fd, fd);
            close(null_fd);
        }
    }
}

int main(int argc, char** argv)
{
    hold_closed_standard_streams();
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
