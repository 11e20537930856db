/*
 * Answers expressions about the engine's own state from one static table, where an entry pairs the
 * written text with a reader and, for some calls, a check of the argument. Most readers first test
 * that the part of World they need is there and return false with a message if it is not;
 * otherwise they fill the output value and return true. Two checks prepare what their readers rely
 * on: one stores the resolved class in the expression, the other refuses names the reader could
 * not look up. Such a check must have passed before its entry is read. The log readers use nothing
 * from World.
 */
#include "engine/driver/StateForms.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/driver/Evaluate.h"
#include "engine/driver/Expr.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PrefStore.h"

namespace rl::driver {

namespace {

using Shape = StateForm::Shape;

// The message begins with the expression's own text, so a script with several readings shows which
// one failed: "audio.plays: audio (there is no sound system) is not available in this build".
std::string notAvailable(const Expr& expr, const char* what) {
    return expr.text + ": " + what + " is not available in this build";
}

// Takes no expression, unlike the three guards below, so its message is the same for every reading
// that needs the engine. As in the others, error is written only on failure.
bool engineThere(const World& world, std::string& error) {
    if (world.engine) return true;
    error = "the engine is not running";
    return false;
}

bool platformThere(const Expr& expr, const World& world, std::string& error) {
    if (world.platform) return true;
    error = notAvailable(expr, "the headless platform");
    return false;
}

bool prefsThere(const Expr& expr, const World& world, std::string& error) {
    if (world.prefs) return true;
    error = notAvailable(expr, "the saved data");
    return false;
}

bool audioThere(const Expr& expr, const World& world, std::string& error) {
    if (world.audio) return true;
    error = notAvailable(expr, "audio (there is no sound system)");
    return false;
}

// The clocks sum float frame times in double; rounded to microseconds first, 45 frames
// of 1/60 s read 0.75 rather than 0.75000006.
float seconds(double t) {
    // The scaling and rounding happen in double and only the finished result is narrowed:
    // 0.75000006 becomes 750000, then 0.75, and the cast to float keeps that exactly.
    return static_cast<float>(std::round(t * 1e6) / 1e6);
}

// Reads one value of the engine's clock.
template <class Reading>
bool timeValue(const World& world, Value& out, std::string& error, Reading reading) {
    // The guard has to come first, since the clock is reached by dereferencing world.engine. On
    // failure out keeps its old value.
    if (!engineThere(world, error)) return false;
    out = reading(world.engine->time());
    return true;
}

// Reads one value of the headless platform.
template <class Reading>
bool platformValue(const Expr& expr, const World& world, Value& out, std::string& error,
                   Reading reading) {
    // reading receives the platform as a reference, so the null test must be done before it is
    // called.
    if (!platformThere(expr, world, error)) return false;
    out = reading(*world.platform);
    return true;
}

// audio.last and its parts: [clip, volume, pitch], or one of them.
bool lastPlay(const Expr& expr, const World& world, Value& out, std::string& error) {
    if (!audioThere(expr, world, error)) return false;
    // Kept in a local because parts points into it; indexing a temporary's list would read freed
    // memory.
    Value last = world.audio->last();
    auto* parts = last.as<ValueList>();
    const std::string& a = expr.argument;
    // The index follows the order that AudioProbe::last() gives, [clip, volume, pitch], so the two
    // have to change together. "volume" picks part 1; any text other than the three names gives
    // -1, which selects the whole value.
    int part = a == "clip" ? 0 : a == "volume" ? 1 : a == "pitch" ? 2 : -1;
    // Before the first play, the last play and each of its parts read null.
    out = part < 0 || !parts ? last : (*parts)[part];
    return true;
}

// Designated initialisers must keep the member order of StateForm: text, shape, read, shown,
// argument, check. The readers capture nothing, because read and check are plain function
// pointers. Call texts end in "(" and key texts in ".", as the argument follows directly. Some
// fixed texts begin others, such as audio.last and audio.last.clip, so matching by prefix alone
// would be ambiguous for them.
const StateForm kForms[] = {
    {.text = "pref.int.",
     .shape = Shape::Key,
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             if (!prefsThere(e, w, error)) return false;
             // The key goes to the store as it is, and this entry has no check, so a misspelt key
             // is not reported here.
             out = Value(w.prefs->getInt(e.argument));
             return true;
         },
     .shown = "pref.int.KEY"},
    {.text = "pref.float.",
     .shape = Shape::Key,
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             if (!prefsThere(e, w, error)) return false;
             out = Value(w.prefs->getFloat(e.argument));
             return true;
         },
     .shown = "pref.float.KEY"},
    {.text = "count(",
     .shape = Shape::Call,
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             if (!engineThere(w, error)) return false;
             // e.type is not looked up here: the check of this entry filled it in, and the
             // dereference is valid only after that check succeeded.
             out = Value(liveCount(*w.engine, *e.type));
             return true;
         },
     .shown = "count(Class)",
     .check =
         [](Expr& e, std::string& error) {
             // Resolving the class here lets an unknown name fail before any reading, and keeps
             // the result in the expression so that repeated readings need no search by name.
             e.type = registry().find(e.argument);
             if (!e.type) error = "unknown class '" + e.argument + "'";
             return e.type != nullptr;
         }},
    {.text = "time.scale",
     .read =
         [](const Expr&, const World& w, Value& out, std::string& error) {
             return timeValue(w, out, error, [](const Time& t) { return Value(t.timeScale()); });
         }},
    {.text = "time.fixedDelta",
     .read =
         [](const Expr&, const World& w, Value& out, std::string& error) {
             return timeValue(w, out, error,
                              [](const Time& t) { return Value(t.fixedDeltaTime()); });
         }},
    {.text = "time.game",
     .read =
         [](const Expr&, const World& w, Value& out, std::string& error) {
             // Passes through seconds() because this clock is a running sum; the time scale and
             // the fixed step above are handed on unrounded.
             return timeValue(w, out, error,
                              [](const Time& t) { return Value(seconds(t.time())); });
         }},
    {.text = "time.unscaled",
     .read =
         [](const Expr&, const World& w, Value& out, std::string& error) {
             return timeValue(w, out, error,
                              [](const Time& t) { return Value(seconds(t.unscaledTime())); });
         }},
    {.text = "time.frame",
     .read =
         [](const Expr&, const World& w, Value& out, std::string& error) {
             return timeValue(w, out, error, [](const Time& t) {
                 // The cast gives the value the one integer type that toJson prints. A frame count
                 // beyond the range of int would not fit.
                 return Value(static_cast<int>(t.frameCount()));
             });
         }},
    {.text = "scene.loads",
     .read =
         [](const Expr&, const World& w, Value& out, std::string& error) {
             if (!engineThere(w, error)) return false;
             out = Value(w.engine->sceneLoads());
             return true;
         }},
    {.text = "log.count(",
     .shape = Shape::Call,
     .read =
         [](const Expr& e, const World&, Value& out, std::string&) {
             // Cannot fail and ignores World, so this reading works even when no engine is
             // running. The other two log forms behave the same way.
             out = Value(static_cast<int>(log::count(e.argument)));
             return true;
         },
     .shown = "log.count(\"TEXT\")"},
    {.text = "errorlog.count(",
     .shape = Shape::Call,
     .read =
         [](const Expr& e, const World&, Value& out, std::string&) {
             out = Value(static_cast<int>(log::errorCount(e.argument)));
             return true;
         },
     .shown = "errorlog.count(\"TEXT\")"},
    {.text = "log.last",
     .read =
         [](const Expr&, const World&, Value& out, std::string&) {
             out = Value(log::last());
             return true;
         }},
    {.text = "audio.plays",
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             if (!audioThere(e, w, error)) return false;
             out = Value(w.audio->plays());
             return true;
         }},
    {.text = "audio.count(",
     .shape = Shape::Call,
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             if (!audioThere(e, w, error)) return false;
             // Uses the overload that takes a clip name, while audio.plays takes the total. The
             // name is not compared with the known clips, so a misspelt one raises no error here.
             out = Value(w.audio->plays(e.argument));
             return true;
         },
     .shown = "audio.count(\"CLIP\")"},
    {.text = "audio.last", .read = lastPlay},
    {.text = "audio.last.clip", .read = lastPlay, .argument = "clip"},
    {.text = "audio.last.volume", .read = lastPlay, .argument = "volume"},
    {.text = "audio.last.pitch", .read = lastPlay, .argument = "pitch"},
    {.text = "haptics.count(",
     .shape = Shape::Call,
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             return platformValue(e, w, out, error, [&](const HeadlessServices& p) {
                 // The lookup is dereferenced without a test because the check below has already
                 // refused names it does not know. Capturing e by reference is fine, as
                 // platformValue calls the lambda before it returns.
                 return Value(p.haptics->count(*hapticKindFromName(e.argument)));
             });
         },
     .shown = "haptics.count(\"KIND\")",
     .check =
         [](Expr& e, std::string& error) {
             // Only asks whether the name is known. The kind itself is not stored, so the reader
             // looks it up again each time, unlike count( with its class.
             if (hapticKindFromName(e.argument)) return true;
             error = "haptics.count wants \"light\", \"warning\" or \"failure\", got \"" +
                     e.argument + "\"";
             return false;
         }},
    {.text = "ads.banner",
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             return platformValue(e, w, out, error, [](const HeadlessServices& p) {
                 // Wrapped in std::string so that the Value holds the text type that toJson looks
                 // for.
                 return Value(std::string(bannerStateName(p.ads->banner())));
             });
         }},
    {.text = "ads.interstitial",
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             return platformValue(e, w, out, error, [](const HeadlessServices& p) {
                 return Value(std::string(fullScreenStateName(p.ads->interstitial())));
             });
         }},
    {.text = "ads.rewarded",
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             return platformValue(e, w, out, error, [](const HeadlessServices& p) {
                 return Value(std::string(fullScreenStateName(p.ads->rewarded())));
             });
         }},
    {.text = "consent.shown",
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             return platformValue(e, w, out, error, [](const HeadlessServices& p) {
                 return Value(p.consent->formsShown());
             });
         }},
    {.text = "url.last",
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             return platformValue(e, w, out, error, [](const HeadlessServices& p) {
                 return Value(p.urls->lastUrl());
             });
         }},
    {.text = "app.quit",
     .read =
         [](const Expr& e, const World& w, Value& out, std::string& error) {
             return platformValue(e, w, out, error, [](const HeadlessServices& p) {
                 return Value(p.app->quitRequested());
             });
         }},
};

}  // namespace

// The span views a static table, so it and pointers to its entries stay usable for the whole run.
std::span<const StateForm> stateForms() {
    return kForms;
}

}  // namespace rl::driver
