#include "engine/physics/PhysicsTypes.h"

#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace rl {

namespace {

const char* bodyTypeName(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return "Dynamic";
        case BodyType::Kinematic:
            return "Kinematic";
        case BodyType::Static:
            return "Static";
    }
    return "Dynamic";
}

void setBodyTypeByName(Rigidbody2D& body, const std::string& name) {
    for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
        if (name == bodyTypeName(type)) return body.setBodyType(type);
    log::error("Rigidbody2D on " + body.gameObject().path() + ": no body type \"" + name +
               "\" (Dynamic, Kinematic or Static)");
}

void setFreeze(Rigidbody2D& body, RigidbodyConstraints flag, bool on) {
    int bits = static_cast<int>(body.constraints());
    bits = on ? (bits | static_cast<int>(flag)) : (bits & ~static_cast<int>(flag));
    body.setConstraints(static_cast<RigidbodyConstraints>(bits));
}

void registerRigidbody(TypeRegistry& r) {
    using B = Rigidbody2D;
    auto kinematic = [](B& b) { return b.isKinematic(); };
    auto setKinematic = [](B& b, const bool& v) { b.setKinematic(v); };
    r.add<B, Component>("Rigidbody2D")
        .property<std::string>(
            "bodyType", [](B& b) { return std::string(bodyTypeName(b.bodyType())); },
            setBodyTypeByName)
        .property<bool>("isKinematic", kinematic, setKinematic)
        .property<bool>("kinematic", kinematic, setKinematic)
        .property<float>(
            "mass", [](B& b) { return b.mass(); }, [](B& b, const float& v) { b.setMass(v); })
        .property<bool>(
            "useAutoMass", [](B& b) { return b.useAutoMass(); },
            [](B& b, const bool& v) { b.setUseAutoMass(v); })
        .property<float>(
            "gravityScale", [](B& b) { return b.gravityScale(); },
            [](B& b, const float& v) { b.setGravityScale(v); })
        .property<float>(
            "linearDrag", [](B& b) { return b.linearDrag(); },
            [](B& b, const float& v) { b.setLinearDrag(v); })
        .property<float>(
            "angularDrag", [](B& b) { return b.angularDrag(); },
            [](B& b, const float& v) { b.setAngularDrag(v); })
        .property<int>(
            "constraints", [](B& b) { return static_cast<int>(b.constraints()); },
            [](B& b, const int& v) {
                if (v < 0 || v > 7)
                    return log::error("Rigidbody2D on " + b.gameObject().path() +
                                      ": constraints are flags 0..7");
                b.setConstraints(static_cast<RigidbodyConstraints>(v));
            })
        .property<bool>(
            "freezePositionX",
            [](B& b) { return hasFlag(b.constraints(), RigidbodyConstraints::FreezePositionX); },
            [](B& b, const bool& v) { setFreeze(b, RigidbodyConstraints::FreezePositionX, v); })
        .property<bool>(
            "freezePositionY",
            [](B& b) { return hasFlag(b.constraints(), RigidbodyConstraints::FreezePositionY); },
            [](B& b, const bool& v) { setFreeze(b, RigidbodyConstraints::FreezePositionY, v); })
        .property<bool>(
            "freezeRotation",
            [](B& b) { return hasFlag(b.constraints(), RigidbodyConstraints::FreezeRotation); },
            [](B& b, const bool& v) { setFreeze(b, RigidbodyConstraints::FreezeRotation, v); })
        .property<Vec2>(
            "velocity", [](B& b) { return b.velocity(); },
            [](B& b, const Vec2& v) { b.setVelocity(v); })
        .property<float>(
            "angularVelocity", [](B& b) { return b.angularVelocity(); },
            [](B& b, const float& v) { b.setAngularVelocity(v); })
        .property<bool>(
            "simulated", [](B& b) { return b.simulated(); },
            [](B& b, const bool& v) { b.setSimulated(v); });
}

void registerColliders(TypeRegistry& r) {
    using C = Collider2D;
    auto trigger = [](C& c) { return c.isTrigger(); };
    auto setTrigger = [](C& c, const bool& v) { c.setTrigger(v); };
    r.add<C, Component>("Collider2D")
        .property<bool>("isTrigger", trigger, setTrigger)
        .property<bool>("trigger", trigger, setTrigger)
        .property<float>(
            "density", [](C& c) { return c.density(); },
            [](C& c, const float& v) { c.setDensity(v); })
        .property<float>(
            "friction", [](C& c) { return c.friction(); },
            [](C& c, const float& v) { c.setFriction(v); })
        .property<float>(
            "bounciness", [](C& c) { return c.bounciness(); },
            [](C& c, const float& v) { c.setBounciness(v); })
        .property<Vec2>(
            "offset", [](C& c) { return c.offset(); }, [](C& c, const Vec2& v) { c.setOffset(v); });

    r.add<BoxCollider2D, C>("BoxCollider2D")
        .property<Vec2>(
            "size", [](BoxCollider2D& c) { return c.size(); },
            [](BoxCollider2D& c, const Vec2& v) { c.setSize(v); });
    r.add<CircleCollider2D, C>("CircleCollider2D")
        .property<float>(
            "radius", [](CircleCollider2D& c) { return c.radius(); },
            [](CircleCollider2D& c, const float& v) { c.setRadius(v); });
    r.add<PolygonCollider2D, C>("PolygonCollider2D")
        .property<std::vector<Vec2>>(
            "points", [](PolygonCollider2D& c) { return c.points(); },
            [](PolygonCollider2D& c, const std::vector<Vec2>& v) { c.setPoints(v); });
    r.add<EdgeCollider2D, C>("EdgeCollider2D")
        .property<std::vector<Vec2>>(
            "points", [](EdgeCollider2D& c) { return c.points(); },
            [](EdgeCollider2D& c, const std::vector<Vec2>& v) { c.setPoints(v); })
        .property<bool>(
            "oneSided", [](EdgeCollider2D& c) { return c.oneSided(); },
            [](EdgeCollider2D& c, const bool& v) { c.setOneSided(v); });
}

void registerWheelJoint(TypeRegistry& r) {
    using J = WheelJoint2D;
    auto useMotor = [](J& j) { return j.useMotor(); };
    auto setUseMotor = [](J& j, const bool& v) { j.setUseMotor(v); };
    auto speed = [](J& j) { return j.motor().motorSpeed; };
    auto setSpeed = [](J& j, const float& v) { j.setMotorSpeed(v); };
    auto torque = [](J& j) { return j.motor().maxMotorTorque; };
    auto setTorque = [](J& j, const float& v) { j.setMaxMotorTorque(v); };
    r.add<J, Component>("WheelJoint2D")
        .property<Ref<Rigidbody2D>>(
            "connectedBody", [](J& j) { return Ref<Rigidbody2D>(j.connectedBody()); },
            [](J& j, const Ref<Rigidbody2D>& v) { j.setConnectedBody(v.get()); })
        .property<Vec2>(
            "anchor", [](J& j) { return j.anchor(); }, [](J& j, const Vec2& v) { j.setAnchor(v); })
        .property<Vec2>(
            "connectedAnchor", [](J& j) { return j.connectedAnchor(); },
            [](J& j, const Vec2& v) { j.setConnectedAnchor(v); })
        .property<bool>(
            "autoConfigureConnectedAnchor", [](J& j) { return j.autoConfigureConnectedAnchor(); },
            [](J& j, const bool& v) { j.setAutoConfigureConnectedAnchor(v); })
        .property<bool>(
            "enableCollision", [](J& j) { return j.enableCollision(); },
            [](J& j, const bool& v) { j.setEnableCollision(v); })
        .property<float>(
            "suspensionFrequency", [](J& j) { return j.suspensionFrequency(); },
            [](J& j, const float& v) { j.setSuspensionFrequency(v); })
        .property<float>(
            "suspensionDampingRatio", [](J& j) { return j.suspensionDampingRatio(); },
            [](J& j, const float& v) { j.setSuspensionDampingRatio(v); })
        .property<float>(
            "suspensionAngle", [](J& j) { return j.suspensionAngle(); },
            [](J& j, const float& v) { j.setSuspensionAngle(v); })
        .property<bool>("useMotor", useMotor, setUseMotor)
        .property<float>("motorSpeed", speed, setSpeed)
        .property<float>("maxMotorTorque", torque, setTorque)
        .property<bool>("motor.enabled", useMotor, setUseMotor)
        .property<float>("motor.speed", speed, setSpeed)
        .property<float>("motor.torque", torque, setTorque);
}

}  // namespace

void registerPhysicsTypes(TypeRegistry& registry) {
    registerCoreTypes(registry);  // our bases; registering twice adds nothing
    registerRigidbody(registry);
    registerColliders(registry);
    registerWheelJoint(registry);
}

}  // namespace rl
