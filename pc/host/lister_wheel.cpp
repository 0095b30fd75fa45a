// The lister's mouse wheel. The lister waits for a key after each screenful
// and any key but Esc and F2 turns to the next, so a notch down is one key
// (one screenful) and a notch up none: the lister never goes back.
#include "presenter.h"

#include "bios/key_names.h"

const wheel_keys program_wheel = {KEY_DOWN, 0, 1};
