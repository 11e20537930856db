/*
 * Owns the game's objects, steps them frame by frame, and loads and tears down scenes. Much is
 * asked for at one point and done at another: new behaviours wait in added_ until runStarts merges
 * them into behaviours_, doomed objects and components wait for destroyPending, and a requested
 * load waits for the end of the frame. The lists hold raw behaviour pointers, so destroyPending
 * clears the dead out of them before it frees the memory. One counter, sequence_, settles the
 * order of behaviours and timers that otherwise tie.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace rl {

namespace {
Engine* g_current = nullptr;
// Game time sums float frame deltas; a call due at 1.0 s must still fire on the 50th
// frame of 0.02 s, whose sum falls a few nanoseconds short.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

// A call due at a game time. One made by schedule() has a null behaviour, so cancelInvoke never
// matches it.
struct Engine::Timer {
    double due;
    std::uint64_t sequence;
    Ref<Object> owner;
    Behaviour* behaviour;   // for Invoke: the target (checked through `owner`)
    std::string operation;  // for Invoke: the operation's name, for cancelling
    std::function<void()> call;
};

// A wakeFrame of 0 means the routine waits by time; otherwise wakeAt is ignored. An empty handle
// marks an entry that has ended and waits to be erased.
struct Engine::RoutineEntry {
    Behaviour* owner;
    Routine::Handle handle;
    double wakeAt;
    std::int64_t wakeFrame;
};

// Engines nest: the newest is the current one and remembers the one before it, so they must be
// destroyed in the reverse order of their making.
Engine::Engine() : previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // Routines go first, because destroying a handle runs the destructors of the routine's locals,
    // which may still refer to objects of the scene.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    // Tear the scene down from the roots so children leave with their parents.
    for (auto& object : objects_)
        if (!object->parentObject()) destroy(object.get());
    destroyPending();
    // Put back only after the teardown, so OnDestroy callbacks still reach this engine through
    // current().
    g_current = previous_;
}

std::size_t Engine::nextServiceSlot() {
    // One count for the whole process, not one for each engine, so a slot number means the same in
    // all of them.
    static std::size_t count = 0;
    return count++;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}
bool Engine::exists() {
    return g_current != nullptr;
}

// ---- objects ----------------------------------------------------------------------------

GameObject* Engine::createObject(std::string name, Transform* parent) {
    // Makes a lone call a batch of one. Under an outer scope the object only joins that scope's
    // batch and wakes when the outermost scope ends.
    BuildScope scope(*this);
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    structureChanged();
    GameObject* object = objects_.back().get();
    // Serials rise with the place in objects_. destroyPending relies on this to sort the doomed
    // and to find them by binary search.
    object->serial_ = ++objectSerials_;
    if (parent) object->transform().setParent(parent, false);
    object->refreshActiveInHierarchy();
    building_.push_back(object);
    return object;
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine) {
    ++engine_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
    if (--engine_.buildDepth_ > 0) return;
    std::vector<GameObject*> batch;
    // Swapped out first, because an Awake below may create objects. The depth is back at 0 by
    // then, so those form a batch of their own and wake at once, inside the Awake that made them.
    batch.swap(engine_.building_);
    std::vector<Behaviour*> behaviours;
    for (GameObject* object : batch) object->built_ = true;
    for (GameObject* object : batch) {
        for (auto& c : object->components_) {
            // Engine components are refreshed in this loop and behaviours only after it, so an
            // Awake finds the engine components of its whole batch already switched on.
            if (Behaviour* b = c->asBehaviour())
                behaviours.push_back(b);
            else
                c->refreshActive();
        }
    }
    // Behaviours of one batch wake in execution order, then creation order. A batch is
    // usually in order already, and the check is far cheaper than the stable sort.
    auto byOrder = [](Behaviour* a, Behaviour* b) {
        return a->executionOrder() < b->executionOrder();
    };
    if (!std::is_sorted(behaviours.begin(), behaviours.end(), byOrder))
        std::stable_sort(behaviours.begin(), behaviours.end(), byOrder);
    // A destroy() called from an Awake only marks its object, so it frees nothing this loop still
    // has to visit.
    for (Behaviour* b : behaviours) b->refreshActive();
}

// The behaviour goes to added_, so a pass that is running keeps its list. runStarts merges it
// between the fixed steps and Update: one created in FixedUpdate can get its first Update in the
// same frame, one created in Update only in the next. An unregistered type gets order 0.
void Engine::registerBehaviour(Behaviour& behaviour, std::uint8_t skippedPasses) {
    behaviour.skip_ = skippedPasses;
    const TypeInfo* type = registry().typeOf(behaviour);
    behaviour.order_ = type ? type->executionOrder : 0;
    behaviour.sequence_ = ++sequence_;
    added_.push_back(&behaviour);
}

void Engine::queueStart(Behaviour& behaviour) {
    // A behaviour switched off and on again before its Start would otherwise be queued twice.
    if (behaviour.startQueued_) return;
    behaviour.startQueued_ = true;
    toStart_.push_back(&behaviour);
}

// Marks now and frees later, in destroyPending. A positive delay is counted in game time by a
// timer owned by the object, so it follows the time scale and lapses if the object goes earlier.
void Engine::destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        Ref<GameObject> target(object);
        schedule(object, delay, [this, target] {
            if (target) destroy(target.get());
        });
        return;
    }
    if (object->destroyRequested_) return;
    // Mark the whole subtree: its behaviours get no more callbacks from now on.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A child destroyed earlier is already listed and must not be listed twice, but the walk
        // still goes on to its children.
        if (!o->destroyRequested_) doomedObjects_.push_back(o);
        o->destroyRequested_ = true;
        for (auto& c : o->components_) c->destroyRequested_ = true;
        for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
    }
    destroyQueued_ = true;
}

void Engine::destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    if (dynamic_cast<Transform*>(component)) {
        log::error("destroy: a transform goes only with its object");
        return;
    }
    component->destroyRequested_ = true;
    doomedComponents_.push_back(component);
    destroyQueued_ = true;
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // performLoad tests survivesLoad_ on roots alone, and a child shares the fate of its root, so
    // the mark would mean nothing on a child.
    if (object->parentObject()) {
        log::error("dontDestroyOnLoad: " + object->path() + " is not a root object");
        return;
    }
    object->survivesLoad_ = true;
}

GameObject* Engine::instantiate(const Template& source, Transform* parent) {
    return source.instantiate(*this, parent);
}

GameObject* Engine::instantiate(const Template& source, Vec3 position, Transform* parent) {
    // Placed before it wakes, so Awake and new bodies see the position asked for.
    BuildScope scope(*this);
    GameObject* object = source.instantiate(*this, parent);
    if (object) object->transform().setPosition(position);
    return object;
}

// A bare name must be unique among objects not marked for destruction: two matches give null, as
// none does. A path takes the first match at each level instead, and tries the next root of the
// same name when the walk below one root fails.
GameObject* Engine::findObject(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) {
        GameObject* found = nullptr;
        for (auto& o : objects_) {
            if (o->destroyRequested_ || o->name() != nameOrPath) continue;
            if (found) return nullptr;  // ambiguous
            found = o.get();
        }
        return found;
    }
    // A slash path from a root.
    std::string_view rest = nameOrPath;
    // Cuts the first segment off rest. For "UI/Menu/Play" it returns "UI" and leaves "Menu/Play";
    // after "Play" rest is empty, which ends the walk below.
    auto nextSegment = [&rest]() {
        std::size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        return segment;
    };
    std::string_view rootName = nextSegment();
    for (auto& root : objects_) {
        if (root->parentObject() || root->destroyRequested_ || root->name() != rootName) continue;
        GameObject* at = root.get();
        std::string_view path = rest;
        std::string_view saved = rest;
        while (at && !rest.empty()) {
            std::string_view segment = nextSegment();
            GameObject* next = nullptr;
            for (Transform* child : at->transform().children())
                if (child->gameObject().name() == segment &&
                    !child->gameObject().destroyRequested_) {
                    next = &child->gameObject();
                    break;
                }
            at = next;
        }
        // The walk used rest up, and the next root of the same name needs it whole.
        rest = saved;
        (void)path;
        if (at) return at;
    }
    return nullptr;
}

// Includes behaviours not merged yet. They follow the merged ones, so the result as a whole is not
// sorted by execution order.
std::vector<Behaviour*> Engine::liveBehaviours() const {
    std::vector<Behaviour*> result;
    for (Behaviour* b : behaviours_)
        if (!b->dead_ && !b->destroyRequested()) result.push_back(b);
    for (Behaviour* b : added_)
        if (!b->dead_ && !b->destroyRequested()) result.push_back(b);
    return result;
}

// ---- scenes -------------------------------------------------------------------------------

void Engine::addScene(int buildIndex, std::shared_ptr<const SceneBlueprint> scene) {
    scenes_[buildIndex] = std::move(scene);
}

void Engine::loadScene(int buildIndex) {
    if (!scenes_.count(buildIndex)) {
        log::error("loadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // Only noted here; frame() does the load near its end. A later request in the same frame
    // replaces this one.
    pendingLoad_ = buildIndex;
}

// Loads before it returns and frees the objects of the old scene, so it must not be called from a
// behaviour that goes with that scene: its memory would be gone on return.
void Engine::loadSceneNow(int buildIndex) {
    if (!scenes_.count(buildIndex)) {
        log::error("loadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    performLoad(buildIndex);
}

void Engine::performLoad(int buildIndex) {
    // Cleared first, so a loadScene from an Awake of the new scene stays pending and is carried
    // out by the next frame.
    pendingLoad_ = -1;
    for (EngineSystem* s : systems_) s->onSceneUnload();
    for (auto& object : objects_)
        if (!object->parentObject() && !object->survivesLoad_) destroy(object.get());
    // The old scene's OnDisable and OnDestroy thus all run before the first Awake of the new one.
    destroyPending();
    activeScene_ = buildIndex;
    ++sceneLoads_;
    // The part of a step the old scene left over is not the new scene's: its first frame
    // steps physics exactly as the app's very first frame does.
    time_.fixedAccumulator_ = 0;
    // Makes the whole scene one batch: its objects exist before the first Awake, and execution
    // order holds across all of them.
    BuildScope scope(*this);
    scenes_.at(buildIndex)->instantiate(*this);
}

// ---- systems --------------------------------------------------------------------------------

void Engine::addSystem(EngineSystem* system) {
    systems_.push_back(system);
}
void Engine::removeSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

// ---- the frame --------------------------------------------------------------------------------

template <class F>
void Engine::forEachBehaviour(std::uint8_t skipBit, F&& call) {
    // One list per skip bit: passes_[k] for the bit 1 << k.
    static_assert(Behaviour::kSkipUpdate == 1 && Behaviour::kSkipFixedUpdate == 2 &&
                  Behaviour::kSkipLateUpdate == 4);
    // The lists are rebuilt after a merge or a death, not for every pass. Example: kSkipLateUpdate
    // is 4, countr_zero(4) is 2, and passes_[2] holds the behaviours without that bit.
    if (passesStale_) {
        passesStale_ = false;
        for (std::size_t k = 0; k < passes_.size(); ++k) {
            passes_[k].clear();
            for (Behaviour* b : behaviours_)
                if (!(b->skip_ & (1u << k))) passes_[k].push_back(b);
        }
    }
    // Behaviours created during the loop join at the next merge; a behaviour destroyed
    // during it is skipped from then on.
    const std::vector<Behaviour*>& pass = passes_[std::countr_zero(skipBit)];
    std::size_t count = pass.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = pass[i];
        // Tested at each turn, because an earlier behaviour of the pass may have switched this one
        // off or destroyed it. As the fixed steps come before runStarts, a new behaviour's first
        // FixedUpdate falls in a frame after the one of its Start.
        if (!b->started_ || !b->lastActive_ || b->destroyRequested_) continue;
        call(*b);
    }
}

void Engine::frame(float unscaledDelta) {
    // A NaN or an infinity would stay in the running sums of time for good, and a negative delta
    // would turn them back.
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = unscaledDelta;
    time_.unscaledTime_ += unscaledDelta;
    // Capped after scaling, which limits how many fixed steps one long stall can cause.
    // unscaledTime_ keeps the full delta.
    time_.frameDelta_ = std::min(unscaledDelta * time_.timeScale_, Time::kMaxFrameDelta);
    time_.deltaTime_ = time_.frameDelta_;

    // 1. Input and UI listeners.
    for (EngineSystem* s : systems_) s->onInput();
    // 2. Deferred background work (the web page's), then results posted by workers.
    runDeferredWork();
    mainThread_.drain();
    // 3. Game time and the fixed steps.
    time_.time_ += time_.frameDelta_;
    // time_.time_ was advanced once for the whole frame and does not move between the steps.
    runFixedSteps();
    // 4. Start, then Update.
    runStarts();
    forEachBehaviour(Behaviour::kSkipUpdate, [](Behaviour& b) { b.Update(); });
    // 5. Delayed calls, routines, tweens.
    runTimers();
    runRoutines();
    for (EngineSystem* s : systems_) s->onTimers(time_.frameDelta_);
    // 6. Camera rigs and other followers.
    forEachBehaviour(Behaviour::kSkipLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
    // 7. Destruction and a requested scene load.
    destroyPending();
    // Before the last two calls to the systems, so onFrameEnd and onRender of this same frame
    // already meet the new scene.
    if (pendingLoad_ >= 0) performLoad(pendingLoad_);
    for (EngineSystem* s : systems_) s->onFrameEnd();
    // 8. Drawing.
    for (EngineSystem* s : systems_) s->onRender();
}

void Engine::runFixedSteps() {
    // What does not fill a step is carried over: with a step of 0.02 and a frame of 0.05, two
    // steps run and 0.01 is left for the next frame.
    time_.fixedAccumulator_ += time_.frameDelta_;
    // A small tolerance so that frames of exactly one step are not lost to rounding.
    while (time_.fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime_) {
        // Copied, so that a FixedUpdate that changes the step length does not alter the step it
        // runs in.
        float step = time_.fixedDeltaTime_;
        time_.fixedAccumulator_ -= step;
        time_.inFixedStep_ = true;
        time_.deltaTime_ = step;
        // Ahead of the systems, so what FixedUpdate sets is there for their onFixedStep of the
        // same step.
        forEachBehaviour(Behaviour::kSkipFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
        for (EngineSystem* s : systems_) s->onFixedStep(step);
        time_.inFixedStep_ = false;
    }
    // The tolerance can grant a step slightly early: 0.01999995 less a step of 0.02 leaves a tiny
    // negative rest, dropped here.
    if (time_.fixedAccumulator_ < 0) time_.fixedAccumulator_ = 0;
    time_.deltaTime_ = time_.frameDelta_;
}

void Engine::runStarts() {
    if (!added_.empty()) {
        for (Behaviour* b : added_)
            if (!b->dead_) behaviours_.push_back(b);
        added_.clear();
        passesStale_ = true;
        // Sequence numbers are unique, so behaviours of equal order keep the order in which they
        // were registered.
        std::stable_sort(behaviours_.begin(), behaviours_.end(), [](Behaviour* a, Behaviour* b) {
            if (a->order_ != b->order_) return a->order_ < b->order_;
            return a->sequence_ < b->sequence_;
        });
    }
    if (toStart_.empty()) return;
    std::vector<Behaviour*> batch;
    // Swapped out, so behaviours enabled by a Start are queued for the next frame and do not
    // change the batch being walked.
    batch.swap(toStart_);
    std::stable_sort(batch.begin(), batch.end(), [](Behaviour* a, Behaviour* b) {
        if (a->order_ != b->order_) return a->order_ < b->order_;
        return a->sequence_ < b->sequence_;
    });
    for (Behaviour* b : batch) {
        b->startQueued_ = false;
        if (b->dead_ || b->started_) continue;
        if (!b->lastActive_) continue;  // queued again when it is next enabled
        // Set before the call, so a Start that switches its object off and on does not queue
        // itself again.
        b->started_ = true;
        b->Start();
    }
}

// ---- work that waits for a look ----------------------------------------------------------------

void Engine::withdrawSettle(SettleLater& work) {
    std::erase(unsettled_, &work);
}

void Engine::settle() {
    // Settling may add more work, so the list is swapped out and the loop goes on until nothing is
    // left. Work that asked again every time would keep it from ending.
    while (!unsettled_.empty()) {
        std::vector<SettleLater*> due;
        due.swap(unsettled_);
        for (SettleLater* work : due) work->settle();
    }
}

// ---- delayed calls and routines ---------------------------------------------------------------

void Engine::invoke(Behaviour& target, const OperationInfo& operation, float delay) {
    Timer t{time_.time_ + std::max(0.0f, delay),
            ++sequence_,
            Ref<Object>(&target),
            &target,
            operation.name,
            {}};
    // The timer keeps this pointer, so the registry's entry must stay in place until the call. The
    // raw target is covered by the owner check in runTimers.
    const OperationInfo* op = &operation;
    Behaviour* raw = &target;
    t.call = [op, raw] { op->call(raw, Value()); };
    timers_.push_back(std::move(t));
}

void Engine::cancelInvoke(const Behaviour& target, std::string_view operation) {
    std::erase_if(timers_, [&](const Timer& t) {
        return t.behaviour == &target && (operation.empty() || t.operation == operation);
    });
}

bool Engine::isInvoking(const Behaviour& target, std::string_view operation) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.behaviour == &target && t.owner && t.operation == operation;
    });
}

// The owner decides whether the call still happens: runTimers drops it when the owner is gone,
// marked for destruction, or was null from the start. A negative delay counts as 0.
void Engine::schedule(Object* owner, float delay, std::function<void()> call) {
    timers_.push_back({time_.time_ + std::max(0.0f, delay),
                       ++sequence_,
                       Ref<Object>(owner),
                       nullptr,
                       {},
                       std::move(call)});
}

void Engine::runTimers() {
    if (timers_.empty()) return;
    // Due calls are moved out before the first one runs, because a call may add or cancel timers
    // and so change timers_. A timer added by a call waits for the next frame, even with a delay
    // of 0.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= time_.time_ + kTimeTolerance) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    // A long frame can make several calls due together; they still run by due time, and by order
    // of request where that is equal.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        if (a.due != b.due) return a.due < b.due;
        return a.sequence < b.sequence;
    });
    for (Timer& t : due) {
        Object* owner = t.owner.get();
        // Checked just before each call, since an earlier call of the batch may have destroyed
        // this owner.
        if (!owner || owner->destroyRequested_) continue;
        if (t.behaviour && t.behaviour->dead_) continue;
        t.call();
    }
}

void Engine::startRoutine(Behaviour& owner, Routine routine) {
    // The handle is ours from here on: each way out must either destroy it or store it in
    // routines_.
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!owner.gameObject().activeInHierarchy() || owner.destroyRequested()) {
        h.destroy();
        log::error("StartCoroutine: the object " + owner.gameObject().path() + " is inactive");
        return;
    }
    // The part up to the first wait runs inside StartCoroutine itself; a routine that never waits
    // leaves no entry.
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    auto& p = h.promise();
    // A frame wait begun in Update of frame 10 ends in frame 11, though runRoutines still comes in
    // frame 10. A wait of 0 seconds begun there ends in frame 10.
    routines_.push_back(
        {&owner, h, time_.time_ + p.waitSeconds, p.waitFrame ? time_.frameCount_ + 1 : 0});
}

void Engine::stopRoutines(const Behaviour& owner) {
    for (auto& r : routines_)
        if (r.owner == &owner && r.handle) {
            r.handle.destroy();
            // Emptied but not erased, because runRoutines may be walking the list by index; it
            // erases the empty entries at its end.
            r.handle = {};
        }
}

void Engine::runRoutines() {
    // Routines started during the walk have already run their first part and are first looked at
    // in the next frame.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& r = routines_[i];
        if (!r.handle) continue;
        bool due = r.wakeFrame ? time_.frameCount_ >= r.wakeFrame
                               : r.wakeAt <= time_.time_ + kTimeTolerance;
        if (!due) continue;
        Routine::Handle h = r.handle;
        h.resume();  // may start routines (appended) and so move routines_
        RoutineEntry& after = routines_[i];
        if (!after.handle) continue;  // stopped while it ran
        if (h.done()) {
            h.destroy();
            after.handle = {};
        } else {
            auto& p = h.promise();
            // Counted from now, not from the planned time, so lateness adds up: with frames of
            // 0.04, repeated waits of 0.1 end every 0.12.
            after.wakeAt = time_.time_ + p.waitSeconds;
            after.wakeFrame = p.waitFrame ? time_.frameCount_ + 1 : 0;
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

// ---- destruction ------------------------------------------------------------------------------

void Engine::destroyPending() {
    auto bySerial = [](const GameObject* a, const GameObject* b) {
        return a->serial_ < b->serial_;
    };
    while (destroyQueued_) {
        // Cleared before the callbacks, so a destroy() from an OnDisable or OnDestroy raises it
        // again and gets a pass of its own.
        destroyQueued_ = false;
        structureChanged();
        // 1. Components destroyed on their own, and whole objects: switch off, tell them.
        // Both in the order of the objects' list (and a component's own list), whatever
        // the order they were destroyed in.
        std::vector<GameObject*> doomedObjects;
        std::vector<Component*> doomedComponents;
        doomedObjects.swap(doomedObjects_);
        doomedComponents.swap(doomedComponents_);
        // Both ways give the same order. Of 1000 objects, 125 doomed are sorted, while 126 are
        // gathered by a walk through the list.
        if (doomedObjects.size() * 8 > objects_.size()) {
            // Much of the scene (a scene load): its list, in order, is cheaper than a sort.
            doomedObjects.clear();
            for (auto& object : objects_)
                if (object->destroyRequested_) doomedObjects.push_back(object.get());
        } else {
            std::sort(doomedObjects.begin(), doomedObjects.end(), bySerial);
        }
        // One that goes with its object is told with the object's.
        std::erase_if(doomedComponents,
                      [](const Component* c) { return c->gameObject_->destroyRequested_; });
        auto placeOf = [](const Component* c) {
            const auto& list = c->gameObject_->components_;
            return std::find_if(list.begin(), list.end(),
                                [c](const std::unique_ptr<Component>& p) { return p.get() == c; }) -
                   list.begin();
        };
        std::sort(doomedComponents.begin(), doomedComponents.end(),
                  [&](const Component* a, const Component* b) {
                      if (a->gameObject_ != b->gameObject_)
                          return a->gameObject_->serial_ < b->gameObject_->serial_;
                      return placeOf(a) < placeOf(b);
                  });
        bool behaviourDied = false;
        // For an active behaviour refreshActive brings OnDisable, which therefore comes before
        // OnDestroy. dead_ is set after both and tells step 2 what to remove.
        auto retire = [&behaviourDied](Component& c) {
            c.refreshActive();  // destroyRequested: reads as inactive now
            c.onDestroy();
            if (Behaviour* b = c.asBehaviour()) {
                b->dead_ = true;
                behaviourDied = true;
            }
        };
        for (Component* c : doomedComponents) retire(*c);
        for (GameObject* o : doomedObjects)
            for (auto& c : o->components_) {
                // Set again for a component that may have joined the object after it was marked;
                // without the flag, refreshActive could still read it as active.
                c->destroyRequested_ = true;
                retire(*c);
            }
        // 2. Out of the engine's lists, while the memory is still there.
        if (behaviourDied) {
            auto isDead = [](Behaviour* b) { return b->dead_; };
            std::erase_if(behaviours_, isDead);
            // The pass lists hold the same raw pointers and must be rebuilt before they are walked
            // again.
            passesStale_ = true;
            std::erase_if(added_, isDead);
            std::erase_if(toStart_, isDead);
            std::erase_if(timers_,
                          [](const Timer& t) { return t.behaviour && t.behaviour->dead_; });
            for (auto& r : routines_)
                if (r.handle && r.owner->dead_) {
                    r.handle.destroy();
                    r.handle = {};
                }
            std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
        }
        // 3. Free them.
        for (Component* c : doomedComponents) {
            c->gameObject_->transform_.structureChanged();
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (GameObject* o : doomedObjects) {
            // Detach from a parent that stays, and from each other.
            if (Transform* parent = o->transform_.parent_) parent->structureChanged();
            o->transform_.detachFromParent();
            // Links are cut for all the doomed before the first is freed, so none is left pointing
            // at a freed neighbour. A child that is not doomed itself stays on as a root.
            for (Transform* child : o->transform_.children_) child->parent_ = nullptr;
            o->transform_.children_.clear();
        }
        if (!doomedObjects.empty()) {
            // The list is in creation order: what goes lies from the oldest doomed on. Those
            // destroyed by an OnDestroy above wait for the next pass.
            auto first =
                std::lower_bound(objects_.begin(), objects_.end(), doomedObjects.front(),
                                 [&](const std::unique_ptr<GameObject>& o, const GameObject* d) {
                                     return bySerial(o.get(), d);
                                 });
            // Both lists are in serial order, so one walk matches them. With serials 3 to 7 and 4
            // and 6 doomed, the search starts at 4, next moves on to 6, and once it reaches 2 the
            // rest is kept. It is captured by reference, so copies of the predicate share it.
            std::size_t next = 0;
            objects_.erase(std::remove_if(first, objects_.end(),
                                          [&](const std::unique_ptr<GameObject>& o) {
                                              if (next == doomedObjects.size() ||
                                                  o.get() != doomedObjects[next])
                                                  return false;
                                              ++next;
                                              return true;
                                          }),
                           objects_.end());
        }
        // Lists cached while the doomed were still there (from their OnDestroy) are stale.
        structureChanged();
    }
}

}  // namespace rl
