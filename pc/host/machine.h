// The emulated machine: the reset that puts every device into its
// power-on state. The one place that maps the settings to the devices: each
// device is reset with its own configuration and knows nothing of the
// settings.
#ifndef PC_HOST_MACHINE_H
#define PC_HOST_MACHINE_H

#include "settings.h"

// Power-on state of every device, from the settings.
void machine_reset(const host_settings& settings);

#endif
