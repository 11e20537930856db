#include "engine/core/Value.h"

#include <cmath>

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
        // 2^31 is the first float past int's range (INT_MAX itself rounds up to it).
        constexpr float kLimit = 2147483648.0f;
        if (std::floor(*f) != *f || *f >= kLimit || *f < -kLimit) return false;
        out = static_cast<int>(*f);
        return true;
    }
    return false;
}

}  // namespace rl
