#pragma once
// A small scene on a real engine with a physics world: one frame of 0.02 s is one
// physics step. Helpers build bodies and floors in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace rl::test {

constexpr float kStep = 0.02f;

// Names the cases of a table by their `name` member.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& c) const {
        return c.param.name;
    }
};

// Writes every contact callback it gets as "<object>:<kind>:<other object>@<step>".
class ContactLog : public Behaviour {
  public:
    std::vector<std::string>* lines = nullptr;
    const PhysicsWorld* world = nullptr;

    void OnCollisionEnter2D(const Collision2D& c) override { add("begin", c); }
    void OnCollisionStay2D(const Collision2D& c) override { add("stay", c); }
    void OnCollisionExit2D(const Collision2D& c) override { add("end", c); }
    void OnTriggerEnter2D(Collider2D& other) override {
        write("trigger", other.gameObject().name());
    }
    std::vector<Collision2D> collisions;  // every collision callback's argument

  private:
    void add(const char* kind, const Collision2D& c) {
        collisions.push_back(c);
        write(kind, c.collider->gameObject().name());
    }
    void write(const char* kind, const std::string& other) {
        lines->push_back(gameObject().name() + ":" + kind + ":" + other + "@" +
                         std::to_string(world->stepCount()));
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() {
        log::setEcho(false);
        log::reset();
        registerPhysicsTypes(registry());
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) engine.frame(kStep);
    }

    // A dynamic box of `size` at `position`.
    Rigidbody2D* box(const std::string& name, Vec2 position, Vec2 size = {1, 1}) {
        GameObject* o = engine.createObject(name);
        o->transform().setPosition({position.x, position.y, 0});
        o->addComponent<BoxCollider2D>()->setSize(size);
        return o->addComponent<Rigidbody2D>();
    }

    // A static floor through `points` (an edge collider, no rigid body).
    EdgeCollider2D* floor(const std::string& name, std::vector<Vec2> points,
                          Transform* parent = nullptr) {
        GameObject* o = engine.createObject(name, parent);
        auto* edge = o->addComponent<EdgeCollider2D>();
        edge->setPoints(std::move(points));
        return edge;
    }

    ContactLog* listen(GameObject& object) {
        auto* l = object.addComponent<ContactLog>();
        l->lines = &lines;
        l->world = &world;
        return l;
    }

    // The lines written at one step.
    std::vector<std::string> at(std::int64_t step) const {
        std::vector<std::string> result;
        std::string suffix = "@" + std::to_string(step);
        for (const auto& line : lines)
            if (line.size() > suffix.size() &&
                line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
                result.push_back(line.substr(0, line.size() - suffix.size()));
        return result;
    }

    Engine engine;
    PhysicsWorld world{engine};
    std::vector<std::string> lines;
};

}  // namespace rl::test
