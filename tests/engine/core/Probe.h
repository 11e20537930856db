#pragma once
// A behaviour that writes every lifecycle call into a shared journal, for the core tests.
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace rl::test {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public Behaviour {
  public:
    std::string label = "probe";
    int hits = 0;
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDestroy() override { note("OnDestroy"); }
    void Hit() {
        ++hits;
        note("Hit");
    }
    void Add(int n) { hits += n; }

  private:
    void note(const char* what) { journal().push_back(label + "." + what); }
};

// Same journal, an earlier execution order.
class EarlyProbe : public Probe {};

// A quiet log with nothing recorded, the core classes and the probes registered, an empty
// journal: what every core test starts from.
void registerProbes();
inline void startCoreTest() {
    log::setEcho(false);
    log::reset();
    registerCoreTypes(registry());
    registerProbes();
    journal().clear();
}

inline void registerProbes() {
    registry()
        .add<Probe, Behaviour>("Probe")
        .field("label", &Probe::label)
        .field("hits", &Probe::hits)
        .operation("Hit", &Probe::Hit)
        .operation("Add", &Probe::Add);
    registry().add<EarlyProbe, Probe>("EarlyProbe").order(-100);
}

}  // namespace rl::test
