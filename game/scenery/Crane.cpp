#include "game/scenery/Crane.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace game {

namespace {

// The CraneSwing nearest above an object.
CraneSwing* swingAbove(const rl::GameObject& object) {
    for (rl::Transform* t = object.transform().parent(); t; t = t->parent())
        if (auto* swing = t->gameObject().getComponent<CraneSwing>()) return swing;
    return nullptr;
}

}  // namespace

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

void CrainRot::Start() {
    if (CraneSwing* swing = swingAbove(gameObject())) swing->join(*this);
}

void CrainRot::swingTo(float degrees) {
    transform().setRotation(degrees);
}

void MyRotetion::Start() {
    if (CraneSwing* swing = swingAbove(gameObject())) swing->join(*this);
}

void MyRotetion::copyRotation() {
    if (roteter) transform().setRotation(roteter->transform().rotation());
}

void CraneSwing::Update() {
    const double now = rl::time().time();
    // The cranes of a course share their speed and range: the angle is worked out again
    // only for one that swings differently from the one before.
    float speed = 0, range = 0, angle = 0;
    bool known = false;
    for (const auto& ref : cranes_) {
        CrainRot* crane = ref.get();
        if (!crane || !crane->isActiveAndEnabled()) continue;
        if (!known || crane->rotationSpeed != speed || crane->rotationRange != range) {
            speed = crane->rotationSpeed;
            range = crane->rotationRange;
            angle = crane->angleAt(now);
            known = true;
        }
        crane->swingTo(angle);
    }
    for (const auto& ref : copies_)
        if (MyRotetion* copy = ref.get(); copy && copy->isActiveAndEnabled()) copy->copyRotation();
}

void CrainRot::bind(rl::TypeRegistry& r) {
    r.add<CrainRot, rl::Behaviour>("CrainRot")
        .field("rotationSpeed", &CrainRot::rotationSpeed)
        .field("rotationRange", &CrainRot::rotationRange);
}

void MyRotetion::bind(rl::TypeRegistry& r) {
    r.add<MyRotetion, rl::Behaviour>("MyRotetion").field("roteter", &MyRotetion::roteter);
}

void CraneSwing::bind(rl::TypeRegistry& r) {
    r.add<CraneSwing, rl::Behaviour>("CraneSwing");
}

}  // namespace game
