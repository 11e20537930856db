// The EXPR grammar: what each form parses to, and the errors for malformed ones.
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"
#include "engine/driver/Expr.h"

namespace rl::driver {
namespace {

// Steps as one text: ".a.b[2]".
std::string stepsText(const Expr& e) {
    std::string out;
    for (const PathStep& s : e.steps)
        out += s.isIndex() ? "[" + std::to_string(s.index) + "]" : "." + s.name;
    return out;
}

struct Good {
    const char* text;
    ExprKind kind;
    const char* object;    // ObjectPath only
    const char* type;      // class name, "" when none
    const char* steps;     // as stepsText
    const char* argument;  // pref key, log text, ...
};

TEST(Expr, ParsesEveryForm) {
    registerCoreTypes(registry());
    const Good cases[] = {
        {"Transform.position", ExprKind::Path, "", "Transform", ".position", ""},
        {"Transform.position.x", ExprKind::Path, "", "Transform", ".position.x", ""},
        {"Behaviour.gameObject.child[2].name", ExprKind::Path, "", "Behaviour",
         ".gameObject.child[2].name", ""},
        {"Behaviour", ExprKind::Path, "", "Behaviour", "", ""},
        {"Player/Transform.rotation", ExprKind::ObjectPath, "Player", "Transform", ".rotation", ""},
        {"Canvas/Home Panel/Play/GameObject.active", ExprKind::ObjectPath, "Canvas/Home Panel/Play",
         "GameObject", ".active", ""},
        {"\"v1.2\"/Transform.position", ExprKind::ObjectPath, "v1.2", "Transform", ".position", ""},
        {"Behaviour.list[0][1].\"odd.name\"", ExprKind::Path, "", "Behaviour",
         ".list[0][1].odd.name", ""},
        {"count(Behaviour)", ExprKind::Count, "", "Behaviour", "", "Behaviour"},
        {"pref.int.coin", ExprKind::PrefInt, "", "", "", "coin"},
        {"pref.float.Vibrate", ExprKind::PrefFloat, "", "", "", "Vibrate"},
        {"pref.int.CAR.3", ExprKind::PrefInt, "", "", "", "CAR.3"},
        {"time.scale", ExprKind::TimeScale, "", "", "", ""},
        {"time.fixedDelta", ExprKind::TimeFixedDelta, "", "", "", ""},
        {"time.game", ExprKind::TimeGame, "", "", "", ""},
        {"time.unscaled", ExprKind::TimeUnscaled, "", "", "", ""},
        {"time.frame", ExprKind::TimeFrame, "", "", "", ""},
        {"scene.loads", ExprKind::SceneLoads, "", "", "", ""},
        {"log.count(\"--- Interner Available\")", ExprKind::LogCount, "", "", "",
         "--- Interner Available"},
        {"errorlog.count(\"a \\\"b\\\"\")", ExprKind::ErrorLogCount, "", "", "", "a \"b\""},
        {"log.last", ExprKind::LogLast, "", "", "", ""},
        {"audio.plays", ExprKind::AudioPlays, "", "", "", ""},
        {"audio.count(\"coin\")", ExprKind::AudioCount, "", "", "", "coin"},
        {"audio.last", ExprKind::AudioLast, "", "", "", ""},
        {"audio.last.pitch", ExprKind::AudioLast, "", "", "", "pitch"},
        {"haptics.count(\"warning\")", ExprKind::HapticsCount, "", "", "", "warning"},
        {"haptics.count(light)", ExprKind::HapticsCount, "", "", "", "light"},
        {"ads.banner", ExprKind::AdsBanner, "", "", "", ""},
        {"ads.interstitial", ExprKind::AdsInterstitial, "", "", "", ""},
        {"ads.rewarded", ExprKind::AdsRewarded, "", "", "", ""},
        {"consent.shown", ExprKind::ConsentShown, "", "", "", ""},
        {"url.last", ExprKind::UrlLast, "", "", "", ""},
        {"app.quit", ExprKind::AppQuit, "", "", "", ""},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.text);
        Expr e;
        std::string error;
        ASSERT_TRUE(parseExpr(c.text, e, error)) << error;
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.object, c.object);
        EXPECT_EQ(e.type ? e.type->name : std::string(), c.type);
        EXPECT_EQ(stepsText(e), c.steps);
        EXPECT_EQ(e.argument, c.argument);
    }
}

TEST(Expr, RejectsMalformedOnes) {
    registerCoreTypes(registry());
    const std::pair<const char*, const char*> cases[] = {
        {"", "missing"},
        {"NoSuchClass.field", "unknown class 'NoSuchClass'"},
        {"Car/NoSuchClass.field", "unknown class 'NoSuchClass'"},
        {"count(NoSuchClass)", "unknown class 'NoSuchClass'"},
        {"count(Transform", "closing ')'"},
        {"Transform.", "name is missing"},
        {"Transform.position[x]", "index"},
        {"Transform.list[-1]", "index"},
        {"Transform.list[0", "']' is missing"},
        {"Transform[0]", "index cannot follow a class"},
        {"Car//Transform.position", "empty name"},
        {"\"Car/Transform.position", "unclosed double quote"},
        {"time.speed", "unknown expression 'time.speed'"},
        {"pref.bool.x", "unknown expression"},
        {"pref.int.", "wants a key"},
        {"haptics.count(\"buzz\")", "light"},
        {"log.count()", "argument is missing"},
        {"ads", "unknown expression"},
    };
    for (auto [text, message] : cases) {
        SCOPED_TRACE(text);
        Expr e;
        std::string error;
        EXPECT_FALSE(parseExpr(text, e, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rl::driver
