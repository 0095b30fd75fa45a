// Start-up settings: the default block, the command line and the message
// screens that end a run which cannot go on.
#include "talvo.h"

#include <stdio.h>
#include <string.h>

// Byte 11 holds the wrap default: 'W' starts every view with wrapped lines
// (as -W does); as delivered it is 'x', lines as they stand.
char parm_block[17] = "PARM=221500xxxxx";

const char* file_name = 0;
uint16_t auto_delay = 0;

// The argument a bad_delay or bad_option screen is about.
static const char* refused_argument = 0;

enum : uint8_t {
    PARM_ZOOM_DIGIT = 6,
    PARM_DELAY_DIGITS = 7,
    PARM_DELAY_LENGTH = 4,
    PARM_WRAP = 11, // 'W': lines start wrapped
};

enum : uint16_t {
    DELAY_REFUSED = 10000, // -A without a readable number
    DELAY_LONGEST_ACCEPTED = 9999,
    DELAY_SHORTEST = 500,
    DELAY_LONGEST = 10000,
};

void parse_command_line(int argc, char** argv)
{
    file_name = 0;
    wrap_lines = parm_block[PARM_WRAP] == 'W' ? 1 : 0;
    screen_state.zoom_level = static_cast<uint16_t>(static_cast<uint8_t>(parm_block[PARM_ZOOM_DIGIT]) - 48);
    apply_zoom();

    char delay_digits[5];
    uint8_t i = 0;
    for (; i < PARM_DELAY_LENGTH && parm_block[PARM_DELAY_DIGITS + i] != 0; ++i)
        delay_digits[i] = parm_block[PARM_DELAY_DIGITS + i];
    for (; i < sizeof delay_digits; ++i)
        delay_digits[i] = 0;
    int default_delay = 0;
    if (sscanf(delay_digits, "%d", &default_delay) == 1)
        auto_delay = static_cast<uint16_t>(default_delay);

    if (argc < 2)
        show_message_screen(usage);

    for (int a = 1; a < argc; ++a) {
        const char* argument = argv[a];
        if (argument[0] != '-' && argument[0] != '/') {
            file_name = argument;
            continue;
        }
        char letter = argument[1];
        if (letter >= 'a' && letter <= 'z')
            letter = static_cast<char>(letter - 'a' + 'A');
        const char* value = letter != 0 ? argument + 2 : argument + 1;
        if (letter == 'A') {
            // Read wide, so that a number past the 16-bit range is refused
            // rather than wrapped into an accepted one.
            long delay = DELAY_REFUSED;
            sscanf(value, "%ld", &delay);
            if (delay < 0 || delay > DELAY_LONGEST_ACCEPTED) {
                refused_argument = argument;
                show_message_screen(bad_delay);
            }
            auto_delay = static_cast<uint16_t>(delay);
        } else if (letter == 'W') {
            wrap_lines = 1;
        } else if (letter == 'V') {
            int level = 0;
            if (sscanf(value, "%d", &level) == 1)
                screen_state.zoom_level = static_cast<uint16_t>(level);
            apply_zoom();
        } else {
            refused_argument = argument;
            show_message_screen(bad_option);
        }
    }

    if (auto_delay < DELAY_SHORTEST)
        auto_delay = DELAY_SHORTEST;
    if (auto_delay > DELAY_LONGEST)
        auto_delay = DELAY_LONGEST;
}

// Rows 2 to 5 of each screen; 0 marks a row that is not written.
static const char* const message_rows[6][4] = {
    {"where file", "is name of", "file to be", "examined."}, // usage
    {" ", "Can't open", "your file.", 0},                     // cannot_open
    {" ", "File has", "no CR-LF!", 0},                        // no_line_ends
    {"-A value", "is bad!", "For 1 sec,", "use -A1000"},      // bad_delay
    {"followed", "by -A or", "-V.  Bad", "option!"},          // bad_option
    {" ", "Not enough", "memory for", "your file."},          // no_memory
};

// Each screen's reason in words, for a console that outlives the screen;
// 0: the reason the file could not be opened.
static const char* const failure_reasons[6] = {
    "no file named",                                   // usage
    0,                                                 // cannot_open
    "no line end within 1024 bytes",                   // no_line_ends
    "bad delay: give milliseconds from 500 to 9999",   // bad_delay
    "bad option: the options are -A, -V and -W",      // bad_option
    "not enough memory",                               // no_memory
};

void show_message_screen(uint8_t kind)
{
    const char* subject = file_name;
    if (kind == usage)
        subject = 0;
    else if (kind == bad_delay || kind == bad_option)
        subject = refused_argument;
    pc_report_failure(subject, failure_reasons[kind]);

    screen_state.zoom_level = 0;
    apply_zoom();
    screen_state.text_kind = alert;
    write_row(0, "Format is:");
    write_row(1, "TALVO file");
    for (uint16_t r = 0; r < 4; ++r) {
        if (message_rows[kind][r] != 0)
            write_row(static_cast<uint16_t>(r + 2), message_rows[kind][r]);
    }
    uint16_t key_kind = 0;
    read_key(&key_kind);
    show_closing_screen(exit_failure);
}
