#pragma once
// Posed animation: an animation controller (an asset) lists states, each a pose or a
// timeline of poses, and transitions between them on named triggers. An Animator
// plays a controller on its object, advancing in game time.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rl {

// The channels a pose sets on the animated object; an empty channel is left alone.
struct Pose {
    std::optional<Vec3> position;   // local position
    std::optional<Vec3> scale;      // local scale
    std::optional<float> rotation;  // local rotation, degrees
    std::optional<float> alpha;     // alpha of every registered "color" of the object's components
    std::optional<bool> active;     // shown or hidden (not blended)
};

struct PoseKey {
    float time = 0;  // normalised time in the state, 0..1
    Pose pose;
};

struct AnimationState {
    std::string name;
    std::vector<PoseKey> keys;  // by time; one key is a still pose
    float length = 1;           // seconds for normalised time 0 to 1
    bool loop = false;
};

struct AnimationTransition {
    std::string from;     // state name; empty: from any state
    std::string to;       // state name
    std::string trigger;  // trigger name
    float duration = 0;   // seconds of game time to blend into the new state
};

struct AnimationDef {
    std::vector<AnimationState> states;  // the first is the initial state
    std::vector<AnimationTransition> transitions;
};

class AnimationController final : public Asset {
  public:
    static void bind(TypeRegistry& r);  // its class by name (an asset has no fields)
    // The definition is assumed valid (see makeAnimationController for checked input).
    AnimationController(std::string name, AnimationDef def);
    const AnimationState* state(std::string_view name) const;
    const AnimationState& initial() const { return def_.states.front(); }
    const std::vector<AnimationTransition>& transitions() const { return def_.transitions; }

  private:
    AnimationDef def_;
};

// The "animation" asset kind, for example
// {"kind": "animation",
//  "states": [{"name": "Idle", "position": [0, 6, 0]},
//             {"name": "Shown", "keys": [{"time": 0, "alpha": 0}, {"time": 1, "alpha": 1}],
//              "length": 0.5}],
//  "transitions": [{"from": "Idle", "to": "Shown", "trigger": "play", "duration": 0.25}]}
// A state gives either its pose inline or a timeline in "keys".
std::unique_ptr<AnimationController> makeAnimationController(const std::string& name,
                                                             const nlohmann::json& description,
                                                             std::string& error);

// The pose of a state at a normalised time: channels interpolate linearly between the
// keys that set them; `active` takes the last key at or before the time.
Pose samplePose(const AnimationState& state, float normalizedTime);

class Animator final : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    const AnimationController* controller() const { return controller_; }
    // Enters the controller's initial state at once.
    void setController(const AnimationController* controller);

    // Sets a trigger; it stays set until a transition from the current state uses it.
    void setTrigger(std::string_view trigger);
    void resetTrigger(std::string_view trigger);
    bool isTriggerSet(std::string_view trigger) const;
    // The trigger set most recently ("" when none yet).
    const std::string& lastTrigger() const { return lastTrigger_; }

    // The state the animator is in, or blending into.
    const std::string& state() const { return state_; }
    bool inTransition() const { return blendDuration_ > 0; }
    float normalizedTime() const { return time_; }
    // Jumps to a state at a normalised time without blending; unknown names are logged.
    void play(std::string_view state, float normalizedTime = 0);
    // Playback speed, 1 = game time; 0 holds the pose.
    float speed() const { return speed_; }
    void setSpeed(float speed);

    // Advances by `dt` seconds of game time; called by the render system every frame.
    void advance(float dt);

  protected:
    void onActiveChanged(bool active) override;

  private:
    void enter(const AnimationState& state, float normalizedTime, float blend);
    void apply();
    void capture(const Pose& target);

    const AnimationController* controller_ = nullptr;
    const AnimationState* current_ = nullptr;
    std::string state_;
    std::string lastTrigger_;
    std::vector<std::string> triggers_;
    float time_ = 0;
    float speed_ = 1;
    float blendDuration_ = 0;
    float blendTime_ = 0;
    Pose from_;  // the object's channels when the blend began
    bool warned_ = false;
};

}  // namespace rl
