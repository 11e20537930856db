/*
 * Turns a JSON description into a checked animation controller and plays it on a game object.
 * makeAnimationController() rejects bad input with a message; the controller's constructor then
 * sorts each state's keys by time, an order samplePose() relies on. In the animator, enter()
 * selects a state and advance() uses up triggers and moves the state and blend clocks. Both write
 * through apply(), which samples the current state, mixes it with the values captured when the
 * blend began and sets the result on the object. The animator keeps plain pointers into its
 * controller, so the controller must outlive that use.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Checks.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

namespace rl {

// ---- the controller ---------------------------------------------------------------------

AnimationController::AnimationController(std::string name, AnimationDef def)
    : Asset(std::move(name)), def_(std::move(def)) {
    // The sort is stable so that keys with equal times stay in listed order. samplePose() lets the
    // last of them win, which makes a hard cut at that time.
    for (AnimationState& s : def_.states)
        std::stable_sort(s.keys.begin(), s.keys.end(),
                         [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
}

// The pointer leads into def_, which does not change after construction, so it stays valid as long
// as the controller.
const AnimationState* AnimationController::state(std::string_view name) const {
    for (const AnimationState& s : def_.states)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {

bool readNumber(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    float f = v.get<float>();
    // Checked after narrowing to float: 1e39 is a valid JSON number but too large for a float.
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

// [x, y] or [x, y, z]; a missing z takes `z`.
bool readVec3(const nlohmann::json& v, float z, Vec3& out) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) return false;
    // Gathered in a local array so that `out` keeps its old value when a later component is not a
    // number. With z = 1, [2, 3] gives (2, 3, 1).
    float c[3] = {0, 0, z};
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!readNumber(v[i], c[i])) return false;
    out = {c[0], c[1], c[2]};
    return true;
}

// A channel that is not given stays empty in the pose. The failure returns use the comma operator:
// the message is assigned first, then false is returned. The pose may be partly filled by then.
bool readPose(const nlohmann::json& d, Pose& pose, std::string& error) {
    Vec3 v;
    float f = 0;
    if (d.contains("position")) {
        if (!readVec3(d["position"], 0, v))
            return error = "'position' must be [x, y] or [x, y, z]", false;
        pose.position = v;
    }
    if (d.contains("scale")) {
        if (!readVec3(d["scale"], 1, v))
            return error = "'scale' must be [x, y] or [x, y, z]", false;
        pose.scale = v;
    }
    if (d.contains("rotation")) {
        if (!readNumber(d["rotation"], f))
            return error = "'rotation' must be a number (degrees)", false;
        pose.rotation = f;
    }
    if (d.contains("alpha")) {
        if (!readNumber(d["alpha"], f) || f < 0 || f > 1)
            return error = "'alpha' must be a number 0..1", false;
        pose.alpha = f;
    }
    if (d.contains("active")) {
        if (!d["active"].is_boolean()) return error = "'active' must be true or false", false;
        pose.active = d["active"].get<bool>();
    }
    return true;
}

// Must name the same channels as readPose(): one missing here would be silently ignored in a state
// that also has 'keys'.
bool hasPoseKey(const nlohmann::json& d) {
    for (const char* key : {"position", "scale", "rotation", "alpha", "active"})
        if (d.contains(key)) return true;
    return false;
}

bool readState(const nlohmann::json& d, AnimationState& state, std::string& error) {
    if (!d.is_object() || !d.contains("name") || !d["name"].is_string() ||
        d["name"].get<std::string>().empty())
        return error = "each state must be an object with a 'name'", false;
    state.name = d["name"].get<std::string>();
    const std::string where = "state '" + state.name + "': ";
    if (d.contains("keys")) {
        if (hasPoseKey(d))
            return error = where + "give the pose inline or as 'keys', not both", false;
        if (!d["keys"].is_array() || d["keys"].empty())
            return error = where + "'keys' must be a list of poses", false;
        for (const auto& k : d["keys"]) {
            PoseKey key;
            if (!k.is_object()) return error = where + "'keys' must be a list of poses", false;
            // A key without a time keeps the default 0. Keys may be listed in any order, since the
            // controller sorts them.
            if (k.contains("time") &&
                (!readNumber(k["time"], key.time) || key.time < 0 || key.time > 1))
                return error = where + "a key's 'time' must be a number 0..1", false;
            // Puts the state in front of the message from readPose(), for example: state 'Idle':
            // 'alpha' must be a number 0..1.
            if (!readPose(k, key.pose, error)) return error = where + error, false;
            state.keys.push_back(key);
        }
    } else {
        // An inline pose becomes a single key at time 0, which advance() treats as a still pose.
        PoseKey key;
        if (!readPose(d, key.pose, error)) return error = where + error, false;
        state.keys.push_back(key);
    }
    // Zero must be refused because advance() divides by the length.
    if (d.contains("length") && (!readNumber(d["length"], state.length) || state.length <= 0))
        return error = where + "'length' must be a positive number (seconds)", false;
    if (d.contains("loop")) {
        if (!d["loop"].is_boolean()) return error = where + "'loop' must be true or false", false;
        state.loop = d["loop"].get<bool>();
    }
    return true;
}

}  // namespace

std::unique_ptr<AnimationController> makeAnimationController(const std::string& name,
                                                             const nlohmann::json& d,
                                                             std::string& error) {
    if (!d.is_object() || !d.contains("states") || !d["states"].is_array() || d["states"].empty()) {
        error = "'states' must be a list of at least one state";
        return nullptr;
    }
    AnimationDef def;
    for (const auto& s : d["states"]) {
        AnimationState state;
        if (!readState(s, state, error)) return nullptr;
        // Lookup by name returns the first match, so a second state of the same name could never
        // be reached.
        for (const AnimationState& other : def.states)
            if (other.name == state.name) {
                error = "state '" + state.name + "' is listed twice";
                return nullptr;
            }
        def.states.push_back(std::move(state));
    }
    auto known = [&](const std::string& n) {
        return std::any_of(def.states.begin(), def.states.end(),
                           [&](const AnimationState& s) { return s.name == n; });
    };
    if (d.contains("transitions")) {
        if (!d["transitions"].is_array()) {
            error = "'transitions' must be a list";
            return nullptr;
        }
        for (const auto& t : d["transitions"]) {
            AnimationTransition tr;
            // A missing entry is accepted and leaves `out` empty, which for 'from' means any
            // state. An empty 'to' is still refused below, because no state has an empty name and
            // known() fails.
            auto text = [&](const char* key, std::string& out) {
                if (!t.contains(key)) return true;
                if (!t[key].is_string()) return false;
                out = t[key].get<std::string>();
                return true;
            };
            // The is_object() test must stay first, since text() indexes `t` by key.
            if (!t.is_object() || !text("from", tr.from) || !text("to", tr.to) ||
                !text("trigger", tr.trigger) || tr.trigger.empty() || !known(tr.to) ||
                (!tr.from.empty() && !known(tr.from))) {
                error =
                    "each transition needs 'to' and 'trigger', and its 'from' and 'to' must "
                    "name listed states";
                return nullptr;
            }
            if (t.contains("duration") &&
                (!readNumber(t["duration"], tr.duration) || tr.duration < 0)) {
                error = "a transition's 'duration' must be a number of seconds, not negative";
                return nullptr;
            }
            def.transitions.push_back(std::move(tr));
        }
    }
    return std::make_unique<AnimationController>(name, std::move(def));
}

// Expects the keys sorted by time. Before the first key that sets `active`, that key's value
// already applies: `!out.active` asks whether a value has been found yet, not whether it is false.
Pose samplePose(const AnimationState& state, float t) {
    Pose out;
    // Each channel looks at just the keys that set it. With alpha 0 at time 0.2 and 1 at 0.6, t =
    // 0.3 gives k = 0.1 / 0.4 = 0.25 and so alpha 0.25. Earlier than 0.2 it holds 0, later than
    // 0.6 it holds 1.
    auto sample = [&](auto member, auto& result, bool blend) {
        const PoseKey* before = nullptr;
        const PoseKey* after = nullptr;
        for (const PoseKey& k : state.keys) {
            if (!(k.pose.*member)) continue;
            if (k.time <= t) before = &k;
            if (k.time >= t && !after) after = &k;
        }
        if (!before && !after) return;
        // When t falls exactly on a key, both pointers have the same time, and taking the value
        // directly avoids a division by zero.
        if (!blend || !before || !after || after->time <= before->time) {
            result = before ? *(before->pose.*member) : *(after->pose.*member);
            return;
        }
        float k = (t - before->time) / (after->time - before->time);
        auto a = *(before->pose.*member), b = *(after->pose.*member);
        // Rotation is mixed as a plain number, without looking for the shorter way round: halfway
        // from 350 to 10 is 180.
        result = a + (b - a) * k;
    };
    sample(&Pose::position, out.position, true);
    sample(&Pose::scale, out.scale, true);
    sample(&Pose::rotation, out.rotation, true);
    sample(&Pose::alpha, out.alpha, true);
    // Shown or hidden follows the last key at or before the time.
    for (const PoseKey& k : state.keys)
        if (k.pose.active && (k.time <= t || !out.active)) out.active = k.pose.active;
    return out;
}

// ---- the animator -----------------------------------------------------------------------

namespace {

// Calls `f(component, field)` for every component of the object that registers a
// writable colour named "color".
template <class F>
void forEachColor(GameObject& object, const Component* skip, F&& f) {
    for (auto& c : object.components()) {
        if (c.get() == skip) continue;
        const TypeInfo* type = registry().typeOf(*c);
        const FieldInfo* field = type ? type->field("color") : nullptr;
        if (field && field->type.kind == Kind::Color && field->writable && !field->classWide)
            f(*c, *field);
    }
}

}  // namespace

// The old state pointer is dropped first, as it leads into the previous controller. On an inactive
// object nothing is entered until onActiveChanged() does it. Triggers already set are kept.
void Animator::setController(const AnimationController* controller) {
    controller_ = controller;
    current_ = nullptr;
    state_.clear();
    if (controller_ && isActiveAndEnabled()) enter(controller_->initial(), 0, 0);
}

// Each trigger is held once, so setting it twice before it is used causes one transition, not two.
void Animator::setTrigger(std::string_view trigger) {
    lastTrigger_ = trigger;
    if (!isTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::resetTrigger(std::string_view trigger) {
    std::erase(triggers_, trigger);
}

bool Animator::isTriggerSet(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

void Animator::play(std::string_view name, float normalizedTime) {
    const AnimationState* s = controller_ ? controller_->state(name) : nullptr;
    if (!s) {
        log::error("Animator on " + gameObject().path() + ": no state " + std::string(name));
        return;
    }
    // This has to come before the clamp, which lets NaN through because NaN fails both
    // comparisons.
    if (!detail::acceptFinite(isFinite(normalizedTime), "Animator play", warned_)) return;
    enter(*s, std::clamp(normalizedTime, 0.0f, 1.0f), 0);
}

// Negative speeds are accepted but do not play backwards: advance() stops at any step of 0 or
// less, so the pose is held.
void Animator::setSpeed(float speed) {
    if (detail::acceptFinite(isFinite(speed), "Animator speed", warned_)) speed_ = speed;
}

// Time and any blend start over, but triggers stay set, so one set while the object was inactive
// can still fire on the next advance().
void Animator::onActiveChanged(bool active) {
    // Coming back shows the initial state again.
    if (active && controller_) enter(controller_->initial(), 0, 0);
    // The initial pose may have hidden the object itself.
    if (auto* system = engine().service<RenderSystem>())
        system->track(*this, active && isActiveAndEnabled());
}

// The fields are set before apply(), which reads them. A blend of 0 also ends a blend in progress.
void Animator::enter(const AnimationState& s, float normalizedTime, float blend) {
    current_ = &s;
    state_ = s.name;
    time_ = normalizedTime;
    blendDuration_ = blend;
    blendTime_ = 0;
    // Reads the object as it stands now, before apply() changes it. With blendTime_ at 0 the
    // apply() below gives back these same values, so a blend starts without a jump.
    if (blend > 0) capture(samplePose(s, normalizedTime));
    apply();
}

void Animator::advance(float dt) {
    // Written as !(dt >= 0) so that NaN is turned away along with negative times.
    if (!current_ || !controller_ || !(dt >= 0)) return;
    // Triggers are not looked at during a blend; they stay set and are tried once it is over.
    if (!inTransition()) {
        // The first match in listed order wins, and the loop stops there, so one call takes at
        // most one transition even if the new state could leave again at once.
        for (const AnimationTransition& t : controller_->transitions()) {
            if ((!t.from.empty() && t.from != state_) || !isTriggerSet(t.trigger)) continue;
            resetTrigger(t.trigger);
            if (const AnimationState* next = controller_->state(t.to)) enter(*next, 0, t.duration);
            break;
        }
    }
    // Triggers are handled above this point, so a transition is entered even at speed 0, though
    // its blend then stands still. A state entered in this call also gets this call's step.
    float step = dt * speed_;
    if (step <= 0) return;
    bool moving = current_->keys.size() > 1 && (current_->loop || time_ < 1);
    if (moving) {
        // With length 0.5 a step of 0.1 adds 0.2, so 0.95 becomes 1.15: a looping state wraps to
        // 0.15, another stops at 1. fmod also copes with a step longer than several loops.
        time_ += step / current_->length;
        time_ = current_->loop ? std::fmod(time_, 1.0f) : std::min(time_, 1.0f);
    }
    // Remembered before the blend can end, so that apply() runs once more after blendDuration_
    // drops to 0. That last call sets the exact target and carries out a hide that was held back.
    bool blending = inTransition();
    if (blending) {
        blendTime_ += step;
        if (blendTime_ >= blendDuration_) blendDuration_ = 0;
    }
    // A still or finished state is not written again, so changes other code makes to the object
    // then stay.
    if (moving || blending) apply();
}

// Takes just the channels the new state sets. samplePose() fills a channel at every time if any
// key sets it, so this choice holds for the whole blend.
void Animator::capture(const Pose& target) {
    Transform& t = transform();
    from_ = Pose{};
    if (target.position) from_.position = t.localPosition();
    if (target.scale) from_.scale = t.localScale();
    if (target.rotation) from_.rotation = t.localRotation();
    if (target.alpha)
        forEachColor(gameObject(), this, [&](Component& c, const FieldInfo& field) {
            // The first colour found supplies the start alpha for all of them.
            if (from_.alpha) return;
            Value v = field.get(&c);
            if (auto* color = v.as<Color>()) from_.alpha = color->a;
        });
}

void Animator::apply() {
    Pose target = samplePose(*current_, time_);
    const bool blending = inTransition();
    // With a duration of 0.25 and blendTime_ at 0.1, k is 0.4, so a value going from 0 to 10 is
    // set to 4. The target is sampled at the current time, so a blend can head for a moving pose.
    const float k = blending ? blendTime_ / blendDuration_ : 1.0f;
    // A channel with no captured value, such as alpha when no colour was found, takes the target
    // at once.
    auto mix = [&](auto from, auto to) { return blending && from ? *from + (to - *from) * k : to; };
    Transform& t = transform();
    if (target.position) t.setLocalPosition(mix(from_.position, *target.position));
    if (target.scale) t.setLocalScale(mix(from_.scale, *target.scale));
    if (target.rotation) t.setLocalRotation(mix(from_.rotation, *target.rotation));
    if (target.alpha) {
        float alpha = mix(from_.alpha, *target.alpha);
        forEachColor(gameObject(), this, [&](Component& c, const FieldInfo& field) {
            Value v = field.get(&c);
            if (auto* color = v.as<Color>()) {
                // Changes a copy of the colour as it is now, so red, green and blue keep what
                // other code gave them.
                Color changed = *color;
                changed.a = alpha;
                field.set(&c, Value(changed));
            }
        });
    }
    // Shown at the start of a blend, hidden only at its end.
    if (target.active && (*target.active || !blending)) gameObject().setActive(*target.active);
}

void AnimationController::bind(TypeRegistry& r) {
    r.add<AnimationController>("AnimationController");
}

// "state" and "trigger" are given getters alone. Setting "controller" by name goes through
// setController(), so on an active object it also enters the initial state.
void Animator::bind(TypeRegistry& r) {
    r.add<Animator, Component>("Animator")
        .property<const AnimationController*>(
            "controller", [](Animator& a) { return a.controller(); },
            [](Animator& a, const AnimationController* const& v) { a.setController(v); })
        .property<float>(
            "speed", [](Animator& a) { return a.speed(); },
            [](Animator& a, const float& v) { a.setSpeed(v); })
        .property<std::string>("state", [](Animator& a) { return a.state(); })
        .property<std::string>("trigger", [](Animator& a) { return a.lastTrigger(); });
}

}  // namespace rl
