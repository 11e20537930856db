/*
 * Turns changes of a behaviour's active state into its lifecycle callbacks, and passes its delayed
 * calls and routines to the engine, which holds and runs them. The first activation brings Awake,
 * then OnEnable, then a place in the engine's queue for Start. Each OnDisable answers an earlier
 * OnEnable.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace rl {

void Behaviour::onActiveChanged(bool active) {
    if (active) {
        if (!awoken_) {
            // Set before the call, so an activation that comes back from inside Awake does not
            // wake it twice.
            awoken_ = true;
            Awake();
            // Awake may have switched its own object off or destroyed it.
            if (!isActiveAndEnabled() || destroyRequested()) return;
        }
        enableCalled_ = true;
        OnEnable();
        if (!started_) engine().queueStart(*this);
    } else {
        // Stays false when Awake ended in the early return above, so no OnDisable comes without
        // its OnEnable.
        if (enableCalled_) {
            enableCalled_ = false;
            OnDisable();
        }
        // Routines stop with their object, not when only the behaviour is switched off.
        if (!gameObject().activeInHierarchy() || destroyRequested()) engine().stopRoutines(*this);
    }
}

void Behaviour::onDestroy() {
    OnDestroy();
}

void Behaviour::Invoke(std::string_view operation, float delay) {
    const TypeInfo* type = registry().typeOf(*this);
    const OperationInfo* op = type ? type->operation(operation) : nullptr;
    if (!op) {
        log::error("Invoke: " + std::string(type ? type->name : "behaviour") +
                   " has no operation " + std::string(operation));
        return;
    }
    engine().invoke(*this, *op, delay);
}

void Behaviour::CancelInvoke(std::string_view operation) {
    engine().cancelInvoke(*this, operation);
}
void Behaviour::CancelInvoke() {
    // Engine::cancelInvoke takes the empty name as all operations.
    engine().cancelInvoke(*this, {});
}
bool Behaviour::IsInvoking(std::string_view operation) const {
    return engine().isInvoking(*this, operation);
}
void Behaviour::StartCoroutine(Routine routine) {
    engine().startRoutine(*this, std::move(routine));
}
void Behaviour::StopAllCoroutines() {
    engine().stopRoutines(*this);
}

void Behaviour::bind(TypeRegistry& r) {
    r.add<Behaviour, Component>("Behaviour");
}

}  // namespace rl
