#pragma once
// Small behaviours for the driver tests: fields of every kind, a class-wide flag and a
// singleton field, operations with and without an argument.
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace rl::driver::test {

class Gauge : public Behaviour {
  public:
    static inline bool Flag = false;
    static inline Ref<Gauge> instance;
    int count = 3;
    float speed = 1.5f;
    std::string label = "gauge";
    Vec3 offset{1, 2, 3};
    Color tint{1, 0, 0, 1};
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> targets;
    std::vector<int> numbers{4, 5};
    void Bump() { ++count; }
    void Add(int n) { count += n; }
};

// No singleton field: the instance is the only live one.
class Dial : public Behaviour {
  public:
    float angle = 0;
    void Turn(float by) { angle += by; }
};

inline void registerGauges() {
    registerCoreTypes(registry());
    registry()
        .add<Gauge, Behaviour>("Gauge")
        .classField("Flag", &Gauge::Flag)
        .instance("instance", &Gauge::instance)
        .field("count", &Gauge::count)
        .field("speed", &Gauge::speed)
        .field("label", &Gauge::label)
        .field("offset", &Gauge::offset)
        .field("tint", &Gauge::tint)
        .field("target", &Gauge::target)
        .field("targets", &Gauge::targets)
        .field("numbers", &Gauge::numbers)
        .operation("Bump", &Gauge::Bump)
        .operation("Add", &Gauge::Add);
    registry()
        .add<Dial, Behaviour>("Dial")
        .field("angle", &Dial::angle)
        .operation("Turn", &Dial::Turn);
}

}  // namespace rl::driver::test
