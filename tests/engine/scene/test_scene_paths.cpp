// Paths of points: a profile of heights, and the same profile written denser as whole rises.
#include <cstring>
#include <string>

#include "tests/engine/scene/BadSceneCase.h"
#include "tests/engine/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

// Every height from -4 to 4 in hundredths, up and down again, as the floor's profiles are
// written: each height's decimal ("-0.07") beside the rises that reach it.
struct Profile {
    // Both hold comma-separated lists with the same number of entries, ready to be put between the
    // brackets of a JSON array.
    std::string heights, rises;
};
// Returns 916 entries: 801 on the way up in steps of one hundredth and 115 on the way down in
// steps of seven. The way down starts at 400 again, so the peak is written twice with a rise of 0
// between, and it ends at -398, since 400 - 114 * 7 = -398.
Profile hundredthsProfile() {
    Profile p;
    // The height reached so far, in hundredths. It starts at 0, so the first rise is the whole way
    // to -400.
    int at = 0;
    auto add = [&](int k) {
        char text[16];
        // The sign is printed apart because the integer division drops it: -7 / 100 is 0, and
        // without the "-" the height would read "0.07".
        std::snprintf(text, sizeof text, "%s%d.%02d", k < 0 ? "-" : "", std::abs(k) / 100,
                      std::abs(k) % 100);
        p.heights += (p.heights.empty() ? "" : ", ") + std::string(text);
        p.rises += (p.rises.empty() ? "" : ", ") + std::to_string(k - at);
        at = k;
    };
    for (int k = -400; k <= 400; ++k) add(k);
    // Steps of seven give rises other than 1, and negative ones.
    for (int k = 400; k >= -400; k -= 7) add(k);
    return p;
}

class PathTest : public SceneTest {
  protected:
    // The points of the Probe on `object` once the scene `text` is loaded.
    std::vector<Vec2> pointsOf(const std::string& text, const char* object) {
        // The points are returned by value, so the result of one call stays valid when the next
        // call loads a scene into the same engine. An object that is not found gives an empty
        // list; one that is found must have a Probe.
        load(engine_, text);
        GameObject* o = engine_.findObject(object);
        return o ? o->getComponent<Probe>()->points : std::vector<Vec2>{};
    }
    Engine engine_;
};

TEST_F(PathTest, RisesGiveTheSamePointsAsTheHeightsWrittenOut) {
    const Profile p = hundredthsProfile();
    const std::string text =
        R"({"assets": {
          "Written": {"kind": "path", "step": 2.5003654970760234, "start": [3, 0.12], "heights": [)" +
        p.heights + R"(]},
          "Risen": {"kind": "path", "step": 2.5003654970760234, "start": [3, 0.12], "per": 100,
                    "rises": [)" +
        p.rises + R"(]}},
        "objects": [{"name": "A", "components": [{"type": "Probe", "points": "Written"}]},
                    {"name": "B", "components": [{"type": "Probe", "points": "Risen"}]}]})";
    const std::vector<Vec2> written = pointsOf(text, "A");
    const std::vector<Vec2> risen = pointsOf(text, "B");
    // The counts are asserted before the loop, which indexes both lists.
    ASSERT_EQ(written.size(), 801u + 115u);
    ASSERT_EQ(risen.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        // Bit for bit: the floor's colliders are built from these.
        EXPECT_EQ(std::memcmp(&written[i], &risen[i], sizeof(Vec2)), 0)
            << written[i].y << " " << risen[i].y;
    }
    // The first rise is -400 and "per" is 100, so the first point lies 4 below the start height of
    // 0.12. The second point is one step to the right of the start's x of 3.
    EXPECT_FLOAT_EQ(risen[0].y, 0.12f - 4);
    EXPECT_FLOAT_EQ(risen[1].x, 3 + 2.5003654970760234f);
}

TEST_F(PathTest, RisesStepByOneWithoutPer) {
    const std::vector<Vec2> points = pointsOf(R"({"assets": {
        "Steps": {"kind": "path", "step": 1, "rises": [2, -1, 3]}},
        "objects": [{"name": "A", "components": [{"type": "Probe", "points": "Steps"}]}]})",
                                              "A");
    // Each height is the running sum of the rises: 2, then 2 - 1 = 1, then 1 + 3 = 4. Without a
    // "start" the profile begins from (0, 0).
    EXPECT_EQ(points, (std::vector<Vec2>{{0, 2}, {1, 1}, {2, 4}}));
}

// Puts the keys under test on the third line of the text, which is the line each row of the table
// expects. The argument must be a string literal, as it is joined to its neighbours by the
// compiler.
#define PATH_AT(line3) \
    "{\"assets\": {\n \"Hill\": {\"kind\": \"path\", \"step\": 1,\n  " line3 "}}}"

const BadCase kBadPaths[] = {
    {"rises and heights", PATH_AT("\"heights\": [0, 1], \"rises\": [0, 1]"), 3, "rises",
     "asset 'Hill': 'rises' and 'heights' are one profile; give one"},
    {"a rise not whole", PATH_AT("\"rises\": [0, 1.5]"), 3, "rises",
     "asset 'Hill': 'rises' wants a list of whole numbers"},
    {"one rise", PATH_AT("\"rises\": [4]"), 3, "rises",
     "asset 'Hill': 'rises' wants a list of two or more whole numbers"},
    {"per not whole", PATH_AT("\"rises\": [0, 1], \"per\": 0.5"), 3, "per",
     "asset 'Hill': 'per' wants a whole number 1..1000000"},
    {"per without rises", PATH_AT("\"heights\": [0, 1], \"per\": 100"), 3, "per",
     "asset 'Hill': 'per' goes with \"rises\""},
    {"rises past the sane range", PATH_AT("\"rises\": [0, 1000001]"), 3, "rises",
     "asset 'Hill': 'rises' wants heights that are each a number from -1000000 to 1000000"},
    {"a rise past any height", PATH_AT("\"rises\": [0, 9007199254740993]"), 3, "rises",
     "asset 'Hill': 'rises' wants heights that are each a number from -1000000 to 1000000"},
    {"a rise past the signed range", PATH_AT("\"rises\": [0, 18446744073709551615]"), 3, "rises",
     "asset 'Hill': 'rises' wants heights that are each a number from -1000000 to 1000000"},
};

// Joins the scene helpers to a parameter, so each row of the table runs as a test of its own.
class BadPathTest : public SceneTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPathTest, NamesFileLineKeyAndWhatWasWanted) {
    expectReported(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, BadPathTest, ::testing::ValuesIn(kBadPaths), caseName);

}  // namespace
}  // namespace scenetest
