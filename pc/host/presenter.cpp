#include "presenter.h"

namespace {
std::unique_ptr<presenter> active;
} // namespace

presenter& current_presenter() { return *active; }

void set_presenter(std::unique_ptr<presenter> p) { active = std::move(p); }
