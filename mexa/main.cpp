// The lister's run: display set-up, options, the scan and its order, then
// the listing, which ends in the closing screen.
#include "mexa.h"

void program_entry(int argc, char** argv)
{
    screen_state.text_kind = normal;
    screen_state.font12_enabled = 1;
    screen_state.font16_enabled = 1;
    screen_state.zoom_level = 0;
    init_screen();
    apply_zoom();
    parse_command_line(argc, argv);
    scan_directory();
    order_entries();
    list_entries();
}
