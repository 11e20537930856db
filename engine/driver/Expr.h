#pragma once
// EXPR: how a script names a piece of state.
//
//   Class.field...            a class-wide field, or a field of the class's live instance
//   OBJECT/Class.field...     the first component of that class on OBJECT or below it
//   ....name  ...[i]          paths go on through references, lists, vectors (x, y, z),
//                             colours (r, g, b, a) and engine properties (child[i], ...)
//   count(Class)              live components of a class
//   pref.int.KEY  pref.float.KEY
//   time.scale time.fixedDelta time.game time.unscaled time.frame  scene.loads
//   log.count("TEXT")  errorlog.count("TEXT")  log.last
//   audio.plays  audio.count("CLIP")  audio.last ([clip, volume, pitch])
//   audio.last.clip  audio.last.volume  audio.last.pitch
//   haptics.count("light"|"warning"|"failure")
//   ads.banner  ads.interstitial  ads.rewarded  consent.shown  url.last  app.quit
//
// The engine's own forms are the table of StateForms.cpp.
//
// A name with dots, slashes or brackets is written in double quotes inside the path
// ("v1.2"/Transform.position).
#include <string>
#include <string_view>
#include <vector>

namespace rl {
struct TypeInfo;
}

namespace rl::driver {

enum class ExprKind {
    Path,        // Class.steps
    ObjectPath,  // OBJECT/Class.steps
    State,       // the engine's own state: `form`
};

struct StateForm;

struct PathStep {
    std::string name;  // a field or property name; empty for an index
    int index = -1;    // [i]
    bool isIndex() const { return name.empty(); }
};

struct Expr {
    ExprKind kind = ExprKind::Path;
    const StateForm* form = nullptr;  // State: its entry in stateForms()
    std::string text;                 // as written
    std::string object;               // ObjectPath: the object's name or slash path
    const TypeInfo* type = nullptr;   // Path, ObjectPath, Count: the class
    std::vector<PathStep> steps;      // Path, ObjectPath: what follows the class
    std::string argument;             // the pref key, the log text, the clip, the haptic kind
};

// Parses `text` against the registered classes (registry()); false with `error` on bad
// input (an unknown class is bad input).
bool parseExpr(std::string_view text, Expr& out, std::string& error);

}  // namespace rl::driver
