#pragma once

#include <functional>

namespace harvanta {

// Lets the front end deliver its pending events in the middle of long work.
// Empty where there is nothing to deliver (the command line, tests).
using EventPump = std::function<void()>;

}  // namespace harvanta
