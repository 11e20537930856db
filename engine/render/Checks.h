#pragma once
// Input checks shared by the render components: a non-finite number is refused, the
// first refusal of a component is logged, and the component keeps its state.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace rl::detail {

inline bool finiteColor(Color c) {
    return isFinite(c.r) && isFinite(c.g) && isFinite(c.b) && isFinite(c.a);
}

inline bool acceptFinite(bool finite, const char* what, bool& warned) {
    if (finite) return true;
    if (!warned) log::error(std::string(what) + ": ignored a value that is not a finite number");
    warned = true;
    return false;
}

}  // namespace rl::detail
