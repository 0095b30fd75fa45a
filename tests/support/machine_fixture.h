// Powers the emulated PC on inside the test process, with the display
// library's state back at its start values.
#ifndef TESTS_SUPPORT_MACHINE_FIXTURE_H
#define TESTS_SUPPORT_MACHINE_FIXTURE_H

#include "bigprint.h"
#include "machine.h"

void power_on(adapter_setting adapter, uint16_t columns = 80, uint16_t rows = 25);

// init_screen and apply_zoom as both programs start.
void start_display(adapter_setting adapter, uint16_t columns = 80, uint16_t rows = 25);

#endif
