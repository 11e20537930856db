#include "engine/core/Value.h"

#include <cmath>
#include <limits>

namespace rl {

bool Value::toFloat(float& out) const {
    if (auto* i = as<int>()) {
        out = static_cast<float>(*i);
        return true;
    }
    if (auto* f = as<float>()) {
        out = *f;
        return true;
    }
    return false;
}

bool Value::toInt(int& out) const {
    if (auto* i = as<int>()) {
        out = *i;
        return true;
    }
    if (auto* f = as<float>()) {
        if (std::floor(*f) != *f ||
            std::fabs(*f) > static_cast<float>(std::numeric_limits<int>::max()))
            return false;
        out = static_cast<int>(*f);
        return true;
    }
    return false;
}

}  // namespace rl
