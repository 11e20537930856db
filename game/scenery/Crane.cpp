/*
 * Turns the jibs of a floor segment from the game clock, then lets the cabs copy the result. Jibs
 * and cabs join the nearest CraneSwing among their ancestors in Start, and its Update drives them
 * from then on. It either swings at once or records the time in swungAt_ and leaves a pending
 * swing, marked by waiting_, for settle(). Joins, members switching on or off and disabling the
 * driver go through settleNow(), which finishes a pending swing with the old set of members.
 */
#include "game/scenery/Crane.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"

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
    // A zero, negative or NaN range gives no usable period to divide by; a zero range rests at
    // level.
    if (!(sweep > 0)) return -rotationRange;
    const double period = 2.0 * sweep;
    // Folds the distance travelled into one there-and-back period, so the angle depends on the
    // time alone and skipped frames cause no drift. With speed 30 and range 30 the period is 120:
    // at 3 seconds r is 90, p is 60 - 30 = 30 and the angle is 0, on the way back.
    double r = travelled - std::floor(travelled / period) * period;
    r = std::clamp(r, 0.0, period);
    const double p = sweep - std::abs(r - sweep);  // 0 up to the sweep and back to 0
    return static_cast<float>(p - rotationRange);
}

void CrainRot::Start() {
    if (CraneSwing* swing = swingAbove(gameObject())) swing->join(*this);
}

void CrainRot::OnEnable() {
    if (CraneSwing* swing = swing_.get()) swing->flipped(*this);
}

void CrainRot::OnDisable() {
    if (CraneSwing* swing = swing_.get()) swing->flipped(*this);
}

void CrainRot::swingTo(float degrees) {
    transform().setRotation(degrees);
}

void MyRotetion::Start() {
    if (CraneSwing* swing = swingAbove(gameObject())) swing->join(*this);
}

void MyRotetion::OnEnable() {
    if (CraneSwing* swing = swing_.get()) swing->flipped(*this);
}

void MyRotetion::OnDisable() {
    if (CraneSwing* swing = swing_.get()) swing->flipped(*this);
}

void MyRotetion::copyRotation() {
    if (roteter) transform().setRotation(roteter->transform().rotation());
}

void CraneSwing::join(CrainRot& crane) {
    settleNow(nullptr);  // it has not swung with the others
    crane.swing_.reset(this);
    cranes_.emplace_back(&crane);
    // The new member may carry a collider or be the jib a cab copies, so mayWait() must judge the
    // whole set again; otherwise it keeps its earlier answer.
    checked_ = false;
}

void CraneSwing::join(MyRotetion& copy) {
    settleNow(nullptr);
    copy.swing_.reset(this);
    copies_.emplace_back(&copy);
    checked_ = false;
}

void CraneSwing::Update() {
    swungAt_ = engine().time().time();
    if (engine().readersSettle() && mayWait()) {
        // Registers once per pending swing; later frames only move swungAt_ forward, so one swing
        // to the newest time replaces those nobody looked at.
        if (!waiting_) engine().settleLater(*this);
        waiting_ = true;
        return;
    }
    swing(swungAt_, nullptr);
}

void CraneSwing::OnDisable() {
    settleNow(nullptr);
}

void CraneSwing::OnDestroy() {
    // Withdrawn without swinging, so that the engine does not call settle() on a destroyed driver.
    if (waiting_) engine().withdrawSettle(*this);
    waiting_ = false;
}

void CraneSwing::settle() {
    settleNow(nullptr);
}

void CraneSwing::flipped(const rl::Behaviour& flipped) {
    settleNow(&flipped);
}

void CraneSwing::settleNow(const rl::Behaviour* flipped) {
    if (!waiting_) return;
    waiting_ = false;
    engine().withdrawSettle(*this);
    // Uses the time recorded by the last Update, not the present clock, so the late swing gives
    // the angle that frame would have had.
    swing(swungAt_, flipped);
}

// Every cab copies a jib of this segment, and nothing here touches the physics.
bool CraneSwing::mayWait() {
    if (checked_) return mayWait_;
    checked_ = true;
    std::vector<const rl::GameObject*> jibs;
    for (const auto& ref : cranes_)
        if (const CrainRot* crane = ref.get()) jibs.push_back(&crane->gameObject());
    auto solid = [](const rl::GameObject& object) {
        return object.getComponentInChildren<rl::Collider2D>() != nullptr;
    };
    mayWait_ = std::none_of(jibs.begin(), jibs.end(),
                            [&](const rl::GameObject* jib) { return solid(*jib); });
    for (const auto& ref : copies_) {
        const MyRotetion* copy = ref.get();
        if (!copy) continue;
        const rl::GameObject* source = copy->roteter.get();
        if (solid(copy->gameObject()) || !source ||
            std::find(jibs.begin(), jibs.end(), source) == jibs.end())
            mayWait_ = false;
    }
    return mayWait_;
}

// `flipped` counts as it was before it was switched on or off.
void CraneSwing::swing(double seconds, const rl::Behaviour* flipped) {
    auto live = [flipped](const rl::Behaviour& b) {
        // The comparison inverts the state of the flipped member alone: one just enabled reports
        // true, and true != true leaves it out of the pending swing.
        return b.isActiveAndEnabled() != (&b == flipped);
    };
    // The cranes of a course share their speed and range: the angle is worked out again
    // only for one that swings differently from the one before.
    float speed = 0, range = 0, angle = 0;
    bool known = false;
    for (const auto& ref : cranes_) {
        CrainRot* crane = ref.get();
        if (!crane || !live(*crane)) continue;
        if (!known || crane->rotationSpeed != speed || crane->rotationRange != range) {
            speed = crane->rotationSpeed;
            range = crane->rotationRange;
            angle = crane->angleAt(seconds);
            known = true;
        }
        crane->swingTo(angle);
    }
    for (const auto& ref : copies_)
        if (MyRotetion* copy = ref.get(); copy && live(*copy)) copy->copyRotation();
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
