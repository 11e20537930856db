// The two car drives share their registration: every name a scene or a wired button uses
// must still reach each of them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Registry.h"
#include "game/GameTypes.h"

namespace game {
namespace {

struct Registered {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> operations;
};

TEST(DriveControllers, RegisterEveryFieldAndOperationByName) {
    registerGameTypes(rl::registry());
    const Registered cases[] = {
        {"WheelControllerNEW",
         {"WeelList", "speed", "CarForcePluse", "smock", "CarForce", "MyControll", "IsNormal",
          "isTractor", "Left", "Right", "jointMotor.motorSpeed", "jointMotor.maxMotorTorque"},
         {"LeftMove", "RightMove", "StopCar", "LeftMoveKeyBord", "RightMoveKeyBord",
          "StopCarKeyBord", "ForceManage", "ForceManagePluse", "CarForceSet", "smockPlay",
          "smockStop"}},
        {"CarController",
         {"speed", "CarForce", "CarForcePluse", "backWheel", "frontWheel", "jointMotor.motorSpeed",
          "jointMotor.maxMotorTorque", "Left", "Right", "MyControll", "isTractor", "smock"},
         {"LeftMove", "RightMove", "StopCar", "smockPlay", "smockStop"}},
    };
    for (const Registered& c : cases) {
        const rl::TypeInfo* type = rl::registry().find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_EQ(type->fields.size(), c.fields.size()) << c.type;
        EXPECT_EQ(type->operations.size(), c.operations.size()) << c.type;
        for (const char* name : c.fields)
            EXPECT_NE(type->field(name), nullptr) << c.type << '.' << name;
        for (const char* name : c.operations)
            EXPECT_NE(type->operation(name), nullptr) << c.type << '.' << name;
        // The motor settings are the code's own: a scene may read them, never set them.
        for (const char* name : {"jointMotor.motorSpeed", "jointMotor.maxMotorTorque"}) {
            const rl::FieldInfo* f = type->field(name);
            ASSERT_NE(f, nullptr) << name;
            EXPECT_FALSE(f->writable) << name;
        }
    }
}

}  // namespace
}  // namespace game
