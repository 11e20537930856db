#pragma once
// Tweens: moves, scales and fades that run over a stretch of game time. They advance in
// the frame's timer step, so a pause (time scale 0) freezes them and slow motion slows
// them; nothing depends on the real clock.
//
// Game code starts them through the functions of rl::tween (Tween.h), for example
//     rl::tween::move(coin, {x + 2, y + 1, 0}, 0.5f).setEase(rl::Ease::CubicOut);
//
// Rules:
// - A tween starts from the value its target has at the moment of the call and writes
//   nothing until game time has moved on; at its end it writes the exact end value
//   (for Ease::Flash, the value the curve reaches at the end), then calls its completion.
// - Duration 0 writes the target value at once, in the call, whatever the curve; its
//   completion runs in the next timer step (even in a pause), like every completion.
// - Several tweens may drive the same value; each writes in the order they were started.
// - A tween whose target is destroyed ends silently: no further write, no completion.
// - Non-finite values, negative durations and bad curve parameters are refused with one
//   error-log line; the target is not touched.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace rl {

class TweenSystem;

// A handle to one tween. Its calls do nothing once the tween has ended (or never started,
// for a refused one). Valid while the tween system lives.
class Tween {
  public:
    Tween() = default;

    // The easing curve (default Ease::QuadOut); amplitude and period shape Ease::Flash only.
    Tween& setEase(Ease ease, float amplitude = kFlashAmplitude, float period = 0);
    // Called once, on the main thread inside the timer step, when the tween reaches its end.
    Tween& setOnComplete(std::function<void()> onComplete);
    // Stops the tween where it stands; its completion is not called.
    void cancel();
    // Still running (its completion has not run yet).
    bool active() const;

  private:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::uint64_t id) : system_(system), id_(id) {}

    TweenSystem* system_ = nullptr;
    std::uint64_t id_ = 0;
};

class TweenSystem final : public EngineSystem {
  public:
    // Joins the engine's systems and serves as its TweenSystem service.
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // World position of the object, in world units.
    Tween move(GameObject& object, Vec3 to, float seconds);
    // Position relative to the object's parent.
    Tween moveLocal(GameObject& object, Vec3 to, float seconds);
    // Local scale of the object.
    Tween scale(GameObject& object, Vec3 to, float seconds);
    // Alpha (0..1) of a component's registered "color" property; the other channels stay
    // as they are, and may change meanwhile.
    Tween fade(Component& target, float alpha, float seconds);
    // Fades the first component of the object that has a "color" property.
    Tween fade(GameObject& object, float alpha, float seconds);

    // Ends every tween of the object and of its components, without completion calls.
    void cancel(GameObject& object);

    void onTimers(float dt) override;

  private:
    friend class Tween;
    enum class Channel { Position, LocalPosition, Scale, Alpha };
    struct Entry {
        std::uint64_t id = 0;
        Channel channel = Channel::Position;
        Ref<Object> target;     // the game object, or the component for a fade
        Ref<GameObject> owner;  // whose tweens these are, for cancel
        Vec3 from, to;          // a fade keeps its alpha in x
        double start = 0;       // game time of the call, seconds
        double duration = 0;    // seconds of game time
        double written = 0;     // elapsed game time of the last write, seconds
        Ease ease = Ease::QuadOut;
        float amplitude = kFlashAmplitude;
        float period = 0;
        std::function<void()> onComplete;
        bool ended = false;
    };

    Tween start(Channel channel, Object& target, GameObject& owner, Vec3 from, Vec3 to,
                float seconds);
    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    static void write(const Entry& entry, Object& target, float share);

    Engine& engine_;
    std::vector<Entry> entries_;  // in start order, so ids ascend
    std::uint64_t nextId_ = 1;
};

}  // namespace rl
