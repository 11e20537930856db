#pragma once
// Running the wired calls of a UI event (a button's onClick, a scroll bar's
// onValueChanged).
#include <vector>

#include "engine/core/Call.h"

namespace rl {

// Runs every call in list order; a copy is run, so a listener may rewire the list.
void invokeAll(const std::vector<Call>& calls);
// As above; a call wired without an argument to an operation taking a float gets
// `value` (a scroll bar passes its new value).
void invokeAll(const std::vector<Call>& calls, float value);

}  // namespace rl
