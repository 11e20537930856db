/*
 * Defines the script commands as one table, in which a row pairs a name and usage text with a
 * function that parses a line into a Command and one that runs that Command on the Driver.
 * findCommand picks the row whose name matches the most leading words. Parsing checks the form of
 * the line and stores texts, numbers, expressions and literals; running looks up what depends on
 * the live world, the platform services and the hooks. Both functions return false on failure, but
 * a failed expect is counted and still returns true. Some rows also carry a When mark tied to the
 * start command.
 */
#include "engine/driver/Commands.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Call.h"
#include "engine/core/Engine.h"
#include "engine/core/InputLimits.h"
#include "engine/core/Registry.h"
#include "engine/core/ValueConversion.h"
#include "engine/driver/Driver.h"
#include "engine/driver/Evaluate.h"
#include "engine/driver/LineParser.h"
#include "engine/driver/ValueText.h"
#include "engine/platform/ConsentService.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PrefStore.h"

namespace rl::driver {

namespace {

using When = CommandSpec::When;

// ---- the pieces several commands share ------------------------------------------------

// A text argument after `at` words, the last token of the line.
bool textAt(LineParser& line, Command& c, std::size_t at, const char* form) {
    // `at` counts from zero, so the line must have at + 1 words: `doc fail TEXT` has its text at 2
    // and needs three. An extra word is refused, not joined to the text, which is why texts with
    // spaces have to be quoted.
    if (!line.count(at + 1, form)) return false;
    c.text = line.tokens[at].text;
    return true;
}

// Shared by `call` and `set`: a path without steps names no member, so there is nothing to assign
// or invoke.
bool exprPath(const Expr& e) {
    return (e.kind == ExprKind::Path || e.kind == ExprKind::ObjectPath) && !e.steps.empty();
}

// Dereferences the platform pointer without a test, so call it after needPlatform has returned
// true, as the rows below do.
const HeadlessServices& platformOf(Driver& d) {
    return *d.world().platform;
}

// The actual value of a condition as it prints, and whether it holds.
std::string actualText(Driver& d, const Condition& condition, bool& holds) {
    Value actual;
    std::string error;
    holds = false;
    // A failed evaluation counts as a condition that does not hold, not as a failed command. So
    // `until` goes on running frames while its expression cannot be evaluated yet, and the error
    // text shows up as the last actual value if time runs out.
    if (!evaluate(condition.expr, d.world(), actual, error)) return "error: " + error;
    holds = compareValues(actual, condition.op, condition.value, error);
    std::string text = toJson(actual);
    // When the comparison itself complains, the message keeps the value and adds the reason in
    // brackets after it.
    if (!error.empty()) text += " (" + error + ")";
    return text;
}

// Tests the condition once before the first frame, so one that already holds costs no frames, and
// then again after each frame. The time limit becomes a frame count at the current fps: 2 s at 60
// fps allows 120 frames, and 0.25 s at 30 fps is 7.5, rounded to 8.
bool runUntil(Driver& d, const Command& command) {
    const Condition& c = *command.condition;
    long long limit = std::llround(command.number * d.fps());
    bool holds = false;
    std::string actual = actualText(d, c, holds);
    // Quitting ends the wait early, but the condition is still tested after the frame in which the
    // app quit, so a condition met in that last frame passes.
    for (long long k = 0; !holds && k < limit && !d.quit(); ++k) {
        d.frame();
        // The condition reads the scene as a command would: with what waited for a look settled.
        if (d.world().engine) d.world().engine->settle();
        actual = actualText(d, c, holds);
    }
    if (holds) return true;
    // `actual` holds the value from the last test, so the report shows how far the game got. The
    // false returned below sets this apart from expect, which returns true after a failure.
    d.report("UNTIL FAILED line " + std::to_string(command.line) + ": " + c.expr.text + " wanted " +
             c.opText + " " + c.valueText + " within " + formatSeconds(command.number) +
             " s, got " + actual + (d.quit() ? " (the app has quit)" : ""));
    return false;
}

// Tests once, without running a frame. The return value says that the command ran, not that the
// condition held: the failure is kept by countFailure and the report, and true comes back either
// way.
bool expect(Driver& d, const Command& command) {
    const Condition& c = *command.condition;
    bool holds = false;
    std::string actual = actualText(d, c, holds);
    if (holds) return true;
    d.countFailure();
    d.report("EXPECT FAILED line " + std::to_string(command.line) + ": " + c.expr.text +
             " wanted " + c.opText + " " + c.valueText + ", got " + actual);
    return true;
}

// Builds one JSON object per command: frame and time first, then each expression under its own
// text as the key. Without an engine both counters print as 0.
bool print(Driver& d, const Command& command) {
    const World& world = d.world();
    std::string line = "{\"frame\":";
    std::int64_t frameNumber = world.engine ? world.engine->time().frameCount() : 0;
    double gameTime = world.engine ? world.engine->time().time() : 0;
    line += std::to_string(frameNumber) + ",\"time\":" + formatSeconds(gameTime);
    for (const Expr& e : command.exprs) {
        Value v;
        std::string error;
        // The line is written after the loop, so an expression that fails leaves no half-written
        // JSON in the output.
        if (!evaluate(e, world, v, error)) return d.fail(command, "print " + error);
        line += "," + jsonString(e.text) + ":" + toJson(v);
    }
    d.output() << line << "}\n";
    // Flushed per line, so a program reading the output through a pipe sees each print without
    // waiting for the buffer to fill.
    d.output().flush();
    return true;
}

// Resolves the target and operation in the live world, checks the argument against the kind the
// operation declares, and then invokes. Every check comes before invoke, so a refused call has not
// run the operation.
bool call(Driver& d, const Command& c) {
    Object* target = nullptr;
    const OperationInfo* operation = nullptr;
    std::string error;
    if (!findOperation(c.exprs[0], d.world(), target, operation, error)) return d.fail(c, error);
    Call call;
    call.target.reset(target);
    call.operation = operation->name;
    // A surplus argument is an error, not ignored; the block below handles the opposite case, a
    // missing one.
    if (operation->argument == Kind::None && c.hasValue)
        return d.fail(c, "call " + c.exprs[0].text + " takes no argument");
    if (operation->argument != Kind::None) {
        if (!c.hasValue)
            return d.fail(c, "call " + c.exprs[0].text + " wants " +
                                 wantedText(operation->argument) + " argument");
        // The literal was parsed without knowing which kind is wanted. It is converted here, where
        // the operation is known, and the world is passed along for the conversion.
        if (!literalFor(c.value, FieldType{operation->argument}, d.world(), call.argument, error))
            return d.fail(c, "call " + c.exprs[0].text + ": the argument " + error);
    }
    call.invoke();
    return true;
}

// Hooks may be unset, so this function and the two after it test theirs before calling it. A hook
// that refuses explains why through `error`, which becomes the failure message.
bool control(Driver& d, const Command& c, ControlAction action) {
    std::string error;
    if (!d.hooks().control) return d.fail(c, "tap/press/release: the UI is not available");
    if (!d.hooks().control(c.text, action, error)) return d.fail(c, error);
    return true;
}

// `pointer up` parses no coordinates, so for that phase x and y are passed on as the Command holds
// them.
bool pointer(Driver& d, const Command& c, PointerPhase phase) {
    std::string error;
    if (!d.hooks().pointer) return d.fail(c, "pointer: the input is not available");
    if (!d.hooks().pointer(phase, c.x, c.y, error)) return d.fail(c, error);
    return true;
}

bool key(Driver& d, const Command& c, bool down) {
    std::string error;
    if (!d.hooks().key) return d.fail(c, "key: the input is not available");
    if (!d.hooks().key(c.text, down, error)) return d.fail(c, error);
    return true;
}

// One parser serves tap, press and release; what differs is the ControlAction that each row passes
// when it runs.
bool tapPath(LineParser& line, Command& c) {
    return textAt(line, c, 1, "tap|press|release PATH");
}

bool pointerAt(LineParser& line, Command& c) {
    const char* form = "pointer down X Y | pointer move X Y | pointer up";
    double x = 0, y = 0;
    // The numbers sit at 2 and 3 because the command name takes two words. The checks stop at the
    // first failure, so x and y are stored only when both were read.
    if (!line.count(4, form) || !line.number(2, x, "pointer X") || !line.number(3, y, "pointer Y"))
        return false;
    c.x = static_cast<float>(x);
    c.y = static_cast<float>(y);
    return true;
}

// Checks the name while parsing, so a misspelt key is reported without reaching the key hook. The
// message quotes the word as it was written.
bool keyName(LineParser& line, Command& c) {
    if (!textAt(line, c, 2, "key down|up Left|Right|Escape")) return false;
    if (!isScriptKey(c.text))
        return line.fail("key wants Left, Right or Escape, got '" + line.tokens[2].raw + "'");
    return true;
}

// ---- the table ------------------------------------------------------------------------

constexpr CommandSpec kCommands[] = {
    {"fps", "fps N",
     [](LineParser& line, Command& c) {
         // The lower bound of 1 matters to `run` and `until`, which multiply seconds by fps: at 0
         // every wait would shrink to no frames.
         return line.count(2, "fps N") && line.whole(1, c.number, "fps", 1, kMaxFps);
     },
     [](Driver& d, const Command& c) {
         d.setFps(static_cast<int>(c.number));
         return true;
     }},
    {"seed", "seed N",
     [](LineParser& line, Command& c) {
         // Negative seeds are refused because the number is later cast to an unsigned integer,
         // which is undefined for a double of -1 or less.
         return line.count(2, "seed N") && line.whole(1, c.number, "seed", 0, kMaxWhole);
     },
     [](Driver& d, const Command& c) {
         if (!d.world().engine) return d.fail(c, "seed: the engine is not running");
         d.world().engine->random().setSeed(static_cast<std::uint64_t>(c.number));
         return true;
     },
     When::BeforeStart},
    {"screen", "screen W H",
     [](LineParser& line, Command& c) {
         double w = 0, h = 0;
         if (!line.count(3, "screen W H") || !line.whole(1, w, "screen width", 1, kMaxScreenSide) ||
             !line.whole(2, h, "screen height", 1, kMaxScreenSide))
             return false;
         // Width and height travel in the Command's float coordinates and are cast back to int
         // when run. A float holds whole numbers exactly up to 16777216, so kMaxScreenSide must
         // not go beyond that.
         c.x = static_cast<float>(w);
         c.y = static_cast<float>(h);
         return true;
     },
     [](Driver& d, const Command& c) {
         d.setScreen(static_cast<int>(c.x), static_cast<int>(c.y));
         return true;
     },
     When::BeforeStart},
    {"pref int", "pref int KEY N",
     [](LineParser& line, Command& c) {
         if (!line.count(4, "pref int KEY N | pref float KEY X")) return false;
         c.text = line.tokens[2].text;
         // A quoted empty text can still fill the place of the key, so the word count alone does
         // not catch it.
         if (c.text.empty()) return line.fail("pref wants a key");
         double n = 0;
         if (!line.number(3, n, "pref int")) return false;
         // The number reader lets fractions through, so wholeness is tested here: 2.5 floors to 2
         // and is refused, while 3.0 passes. Testing the absolute value puts the same limit on
         // negative numbers.
         if (std::floor(n) != n || std::fabs(n) > kMaxWhole)
             return line.fail("pref int wants a whole number, got '" + line.tokens[3].raw + "'");
         c.number = n;
         return true;
     },
     [](Driver& d, const Command& c) {
         if (!d.world().prefs) return d.fail(c, "pref: the saved data is not available");
         d.world().prefs->setInt(c.text, static_cast<int>(c.number));
         return true;
     }},
    {"pref float", "pref float KEY X",
     [](LineParser& line, Command& c) {
         if (!line.count(4, "pref int KEY N | pref float KEY X")) return false;
         c.text = line.tokens[2].text;
         if (c.text.empty()) return line.fail("pref wants a key");
         return line.number(3, c.number, "pref float");
     },
     [](Driver& d, const Command& c) {
         if (!d.world().prefs) return d.fail(c, "pref: the saved data is not available");
         d.world().prefs->setFloat(c.text, static_cast<float>(c.number));
         return true;
     }},
    {"net", "net on|off",
     [](LineParser& line, Command& c) { return line.onOff(1, "on", "off", c.flag, "net on|off"); },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "net")) return false;
         platformOf(d).setNetwork(c.flag);
         return true;
     }},
    {"focus", "focus lost|gained",
     [](LineParser& line, Command& c) {
         // `gained` stands in the place that sets the flag to true, although the usage text names
         // `lost` first; swapping the two would reverse setFocused.
         return line.onOff(1, "gained", "lost", c.flag, "focus lost|gained");
     },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "focus")) return false;
         platformOf(d).app->setFocused(c.flag);
         return true;
     }},
    {"cloud", "cloud ok|fail",
     [](LineParser& line, Command& c) {
         return line.onOff(1, "ok", "fail", c.flag, "cloud ok|fail");
     },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "cloud")) return false;
         platformOf(d).cloud->setDependenciesAvailable(c.flag);
         return true;
     }},
    {"doc", "doc JSON",
     [](LineParser& line, Command& c) {
         // A minimum and not an exact count, since JSON with spaces in it splits into any number
         // of words.
         if (line.tokens.size() < 2)
             return line.fail(LineParser::usage("doc JSON | doc missing | doc fail TEXT"));
         // The JSON is the rest of the line, spaces and quotes included.
         c.text = line.code.substr(line.tokens[1].offset);
         // If the whole JSON was written as one quoted word, its text replaces the slice above,
         // whose outer quotes are not part of the object.
         if (line.tokens.size() == 2 && line.tokens[1].quoted) c.text = line.tokens[1].text;
         nlohmann::json fields;
         // Depth is checked along with syntax, and a value such as [1, 2] is refused although it
         // is valid JSON, because the document needs named fields.
         JsonRead read = parseBoundedJson(c.text, fields);
         if (read == JsonRead::TooDeep) return line.fail("doc: " + tooDeepMessage());
         if (read != JsonRead::Ok || !fields.is_object())
             return line.fail("doc wants a JSON object of the document's fields, got '" + c.text +
                              "'");
         return true;
     },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "doc")) return false;
         // The Command keeps the text, not the parsed fields, so it is parsed a second time here.
         // With exceptions switched off a bad text would give a discarded value instead of a
         // throw, but the parse step has already accepted this one.
         if (!platformOf(d).cloud->setDocument(nlohmann::json::parse(c.text, nullptr, false)))
             return d.fail(c, "doc: the document store refused " + c.text);
         return true;
     }},
    {"doc missing", "doc missing",
     [](LineParser& line, Command&) {
         // Having its own two-word row keeps `missing` away from the JSON parser of `doc`; `doc
         // fail` relies on the same rule.
         return line.count(2, "doc JSON | doc missing | doc fail TEXT");
     },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "doc")) return false;
         platformOf(d).cloud->setDocumentMissing();
         return true;
     }},
    {"doc fail", "doc fail TEXT",
     [](LineParser& line, Command& c) {
         return textAt(line, c, 2, "doc fail TEXT (quote a text with spaces)");
     },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "doc")) return false;
         platformOf(d).cloud->setDocumentFailure(c.text);
         return true;
     }},
    {"ads fill", "ads fill on|off",
     [](LineParser& line, Command& c) {
         return line.onOff(2, "on", "off", c.flag, "ads fill on|off");
     },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "ads")) return false;
         platformOf(d).ads->setFill(c.flag);
         return true;
     }},
    {"consent", "consent STATUS",
     [](LineParser& line, Command& c) {
         if (!textAt(line, c, 1, "consent STATUS | consent form on|off | consent fail TEXT"))
             return false;
         // Unknown names stop here, which is what lets the run step dereference the looked-up
         // status without a test. Any new status name has to be known to that same lookup.
         if (!consentStatusFromName(c.text))
             return line.fail(
                 "consent STATUS wants unknown, notrequired, required or obtained, got '" +
                 line.tokens[1].raw + "'");
         return true;
     },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "consent")) return false;
         platformOf(d).consent->setStatus(*consentStatusFromName(c.text));
         return true;
     }},
    {"consent form", "consent form on|off",
     [](LineParser& line, Command& c) {
         return line.onOff(2, "on", "off", c.flag, "consent form on|off");
     },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "consent")) return false;
         platformOf(d).consent->setFormAvailable(c.flag);
         return true;
     }},
    {"consent fail", "consent fail TEXT",
     [](LineParser& line, Command& c) {
         return textAt(line, c, 2, "consent fail TEXT (quote a text with spaces)");
     },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "consent")) return false;
         platformOf(d).consent->setUpdateError(c.text);
         return true;
     }},
    {"start", "start", [](LineParser& line, Command&) { return line.count(1, "start"); },
     [](Driver& d, const Command& c) {
         if (!d.hooks().start) return d.fail(c, "start: there is no scene to load");
         // The screen size is handed over before the start hook, so it is in place when the scene
         // loads. This hook is optional, whereas a missing start hook fails the command.
         if (d.hooks().screen) d.hooks().screen(d.screenWidth(), d.screenHeight());
         d.hooks().start();
         return true;
     },
     When::Start},
    {"frames", "frames N",
     [](LineParser& line, Command& c) {
         return line.count(2, "frames N") && line.whole(1, c.number, "frames", 0, kMaxFrames);
     },
     [](Driver& d, const Command& c) { return d.runFrames(static_cast<long long>(c.number)); }},
    {"run", "run SECONDS",
     [](LineParser& line, Command& c) {
         // Running turns the seconds into frames at the fps in force at that moment: 0.5 s at 25
         // fps is 12.5, rounded to 13 frames.
         return line.count(2, "run SECONDS") && line.seconds(1, c.number, "run");
     },
     [](Driver& d, const Command& c) { return d.runFrames(std::llround(c.number * d.fps())); }},
    {"until", "until EXPR OP VALUE [within SECONDS]",
     [](LineParser& line, Command& c) {
         const char* form = "until EXPR OP VALUE [within SECONDS]";
         std::size_t n = line.tokens.size();
         // Four words are the bare condition and six add `within SECONDS`; five would mean
         // `within` without its number.
         if (n != 4 && n != 6) return line.fail(LineParser::usage(form));
         // Creates the condition that runUntil dereferences without a test, so it must exist
         // before parsing returns true.
         c.condition.emplace();
         if (!line.condition(1, *c.condition)) return false;
         // The wait when `within` is left out, in seconds: at 60 fps that is 1800 frames.
         c.number = 30;
         if (n == 6) {
             if (line.tokens[4].text != "within") return line.fail(LineParser::usage(form));
             if (!line.seconds(5, c.number, "within")) return false;
         }
         return true;
     },
     runUntil},
    {"tap", "tap|press|release PATH", tapPath,
     [](Driver& d, const Command& c) { return control(d, c, ControlAction::Tap); }},
    {"press", "tap|press|release PATH", tapPath,
     [](Driver& d, const Command& c) { return control(d, c, ControlAction::Press); }},
    {"release", "tap|press|release PATH", tapPath,
     [](Driver& d, const Command& c) { return control(d, c, ControlAction::Release); }},
    {"pointer down", "pointer down X Y", pointerAt,
     [](Driver& d, const Command& c) { return pointer(d, c, PointerPhase::Down); }},
    {"pointer move", "pointer move X Y", pointerAt,
     [](Driver& d, const Command& c) { return pointer(d, c, PointerPhase::Move); }},
    {"pointer up", "pointer up",
     [](LineParser& line, Command&) {
         return line.count(2, "pointer down X Y | pointer move X Y | pointer up");
     },
     [](Driver& d, const Command& c) { return pointer(d, c, PointerPhase::Up); }},
    {"key down", "key down|up Left|Right|Escape", keyName,
     [](Driver& d, const Command& c) { return key(d, c, true); }},
    {"key up", "key down|up Left|Right|Escape", keyName,
     [](Driver& d, const Command& c) { return key(d, c, false); }},
    {"call", "call Class.Operation [ARG]",
     [](LineParser& line, Command& c) {
         const char* form = "call Class.Operation [ARG]";
         if (line.tokens.size() != 2 && line.tokens.size() != 3)
             return line.fail(LineParser::usage(form));
         c.exprs.emplace_back();
         if (!line.expr(1, c.exprs[0])) return false;
         const Expr& e = c.exprs[0];
         // The last step has to be a name, because an index picks an element and not an operation.
         if (!exprPath(e) || e.steps.back().isIndex()) return line.fail(LineParser::usage(form));
         // With a single step the class is known already, so a wrong operation name is refused
         // while parsing. Longer paths are left to findOperation, which has the live world to
         // follow them.
         if (e.steps.size() == 1 && !e.type->operation(e.steps[0].name))
             return line.fail(e.type->name + " has no operation '" + e.steps[0].name + "'");
         if (line.tokens.size() == 3) {
             if (!line.literal(2, c.value)) return false;
             // Records that an argument was written, so that call can tell a missing one from one
             // it has to convert.
             c.hasValue = true;
         }
         return true;
     },
     call},
    {"set", "set EXPR VALUE",
     [](LineParser& line, Command& c) {
         if (!line.count(3, "set EXPR VALUE")) return false;
         c.exprs.emplace_back();
         if (!line.expr(1, c.exprs[0])) return false;
         // Unlike `call`, this lets a path end in an index; whether the target can be assigned is
         // decided by assign when the command runs.
         if (!exprPath(c.exprs[0]))
             return line.fail("set wants a field or property path, got '" + line.tokens[1].raw +
                              "'");
         if (!line.literal(2, c.value)) return false;
         c.hasValue = true;
         return true;
     },
     [](Driver& d, const Command& c) {
         std::string error;
         if (!assign(c.exprs[0], c.value, d.world(), error)) return d.fail(c, "set " + error);
         return true;
     }},
    {"ad close", "ad close|reward",
     [](LineParser& line, Command&) { return line.count(2, "ad close|reward"); },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "ad close")) return false;
         // Failing when nothing is open makes a script notice that the ad it meant to close was
         // not showing.
         if (!platformOf(d).ads->closeOpenAd())
             return d.fail(c, "ad close: no full-screen ad is open");
         return true;
     }},
    {"ad reward", "ad close|reward",
     [](LineParser& line, Command&) { return line.count(2, "ad close|reward"); },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "ad reward")) return false;
         if (!platformOf(d).ads->rewardOpenAd())
             return d.fail(c, "ad reward: no rewarded ad is open, or it has paid already");
         return true;
     }},
    {"push token", "push token",
     [](LineParser& line, Command&) { return line.count(2, "push token"); },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "push")) return false;
         platformOf(d).cloud->pushToken();
         return true;
     }},
    {"push message", "push message SENDER",
     [](LineParser& line, Command& c) {
         return textAt(line, c, 2, "push token | push message SENDER");
     },
     [](Driver& d, const Command& c) {
         if (!d.needPlatform(c, "push")) return false;
         platformOf(d).cloud->pushMessage(c.text);
         return true;
     }},
    {"print", "print EXPR...",
     [](LineParser& line, Command& c) {
         if (line.tokens.size() < 2) return line.fail(LineParser::usage("print EXPR..."));
         // Each word after `print` is an expression of its own, and one that does not parse
         // refuses the whole line.
         for (std::size_t k = 1; k < line.tokens.size(); ++k) {
             c.exprs.emplace_back();
             if (!line.expr(k, c.exprs.back())) return false;
         }
         return true;
     },
     print},
    {"expect", "expect EXPR OP VALUE",
     [](LineParser& line, Command& c) {
         if (!line.count(4, "expect EXPR OP VALUE")) return false;
         // As with `until`, the condition has to be created here, since expect dereferences it
         // without a test. Its three parts start at word 1.
         c.condition.emplace();
         return line.condition(1, *c.condition);
     },
     expect},
    {"screenshot", "screenshot FILE",
     [](LineParser& line, Command& c) { return textAt(line, c, 1, "screenshot FILE"); },
     [](Driver& d, const Command& c) {
         std::string error;
         if (!d.hooks().screenshot) return d.fail(c, "screenshot: the renderer is not available");
         if (!d.hooks().screenshot(c.text, error)) return d.fail(c, "screenshot: " + error);
         return true;
     }},
    {"quit", "quit", [](LineParser& line, Command&) { return line.count(1, "quit"); },
     [](Driver& d, const Command&) {
         d.endScript();
         return true;
     }},
};

// How many words `name` has, and whether they start the line.
std::size_t wordsMatched(std::string_view name, const std::vector<Token>& tokens) {
    // Counts matching words but gives 0 as soon as one differs or the line is too short, so a
    // partial match is no match: `doc fail` scores 0 against the line `doc {}`, while `doc` scores
    // 1.
    std::size_t words = 0;
    while (!name.empty()) {
        std::size_t space = name.find(' ');
        std::string_view word = name.substr(0, space);
        if (words >= tokens.size() || tokens[words].text != word) return 0;
        ++words;
        // After the last word there is no space left, and the name is emptied by hand to end the
        // loop; npos + 1 would wrap to 0 and yield the same word again.
        name = space == std::string_view::npos ? std::string_view() : name.substr(space + 1);
    }
    return words;
}

}  // namespace

// The span points into a constant table that lives as long as the program, so callers may keep it.
std::span<const CommandSpec> commandTable() {
    return kCommands;
}

// Expects at least one token, because the error path reads the first one. `error` is set only when
// null is returned.
const CommandSpec* findCommand(const std::vector<Token>& tokens, std::string& error) {
    const CommandSpec* best = nullptr;
    std::size_t bestWords = 0;
    for (const CommandSpec& spec : kCommands) {
        std::size_t words = wordsMatched(spec.name, tokens);
        // More words win, wherever the rows stand: `consent form on` matches `consent` with 1 and
        // `consent form` with 2, so the second is chosen. On a tie the earlier row stays.
        if (words > bestWords) best = &spec, bestWords = words;
    }
    if (best) return best;
    // The first word names commands, but not with what follows it: say how they go.
    std::string forms;
    const std::string& first = tokens[0].text;
    for (const CommandSpec& spec : kCommands) {
        std::string_view name = spec.name;
        // Compares first words only, so `pointer left` collects the usage of the down, move and up
        // rows, joined by bars.
        if (name.substr(0, name.find(' ')) != first) continue;
        // Rows may share one usage text, as `key down` and `key up` do; it is listed once.
        if (forms.find(spec.usage) != std::string::npos) continue;
        forms += (forms.empty() ? "" : " | ") + std::string(spec.usage);
    }
    // No forms means that no command begins with this word at all, so the word itself is reported
    // instead of a usage.
    error = forms.empty() ? "unknown command '" + tokens[0].raw + "'"
                          : LineParser::usage(forms.c_str());
    return nullptr;
}

}  // namespace rl::driver
