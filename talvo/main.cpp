// The viewer's run: display set-up, options, the file, its pages and keys,
// and the closing screen.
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
    load_file();
    if (wrap_lines)
        wrap_on();
    draw_page();
    command_loop();
    show_closing_screen(exit_success);
}
