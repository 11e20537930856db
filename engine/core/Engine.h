#pragma once
// The engine: the scene's objects, the clocks, the frame loop, delayed calls and
// routines, scene loads, and the systems (physics, tweens, UI, rendering) that plug
// into fixed points of the frame.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace rl {

struct OperationInfo;

// A parsed scene that can be built again on every load.
class SceneBlueprint {
  public:
    virtual ~SceneBlueprint() = default;
    virtual std::string name() const = 0;
    // Creates the scene's objects (inside Engine::BuildScope, so they awaken together).
    virtual void instantiate(Engine& engine) const = 0;
};

// Work whose only effect is what the scene shows (a crane's swing) may wait for someone to
// look, when whoever reads the scene between frames settles it first (see Engine::settle).
class SettleLater {
  public:
    virtual void settle() = 0;

  protected:
    ~SettleLater() = default;
};

// A system hooks into the frame at fixed points; the default hooks do nothing.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void onInput() {}                  // 1: platform events, UI listeners
    virtual void onFixedStep(float /*dt*/) {}  // 3: after every FixedUpdate of a step
    virtual void onTimers(float /*dt*/) {}     // 5: after delayed calls and routines (tweens)
    virtual void onFrameEnd() {}               // 7: after destruction and scene loads
    virtual void onRender() {}                 // 8
    virtual void onSceneUnload() {}            // before a load destroys the scene's objects
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running app (the last one constructed and not yet destroyed).
    static Engine& current();
    static bool exists();

    // ---- objects -----------------------------------------------------------------
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // Destroys an object with its children, or one component, at the end of the frame
    // (or after `delay` seconds of game time).
    void destroy(GameObject* object, float delay = 0);
    void destroy(Component* component);
    // Marks a root object (with its children) to survive scene loads.
    void dontDestroyOnLoad(GameObject* object);
    // Copies a template into the scene at a world position.
    GameObject* instantiate(const Template& source, Vec3 position, Transform* parent = nullptr);
    GameObject* instantiate(const Template& source, Transform* parent = nullptr);

    // Objects created while a BuildScope is open awaken together when the outermost
    // scope closes, so references between them can be set first.
    class BuildScope {
      public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Engine& engine_;
    };

    // Bumped whenever objects or components are added or removed, or an object changes
    // parent: systems that cache lists of components rebuild them when it moves.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void structureChanged() { ++structureVersion_; }

    // Every live object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Object by unique name or by slash path from a root; nullptr when missing or ambiguous.
    GameObject* findObject(std::string_view nameOrPath) const;
    std::vector<Behaviour*> liveBehaviours() const;

    // ---- scenes --------------------------------------------------------------------
    void addScene(int buildIndex, std::shared_ptr<const SceneBlueprint> scene);
    // Loads the scene at the end of this frame (the last request wins).
    void loadScene(int buildIndex);
    // Loads at once; used for the first load at app start.
    void loadSceneNow(int buildIndex);
    int sceneLoads() const { return sceneLoads_; }
    int activeScene() const { return activeScene_; }

    // ---- the frame -------------------------------------------------------------------
    // Runs one frame that lasted `unscaledDelta` seconds.
    void frame(float unscaledDelta);
    Time& time() { return time_; }
    Random& random() { return random_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);

    // Services (physics world, prefs, platform) by type; not owned.
    template <class T>
    void provide(T* service) {
        const std::size_t slot = serviceSlot<T>();
        if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    // Asked for many times a frame: a plain index, no hashing.
    template <class T>
    T* service() const {
        const std::size_t slot = serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

    // ---- work that waits for a look ----------------------------------------------------
    // Set by a reader that calls settle() before it looks at the scene between frames (the
    // script driver, before each command); the renderer settles before it draws. Without such
    // a reader (code reading transforms straight after a frame) nothing waits.
    void setReadersSettle(bool settle) { readersSettle_ = settle; }
    bool readersSettle() const { return readersSettle_; }
    // `work` is settled by the next settle(), unless it withdraws first (it settled itself or
    // goes away).
    void settleLater(SettleLater& work) { unsettled_.push_back(&work); }
    void withdrawSettle(SettleLater& work);
    void settle();

    // ---- delayed calls and routines ---------------------------------------------------
    void invoke(Behaviour& target, const OperationInfo& operation, float delay);
    void cancelInvoke(const Behaviour& target, std::string_view operation);
    bool isInvoking(const Behaviour& target, std::string_view operation) const;
    // Runs `call` after `delay` seconds of game time, if `owner` still lives then.
    void schedule(Object* owner, float delay, std::function<void()> call);
    void startRoutine(Behaviour& owner, Routine routine);
    void stopRoutines(const Behaviour& owner);

  private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    struct Timer;
    struct RoutineEntry;

    void registerBehaviour(Behaviour& behaviour, std::uint8_t skippedPasses);
    void queueStart(Behaviour& behaviour);
    void runFixedSteps();
    void runStarts();
    template <class F>
    void forEachBehaviour(std::uint8_t skipBit, F&& call);
    void runTimers();
    void runRoutines();
    void destroyPending();
    void performLoad(int buildIndex);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // sorted by execution order, then creation
    std::vector<Behaviour*> added_;       // waiting to join behaviours_
    std::vector<Behaviour*> toStart_;
    // Those of behaviours_ that take part in Update, FixedUpdate and LateUpdate: a class
    // that does not override one is never in its list.
    std::array<std::vector<Behaviour*>, 3> passes_;
    bool passesStale_ = true;
    std::vector<GameObject*> building_;
    int buildDepth_ = 0;
    bool destroyQueued_ = false;
    // What destroy() marked since the last pass: objects (each of a subtree) and single
    // components, so that a pass looks at those alone rather than the whole scene.
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    std::uint64_t objectSerials_ = 0;
    std::uint64_t sequence_ = 0;
    std::uint64_t structureVersion_ = 0;

    std::vector<Timer> timers_;
    std::vector<RoutineEntry> routines_;

    std::unordered_map<int, std::shared_ptr<const SceneBlueprint>> scenes_;
    int pendingLoad_ = -1;
    int activeScene_ = -1;
    int sceneLoads_ = 0;

    std::vector<EngineSystem*> systems_;
    bool readersSettle_ = false;
    std::vector<SettleLater*> unsettled_;
    // Each service type gets a slot number for the whole process, the first time it is named.
    static std::size_t nextServiceSlot();
    template <class T>
    static std::size_t serviceSlot() {
        static const std::size_t slot = nextServiceSlot();
        return slot;
    }
    std::vector<void*> services_;  // by service slot
    Time time_;
    Random random_;
    MainThreadQueue mainThread_;
    Engine* previous_ = nullptr;
};

// Shorthands for the running engine.
inline Time& time() {
    return Engine::current().time();
}
inline Random& random() {
    return Engine::current().random();
}

}  // namespace rl
