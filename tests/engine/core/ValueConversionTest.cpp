/*
 * Checks the conversion of JSON values into typed engine values, and of floats into int fields.
 * Each case parses a written value, converts it to a requested kind and compares both the verdict
 * and the numbers produced. Failures come in two sorts: the wrong kind of value, and a number of
 * the right kind that is too large to accept. In the table of kinds, a failed conversion must also
 * leave its output alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ValueConversion.h"

namespace rl::test {
namespace {

// The numbers a converted value holds, in order (a boolean as 0 or 1).
std::vector<double> partsOf(const Value& v) {
    // Each as<T>() gives null unless the value holds that type, and a type not listed yields an
    // empty list, which no successful case expects. An int 3 and a float 3 both give {3}, so this
    // compares amounts and not types.
    if (auto* b = v.as<bool>()) return {*b ? 1.0 : 0.0};
    if (auto* i = v.as<int>()) return {static_cast<double>(*i)};
    if (auto* f = v.as<float>()) return {*f};
    if (auto* p = v.as<Vec2>()) return {p->x, p->y};
    if (auto* p = v.as<Vec3>()) return {p->x, p->y, p->z};
    if (auto* c = v.as<Color>()) return {c->r, c->g, c->b, c->a};
    return {};
}

TEST(ValueConversion, ReadsEachPlainKindByOneRule) {
    struct Case {
        Kind kind;
        const char* written;
        Conversion want;
        std::vector<double> parts;  // when converted
    };
    // Short lists are completed where a default makes sense: [1, 2] as a Vec3 gets z 0, and [0, 1,
    // 0] as a colour gets alpha 1. An integer that does not fit, such as 2147483648, is WrongKind,
    // while a float of 1e7 is OutOfRange. Colours have both: a channel of 2 is WrongKind but 1e30
    // is OutOfRange.
    const Case cases[] = {
        {Kind::Bool, "true", Conversion::Ok, {1}},
        {Kind::Bool, "1", Conversion::WrongKind, {}},
        {Kind::Int, "7", Conversion::Ok, {7}},
        {Kind::Int, "3.0", Conversion::Ok, {3}},
        {Kind::Int, "-2147483648", Conversion::Ok, {-2147483648.0}},
        {Kind::Int, "2147483648", Conversion::WrongKind, {}},
        {Kind::Int, "1.5", Conversion::WrongKind, {}},
        {Kind::Int, "\"7\"", Conversion::WrongKind, {}},
        {Kind::Float, "2.5", Conversion::Ok, {2.5}},
        {Kind::Float, "-1000000", Conversion::Ok, {-1e6}},
        {Kind::Float, "1e7", Conversion::OutOfRange, {}},
        {Kind::Float, "true", Conversion::WrongKind, {}},
        {Kind::Vec2, "[1, 2]", Conversion::Ok, {1, 2}},
        {Kind::Vec2, "[1, 2, 3]", Conversion::WrongKind, {}},
        {Kind::Vec2, "[1, \"a\"]", Conversion::WrongKind, {}},
        {Kind::Vec2, "[0, 3e38]", Conversion::OutOfRange, {}},
        {Kind::Vec3, "[1, 2]", Conversion::Ok, {1, 2, 0}},
        {Kind::Vec3, "[1, 2, 3]", Conversion::Ok, {1, 2, 3}},
        {Kind::Vec3, "[1]", Conversion::WrongKind, {}},
        {Kind::Color, "[0, 1, 0]", Conversion::Ok, {0, 1, 0, 1}},
        {Kind::Color, "[0.5, 0.25, 1, 0]", Conversion::Ok, {0.5, 0.25, 1, 0}},
        // A channel outside 0..1 is no colour, in a scene file and a script alike.
        {Kind::Color, "[2, -1, 0, 1]", Conversion::WrongKind, {}},
        {Kind::Color, "[1, 1]", Conversion::WrongKind, {}},
        {Kind::Color, "[1e30, 0, 0]", Conversion::OutOfRange, {}},
        {Kind::ObjectRef, "\"Car\"", Conversion::WrongKind, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wantedText(c.kind) + " from " + c.written);
        // No kind in the table produces a string, so finding this text afterwards proves that the
        // failed conversion wrote nothing.
        Value out(std::string("untouched"));
        Conversion got = convertValue(c.kind, nlohmann::json::parse(c.written), out);
        EXPECT_EQ(got, c.want);
        if (c.want == Conversion::Ok)
            EXPECT_EQ(partsOf(out), c.parts);
        else
            EXPECT_EQ(*out.as<std::string>(), "untouched");
    }
}

TEST(ValueConversion, TextsAreTextsOnly) {
    Value out;
    ASSERT_EQ(convertValue(Kind::String, "two words", out), Conversion::Ok);
    EXPECT_EQ(*out.as<std::string>(), "two words");
    // A number is not turned into text here, unlike a script's set command, where writing 42 to a
    // text field stores "42".
    EXPECT_EQ(convertValue(Kind::String, 42, out), Conversion::WrongKind);
    EXPECT_EQ(convertValue(Kind::String, nullptr, out), Conversion::WrongKind);
}

// A field of int set from a float takes whole numbers an int holds, and no more: 2^31 is
// the float nearest INT_MAX, and one past it.
TEST(ValueConversion, IntFieldsTakeWholeFloatsInRange) {
    // Converting INT_MAX to float rounds it up to 2147483648, so a plain comparison with it would
    // let that value through. The lower end, -2147483648, is exact and fits.
    const std::pair<float, bool> cases[] = {
        {3.0f, true}, {-2147483648.0f, true}, {2147483648.0f, false}, {1.5f, false}};
    for (auto [f, fits] : cases) {
        int out = 0;
        EXPECT_EQ(Value(f).toInt(out), fits) << f;
        // The cast is made only for values that fit, since casting a float outside the range of
        // int is undefined behaviour.
        if (fits) {
            EXPECT_EQ(out, static_cast<int>(f));
        }
    }
}

}  // namespace
}  // namespace rl::test
