// The emulated machine: the reset that puts every device into its
// power-on state, from the settings.
#ifndef PC_HOST_MACHINE_H
#define PC_HOST_MACHINE_H

#include "settings.h"

extern host_settings machine;

// Power-on state of every device, from the settings.
void machine_reset(const host_settings& settings);

#endif
