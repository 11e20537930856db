#include "game/scenery/Crane.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace game {

float CrainRot::angleAt(double seconds) const {
    const double sweep = 2.0 * rotationRange;  // one way, degrees
    const double travelled = seconds * rotationSpeed;
    if (!(sweep > 0)) return -rotationRange;
    const double period = 2.0 * sweep;
    double r = travelled - std::floor(travelled / period) * period;
    r = std::clamp(r, 0.0, period);
    const double p = sweep - std::abs(r - sweep);  // 0 up to the sweep and back to 0
    return static_cast<float>(p - rotationRange);
}

void CrainRot::Update() {
    transform().setRotation(angleAt(rl::time().time()));
}

void MyRotetion::Update() {
    if (roteter) transform().setRotation(roteter->transform().rotation());
}

}  // namespace game
