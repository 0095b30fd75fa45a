// The viewer's run: display set-up, options, then the file.
#include "talvo.h"

void program_entry(int argc, char** argv)
{
    screen_state.text_kind = normal;
    screen_state.font12_enabled = 1;
    screen_state.font16_enabled = 1;
    init_screen();
    apply_zoom();
    parse_command_line(argc, argv);
    if (file_name == 0)
        show_message_screen(usage);
    show_closing_screen();
}
