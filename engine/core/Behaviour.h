#pragma once
// Base of the game's behaviours. The engine calls the lifecycle functions on active,
// enabled behaviours in the order of the frame (see Engine::frame).
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace rl {

class Collider2D;

// What a contact callback learns about the other side.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // our own collider
    GameObject* gameObject = nullptr;     // the other collider's body object (or its own)
    Vec2 point;                           // a contact point in world units
    Vec2 normal;                          // from us towards the other side
    Vec2 relativeVelocity;                // world units per second
};

class Behaviour : public Component {
  public:
    static void bind(TypeRegistry& r);  // the base every behaviour class registers on

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}

    // Calls the registered operation `operation` of this behaviour after `delay`
    // seconds of game time.
    void Invoke(std::string_view operation, float delay);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    // Runs a routine owned by this behaviour; it stops with the behaviour's object.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    int executionOrder() const { return order_; }
    bool started() const { return started_; }

    // The frame passes a behaviour of class T sits out, and the continuing touches it is not
    // told of: those whose function is still Behaviour's own empty body. Read from the type when
    // the behaviour is added, so an override that also calls the base body keeps its place in the
    // pass.
    template <class T>
    static constexpr std::uint8_t passesSkippedBy() {
        using Own = void (Behaviour::*)();
        std::uint8_t skip = 0;
        if (std::is_same_v<decltype(&T::Update), Own>) skip |= kSkipUpdate;
        if (std::is_same_v<decltype(&T::FixedUpdate), Own>) skip |= kSkipFixedUpdate;
        if (std::is_same_v<decltype(&T::LateUpdate), Own>) skip |= kSkipLateUpdate;
        using OwnStay = void (Behaviour::*)(const Collision2D&);
        if (std::is_same_v<decltype(&T::OnCollisionStay2D), OwnStay>) skip |= kSkipCollisionStay;
        return skip;
    }
    // Its class has an OnCollisionStay2D of its own: the physics measures a continuing
    // touch only for a pair with such a listener.
    bool hearsCollisionStay() const { return !(skip_ & kSkipCollisionStay); }

  private:
    friend class Engine;
    static constexpr std::uint8_t kSkipUpdate = 1, kSkipFixedUpdate = 2, kSkipLateUpdate = 4,
                                  kSkipCollisionStay = 8;

    void onActiveChanged(bool active) final;
    void onDestroy() final;
    Behaviour* asBehaviour() final { return this; }

    std::uint8_t skip_ = 0;  // lifecycle functions the class does not override
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool startQueued_ = false;
    bool dead_ = false;  // being destroyed: leaves the engine's lists
    bool started_ = false;
    int order_ = 0;
    std::uint64_t sequence_ = 0;
};

}  // namespace rl
