/*
 * Awake publishes the new instance, Start sets off the honk and the ticker, and the first collider
 * through the gate asks for a reload. Reloaded is static and outlives the reload, which stops the
 * scene from reloading again and again.
 */
#include "app/demo/DemoDirector.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"

namespace rl::demo {

void DemoDirector::Awake() {
    instance.reset(this);
    log::info("demo: scene load " + std::to_string(engine().sceneLoads()));
}

void DemoDirector::Start() {
    // The name must match an operation registered below.
    Invoke("Honk", honkDelay);
    StartCoroutine(Ticker());
}

void DemoDirector::OnTriggerEnter2D(Collider2D& other) {
    ++gatePasses;
    log::info("demo: " + other.gameObject().path() + " entered the gate");
    if (Reloaded) return;
    // Set when the reload is asked for, so another collider during reloadDelay queues no second
    // one.
    Reloaded = true;
    Invoke("Reload", reloadDelay);
}

void DemoDirector::Honk() {
    ++honks;
    log::info("demo: honk");
}

void DemoDirector::Reload() {
    log::info("demo: reloading scene " + std::to_string(buildIndex));
    engine().loadScene(buildIndex);
}

Routine DemoDirector::Ticker() {
    for (int i = 1; i <= tickCount; ++i) {
        // The wait comes first: the defaults tick about 0.5, 1.0 and 1.5 seconds after Start.
        co_await WaitSeconds{tickSeconds};
        ++ticks;
        log::info("demo: tick " + std::to_string(i));
    }
}

void registerDemoTypes(TypeRegistry& r) {
    r.add<DemoDirector, Behaviour>("DemoDirector")
        .classField("Reloaded", &DemoDirector::Reloaded)
        .instance("instance", &DemoDirector::instance)
        .field("honkDelay", &DemoDirector::honkDelay)
        .field("tickSeconds", &DemoDirector::tickSeconds)
        .field("tickCount", &DemoDirector::tickCount)
        .field("reloadDelay", &DemoDirector::reloadDelay)
        .field("buildIndex", &DemoDirector::buildIndex)
        .field("gatePasses", &DemoDirector::gatePasses)
        .field("honks", &DemoDirector::honks)
        .field("ticks", &DemoDirector::ticks)
        .operation("Honk", &DemoDirector::Honk)
        .operation("Reload", &DemoDirector::Reload);
}

}  // namespace rl::demo
