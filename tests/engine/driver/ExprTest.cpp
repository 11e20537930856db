// The EXPR grammar: what each form parses to, and the errors for malformed ones.
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"
#include "engine/driver/Expr.h"
#include "engine/driver/StateForms.h"

namespace rl::driver {
namespace {

// Steps as one text: ".a.b[2]".
std::string stepsText(const Expr& e) {
    std::string out;
    // The two kinds of step are told apart by isIndex(), not by the name. Quotes are not put back,
    // so a single step named "odd.name" gives the same text as the two steps "odd" and "name".
    for (const PathStep& s : e.steps)
        out += s.isIndex() ? "[" + std::to_string(s.index) + "]" : "." + s.name;
    return out;
}

// A path's shape, or the engine form's entry.
std::string formOf(const Expr& e) {
    if (e.kind == ExprKind::Path) return "Class.path";
    if (e.kind == ExprKind::ObjectPath) return "OBJECT/Class.path";
    // Any kind other than the two paths gets here, and form is read without a null check, so the
    // parser has to have set it for them. Its text is the opening of the form, such as
    // "log.count(", without the argument.
    return e.form->text;
}

// Rows are filled by position and every member is a const char*, so reordering the members would
// shift the expectations without a compile error.
struct Good {
    const char* text;
    const char* form;      // as formOf
    const char* object;    // ObjectPath only
    // This is the class the expression names, taken from e.type. For "count(Behaviour)" the same
    // word is expected both here and in argument.
    const char* type;      // class name, "" when none
    const char* steps;     // as stepsText
    const char* argument;  // pref key, log text, ...
};

TEST(Expr, ParsesEveryForm) {
    // Class names are looked up while parsing, so the core types have to be registered before the
    // first parseExpr call. Each test does this itself and so can run alone.
    registerCoreTypes(registry());
    const Good cases[] = {
        {"Transform.position", "Class.path", "", "Transform", ".position", ""},
        {"Transform.position.x", "Class.path", "", "Transform", ".position.x", ""},
        {"Behaviour.gameObject.child[2].name", "Class.path", "", "Behaviour",
         ".gameObject.child[2].name", ""},
        {"Behaviour", "Class.path", "", "Behaviour", "", ""},
        {"Player/Transform.rotation", "OBJECT/Class.path", "Player", "Transform", ".rotation", ""},
        {"Canvas/Home Panel/Play/GameObject.active", "OBJECT/Class.path", "Canvas/Home Panel/Play",
         "GameObject", ".active", ""},
        {"\"v1.2\"/Transform.position", "OBJECT/Class.path", "v1.2", "Transform", ".position", ""},
        {"Behaviour.list[0][1].\"odd.name\"", "Class.path", "", "Behaviour", ".list[0][1].odd.name",
         ""},
        {"count(Behaviour)", "count(", "", "Behaviour", "", "Behaviour"},
        {"pref.int.coin", "pref.int.", "", "", "", "coin"},
        {"pref.float.Vibrate", "pref.float.", "", "", "", "Vibrate"},
        {"pref.int.CAR.3", "pref.int.", "", "", "", "CAR.3"},
        {"time.scale", "time.scale", "", "", "", ""},
        {"time.fixedDelta", "time.fixedDelta", "", "", "", ""},
        {"time.game", "time.game", "", "", "", ""},
        {"time.unscaled", "time.unscaled", "", "", "", ""},
        {"time.frame", "time.frame", "", "", "", ""},
        {"scene.loads", "scene.loads", "", "", "", ""},
        {"log.count(\"--- Interner Available\")", "log.count(", "", "", "",
         "--- Interner Available"},
        {"errorlog.count(\"a \\\"b\\\"\")", "errorlog.count(", "", "", "", "a \"b\""},
        {"log.last", "log.last", "", "", "", ""},
        {"audio.plays", "audio.plays", "", "", "", ""},
        {"audio.count(\"coin\")", "audio.count(", "", "", "", "coin"},
        {"audio.last", "audio.last", "", "", "", ""},
        {"audio.last.pitch", "audio.last.pitch", "", "", "", "pitch"},
        {"haptics.count(\"warning\")", "haptics.count(", "", "", "", "warning"},
        {"haptics.count(light)", "haptics.count(", "", "", "", "light"},
        {"ads.banner", "ads.banner", "", "", "", ""},
        {"ads.interstitial", "ads.interstitial", "", "", "", ""},
        {"ads.rewarded", "ads.rewarded", "", "", "", ""},
        {"consent.shown", "consent.shown", "", "", "", ""},
        {"url.last", "url.last", "", "", "", ""},
        {"app.quit", "app.quit", "", "", "", ""},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.text);
        // A new Expr for each row keeps the steps or type of an earlier row from showing up in the
        // next one.
        Expr e;
        std::string error;
        // A row that fails to parse ends the test here, since formOf would then read a form that
        // may not be set. The checks below are EXPECTs, so one row can report several wrong parts.
        ASSERT_TRUE(parseExpr(c.text, e, error)) << error;
        EXPECT_EQ(formOf(e), c.form);
        // The text stays exactly as written, quotes and escapes included, while the parts are
        // unquoted: for "\"v1.2\"/Transform.position" the text keeps its quotes and object is
        // plain v1.2. The quotes also keep the dot in v1.2 from splitting the name.
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.object, c.object);
        // Forms without a class, such as "time.scale", leave type null, which is compared as the
        // empty string.
        EXPECT_EQ(e.type ? e.type->name : std::string(), c.type);
        EXPECT_EQ(stepsText(e), c.steps);
        // Escapes are resolved in the argument, so "a \"b\"" in the source arrives as a "b". A dot
        // does not end a pref key: "pref.int.CAR.3" gives CAR.3.
        EXPECT_EQ(e.argument, c.argument);
    }
}

TEST(Expr, RejectsMalformedOnes) {
    registerCoreTypes(registry());
    // The second text is only a fragment of the expected message, so the wording around it may
    // change freely. Some fragments are shared, as "index" is by a non-numeric and a negative
    // index.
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
        // A wrongly accepted row does not end the loop, so the remaining rows are still tried.
        EXPECT_FALSE(parseExpr(text, e, error));
        // A refusal that leaves error empty fails here too, because none of the fragments is
        // empty.
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rl::driver
