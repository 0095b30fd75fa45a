// The lister's --help.
#include "help/help.h"

// The mexa command's help texts, printed by answer_help_request. The name begins the --version
// line and the error line when the answer cannot be written. The usage text comes before the
// generated list of settings and the closing text after it. Nothing follows the closing text, so
// it ends the help and carries its own trailing newline.
const program_help host_program_help = {
    "mexa",
    "Usage: mexa [?] [options] [pattern]\n"
    "Lists the directory entries that match a DOS file pattern (default *.*; a\n"
    "path may name the directory, with / or \\) in very large letters, a\n"
    "screenful at a time.\n"
    "\n"
    "Options (letters in upper or lower case, several in one argument):\n"
    "  ?          the four help pages\n"
    "  +letters   sort ascending by the fields named (at most six keys)\n"
    "  -letters   sort descending by the fields named\n"
    "  /letters   show the fields named\n"
    "  /Vn        the zoom level: 0, the largest print, to 4 (also after + or -)\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "Field letters: D date, T time, S size, N name, E extension. Name and\n"
    "extension are always shown. Example: mexa +dt/s sorts by date and time\n"
    "and shows the sizes.\n"
    "\n"
    "Keys:\n"
    "  Esc            quit\n"
    "  F2             the same screenful at the next zoom level\n"
    "  any other key  the next screenful\n"
    "  Ctrl+C         end at once\n",
    "\n"
    "Exit status: 0 after a normal end; 1 when the run ends on the error screen\n"
    "of a bad option, also named in one line on standard error; 2 for a bad\n"
    "setting; 130 after Ctrl+C.\n"
    "\n"
    "The manual: man mexa (and man talvo).\n",
};
