#include "presenter.h"

#include "bios/key_names.h"

// Weak: a program's start-up may link its own.
extern const wheel_keys program_wheel __attribute__((weak));
const wheel_keys program_wheel = {KEY_DOWN, KEY_UP, 3};

namespace {
std::unique_ptr<presenter> active;
} // namespace

presenter& current_presenter() { return *active; }

bool presenter_chosen() { return active != nullptr; }

void set_presenter(std::unique_ptr<presenter> p) { active = std::move(p); }
