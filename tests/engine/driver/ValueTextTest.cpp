// How values print: JSON text, identical on every run.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/driver/ValueText.h"

namespace rl::driver {
namespace {

// Inheriting the constructors lets the test make an asset from a name alone, with no file or
// loader behind it.
class NamedAsset : public Asset {
  public:
    using Asset::Asset;
};

TEST(ValueText, PrintsEveryKind) {
    Engine engine;
    GameObject* car = engine.createObject("Car");
    // The parent makes the expected path Car/Wheel. The table uses it for both the object and its
    // transform, since a component prints as the path of its object.
    GameObject* wheel = engine.createObject("Wheel", &car->transform());
    NamedAsset sprite("CarBody");

    // NaN and infinity have no JSON number form and so are expected as quoted strings. Negative
    // zero loses its sign, and null references of either kind print like an empty Value.
    const std::pair<Value, const char*> cases[] = {
        {Value(), "null"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(42), "42"},
        {Value(-7), "-7"},
        {Value(0.1f), "0.1"},
        {Value(1.0f), "1"},
        {Value(-0.0f), "0"},
        {Value(1e-7f), "1e-07"},
        {Value(3.4028235e38f), "3.4028235e+38"},
        {Value(std::numeric_limits<float>::quiet_NaN()), "\"nan\""},
        {Value(-std::numeric_limits<float>::infinity()), "\"-inf\""},
        {Value("plain"), "\"plain\""},
        {Value("say \"hi\"\\\n"), "\"say \\\"hi\\\"\\\\\\n\""},
        {Value(std::string("\x01")), "\"\\u0001\""},
        {Value(Vec2{1.5f, -2}), "[1.5,-2]"},
        {Value(Vec3{0, 0.25f, 10}), "[0,0.25,10]"},
        {Value(Color{1, 0.5f, 0, 1}), "[1,0.5,0,1]"},
        {Value(static_cast<Object*>(wheel)), "\"Car/Wheel\""},
        {Value(static_cast<Object*>(&wheel->transform())), "\"Car/Wheel\""},
        {Value(static_cast<Object*>(nullptr)), "null"},
        {Value(static_cast<const Asset*>(&sprite)), "\"CarBody\""},
        {Value(static_cast<const Asset*>(nullptr)), "null"},
        {Value(ValueList{Value(1), Value("a"), Value(static_cast<Object*>(car)), Value()}),
         "[1,\"a\",\"Car\",null]"},
        {Value(ValueList{}), "[]"},
    };
    // There is no trace per row, but a failure prints both texts, which is enough to find the row.
    for (const auto& [value, text] : cases) EXPECT_EQ(toJson(value), text);
}

TEST(ValueText, TimeStampsKeepSixDecimals) {
    EXPECT_EQ(formatSeconds(0), "0");
    EXPECT_EQ(formatSeconds(1.0), "1");
    // 1/60 is 0.0166666..., which rounds up at the sixth decimal to 0.016667.
    EXPECT_EQ(formatSeconds(1.0 / 60), "0.016667");
    // The excess is far below the sixth decimal, so the value rounds to 2.000000 and then loses
    // its trailing zeros and the point.
    EXPECT_EQ(formatSeconds(2.0000000001), "2");
    EXPECT_EQ(formatSeconds(12.5), "12.5");
}

}  // namespace
}  // namespace rl::driver
