#include "engine/driver/Script.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/InputLimits.h"
#include "engine/core/Registry.h"
#include "engine/driver/Token.h"
#include "engine/platform/ConsentService.h"

namespace rl::driver {

namespace {

using Tokens = std::vector<Token>;

// What a script may ask for: enough for any test or soak, short of runs that would take
// days or a clock no game runs at.
constexpr double kMaxFps = 1000;          // as --fps
constexpr double kMaxSeconds = 100000;    // run, within: over a day of game time
constexpr double kMaxFrames = 6000000;    // frames: as many at 60 frames a second
constexpr double kMaxScreenSide = 16384;  // as --window
constexpr double kMaxWhole = 2147483647.0;

struct LineParser {
    const Tokens& tokens;
    const std::string& code;  // the line without its comment
    std::string error;

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    std::string usage(const char* form) { return std::string("usage: ") + form; }

    bool count(std::size_t n, const char* form) { return tokens.size() == n || fail(usage(form)); }

    bool number(std::size_t at, double& out, const char* what) {
        const std::string& t = tokens[at].text;
        auto r = std::from_chars(t.data(), t.data() + t.size(), out);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(out))
            return fail(std::string(what) + " wants a number, got '" + tokens[at].raw + "'");
        return true;
    }

    bool whole(std::size_t at, double& out, const char* what, double min, double max) {
        if (!number(at, out, what)) return false;
        if (std::floor(out) != out || out < min || out > max)
            return fail(std::string(what) + " wants a whole number of at least " +
                        std::to_string(static_cast<long long>(min)) + " and at most " +
                        std::to_string(static_cast<long long>(max)) + ", got '" + tokens[at].raw +
                        "'");
        return true;
    }

    bool seconds(std::size_t at, double& out, const char* what) {
        if (!number(at, out, what)) return false;
        if (out < 0 || out > kMaxSeconds)
            return fail(std::string(what) + " wants seconds of zero or more, at most " +
                        std::to_string(static_cast<long long>(kMaxSeconds)) + ", got '" +
                        tokens[at].raw + "'");
        return true;
    }

    bool onOff(std::size_t at, const char* yes, const char* no, bool& out, const char* form) {
        if (tokens.size() != at + 1) return fail(usage(form));
        const std::string& t = tokens[at].text;
        if (t == yes) return out = true, true;
        if (t == no) return out = false, true;
        return fail(usage(form));
    }

    bool expr(std::size_t at, Expr& out) {
        // A wholly quoted EXPR loses its quotes; otherwise quotes inside stay for the
        // expression's own reading (log.count("a b"), "v1.2"/Transform.position).
        const Token& t = tokens[at];
        std::string message;
        if (!parseExpr(t.quoted ? t.text : t.raw, out, message)) return fail(message);
        return true;
    }

    bool condition(std::size_t at, Condition& out) {
        if (tokens.size() < at + 3) return fail("a condition wants EXPR OP VALUE");
        if (!expr(at, out.expr)) return false;
        out.opText = tokens[at + 1].raw;
        if (!parseCompareOp(out.opText, out.op))
            return fail("'" + out.opText + "' is not one of == != < <= > >= ~=");
        out.valueText = tokens[at + 2].raw;
        std::string message;
        if (!parseLiteral(tokens[at + 2], out.op == CompareOp::Near, out.value, message))
            return fail(message);
        return true;
    }

    bool parse(Command& c) {
        const std::string& word = tokens[0].text;
        auto sub = [&](std::size_t at) -> std::string {
            return tokens.size() > at ? tokens[at].text : std::string();
        };
        if (word == "fps") {
            c.kind = CommandKind::Fps;
            return count(2, "fps N") && whole(1, c.number, "fps", 1, kMaxFps);
        }
        if (word == "seed") {
            c.kind = CommandKind::Seed;
            return count(2, "seed N") && whole(1, c.number, "seed", 0, kMaxWhole);
        }
        if (word == "screen") {
            c.kind = CommandKind::Screen;
            double w = 0, h = 0;
            if (!count(3, "screen W H") || !whole(1, w, "screen width", 1, kMaxScreenSide) ||
                !whole(2, h, "screen height", 1, kMaxScreenSide))
                return false;
            c.x = static_cast<float>(w);
            c.y = static_cast<float>(h);
            return true;
        }
        if (word == "pref") {
            const char* form = "pref int KEY N | pref float KEY X";
            if (tokens.size() != 4) return fail(usage(form));
            c.text = tokens[2].text;
            if (c.text.empty()) return fail("pref wants a key");
            if (sub(1) == "int") {
                c.kind = CommandKind::PrefInt;
                double n = 0;
                if (!number(3, n, "pref int")) return false;
                if (std::floor(n) != n || std::fabs(n) > 2147483647.0)
                    return fail("pref int wants a whole number, got '" + tokens[3].raw + "'");
                c.number = n;
                return true;
            }
            if (sub(1) == "float") {
                c.kind = CommandKind::PrefFloat;
                return number(3, c.number, "pref float");
            }
            return fail(usage(form));
        }
        if (word == "net") {
            c.kind = CommandKind::Net;
            return onOff(1, "on", "off", c.flag, "net on|off");
        }
        if (word == "focus") {
            c.kind = CommandKind::Focus;
            return onOff(1, "gained", "lost", c.flag, "focus lost|gained");
        }
        if (word == "cloud") {
            c.kind = CommandKind::Cloud;
            return onOff(1, "ok", "fail", c.flag, "cloud ok|fail");
        }
        if (word == "doc") {
            const char* form = "doc JSON | doc missing | doc fail TEXT";
            if (sub(1) == "missing") {
                c.kind = CommandKind::DocMissing;
                return count(2, form);
            }
            if (sub(1) == "fail") {
                c.kind = CommandKind::DocFail;
                if (!count(3, "doc fail TEXT (quote a text with spaces)")) return false;
                c.text = tokens[2].text;
                return true;
            }
            if (tokens.size() < 2) return fail(usage(form));
            c.kind = CommandKind::DocJson;
            // The JSON is the rest of the line, spaces and quotes included.
            c.text = code.substr(tokens[1].offset);
            if (tokens.size() == 2 && tokens[1].quoted) c.text = tokens[1].text;
            nlohmann::json fields;
            JsonRead read = parseBoundedJson(c.text, fields);
            if (read == JsonRead::TooDeep) return fail("doc: " + tooDeepMessage());
            if (read != JsonRead::Ok || !fields.is_object())
                return fail("doc wants a JSON object of the document's fields, got '" + c.text +
                            "'");
            return true;
        }
        if (word == "ads") {
            c.kind = CommandKind::AdsFill;
            if (sub(1) != "fill") return fail(usage("ads fill on|off"));
            return onOff(2, "on", "off", c.flag, "ads fill on|off");
        }
        if (word == "consent") {
            const char* form = "consent STATUS | consent form on|off | consent fail TEXT";
            if (sub(1) == "form") {
                c.kind = CommandKind::ConsentForm;
                return onOff(2, "on", "off", c.flag, "consent form on|off");
            }
            if (sub(1) == "fail") {
                c.kind = CommandKind::ConsentFail;
                if (!count(3, "consent fail TEXT (quote a text with spaces)")) return false;
                c.text = tokens[2].text;
                return true;
            }
            c.kind = CommandKind::Consent;
            if (!count(2, form)) return false;
            c.text = tokens[1].text;
            if (!consentStatusFromName(c.text))
                return fail(
                    "consent STATUS wants unknown, notrequired, required or obtained, "
                    "got '" +
                    tokens[1].raw + "'");
            return true;
        }
        if (word == "start") {
            c.kind = CommandKind::Start;
            return count(1, "start");
        }
        if (word == "frames") {
            c.kind = CommandKind::Frames;
            return count(2, "frames N") && whole(1, c.number, "frames", 0, kMaxFrames);
        }
        if (word == "run") {
            c.kind = CommandKind::Run;
            return count(2, "run SECONDS") && seconds(1, c.number, "run");
        }
        if (word == "until") {
            c.kind = CommandKind::Until;
            const char* form = "until EXPR OP VALUE [within SECONDS]";
            if (tokens.size() != 4 && tokens.size() != 6) return fail(usage(form));
            c.condition.emplace();
            if (!condition(1, *c.condition)) return false;
            c.number = 30;
            if (tokens.size() == 6) {
                if (tokens[4].text != "within") return fail(usage(form));
                if (!seconds(5, c.number, "within")) return false;
            }
            return true;
        }
        if (word == "tap" || word == "press" || word == "release") {
            c.kind = word == "tap"     ? CommandKind::Tap
                     : word == "press" ? CommandKind::Press
                                       : CommandKind::Release;
            if (!count(2, "tap|press|release PATH")) return false;
            c.text = tokens[1].text;
            return true;
        }
        if (word == "pointer") {
            const char* form = "pointer down X Y | pointer move X Y | pointer up";
            if (sub(1) == "up") {
                c.kind = CommandKind::PointerUp;
                return count(2, form);
            }
            if (sub(1) != "down" && sub(1) != "move") return fail(usage(form));
            c.kind = sub(1) == "down" ? CommandKind::PointerDown : CommandKind::PointerMove;
            double x = 0, y = 0;
            if (!count(4, form) || !number(2, x, "pointer X") || !number(3, y, "pointer Y"))
                return false;
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
            return true;
        }
        if (word == "key") {
            const char* form = "key down|up Left|Right|Escape";
            if (!count(3, form) || (sub(1) != "down" && sub(1) != "up")) return fail(usage(form));
            c.kind = sub(1) == "down" ? CommandKind::KeyDown : CommandKind::KeyUp;
            c.text = tokens[2].text;
            if (!isScriptKey(c.text))
                return fail("key wants Left, Right or Escape, got '" + tokens[2].raw + "'");
            return true;
        }
        if (word == "call") {
            c.kind = CommandKind::Call;
            if (tokens.size() != 2 && tokens.size() != 3)
                return fail(usage("call Class.Operation [ARG]"));
            c.exprs.emplace_back();
            if (!expr(1, c.exprs[0])) return false;
            const Expr& e = c.exprs[0];
            if ((e.kind != ExprKind::Path && e.kind != ExprKind::ObjectPath) || e.steps.empty() ||
                e.steps.back().isIndex())
                return fail(usage("call Class.Operation [ARG]"));
            if (e.steps.size() == 1 && !e.type->operation(e.steps[0].name))
                return fail(e.type->name + " has no operation '" + e.steps[0].name + "'");
            if (tokens.size() == 3) {
                std::string message;
                if (!parseLiteral(tokens[2], false, c.value, message)) return fail(message);
                c.hasValue = true;
            }
            return true;
        }
        if (word == "set") {
            c.kind = CommandKind::Set;
            if (!count(3, "set EXPR VALUE")) return false;
            c.exprs.emplace_back();
            if (!expr(1, c.exprs[0])) return false;
            const Expr& e = c.exprs[0];
            if ((e.kind != ExprKind::Path && e.kind != ExprKind::ObjectPath) || e.steps.empty())
                return fail("set wants a field or property path, got '" + tokens[1].raw + "'");
            std::string message;
            if (!parseLiteral(tokens[2], false, c.value, message)) return fail(message);
            c.hasValue = true;
            return true;
        }
        if (word == "ad") {
            if (sub(1) == "close")
                c.kind = CommandKind::AdClose;
            else if (sub(1) == "reward")
                c.kind = CommandKind::AdReward;
            else
                return fail(usage("ad close|reward"));
            return count(2, "ad close|reward");
        }
        if (word == "push") {
            if (sub(1) == "token") {
                c.kind = CommandKind::PushToken;
                return count(2, "push token");
            }
            c.kind = CommandKind::PushMessage;
            if (sub(1) != "message" || !count(3, "push token | push message SENDER"))
                return fail(usage("push token | push message SENDER"));
            c.text = tokens[2].text;
            return true;
        }
        if (word == "print") {
            c.kind = CommandKind::Print;
            if (tokens.size() < 2) return fail(usage("print EXPR..."));
            for (std::size_t k = 1; k < tokens.size(); ++k) {
                c.exprs.emplace_back();
                if (!expr(k, c.exprs.back())) return false;
            }
            return true;
        }
        if (word == "expect") {
            c.kind = CommandKind::Expect;
            if (!count(4, "expect EXPR OP VALUE")) return false;
            c.condition.emplace();
            return condition(1, *c.condition);
        }
        if (word == "screenshot") {
            c.kind = CommandKind::Screenshot;
            if (!count(2, "screenshot FILE")) return false;
            c.text = tokens[1].text;
            return true;
        }
        if (word == "quit") {
            c.kind = CommandKind::Quit;
            return count(1, "quit");
        }
        return fail("unknown command '" + tokens[0].raw + "'");
    }
};

}  // namespace

bool isScriptKey(std::string_view key) {
    return key == "Left" || key == "Right" || key == "Escape";
}

bool parseScript(std::string_view text, Script& out, ScriptError& error) {
    out.commands.clear();
    int lineNumber = 0;
    bool started = false;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (end == text.size() && line.empty()) break;

        Tokens tokens;
        std::string code, message;
        if (!tokenize(line, tokens, code, message)) {
            error = {lineNumber, message};
            return false;
        }
        if (tokens.empty()) continue;
        LineParser parser{tokens, code, {}};
        Command command;
        command.line = lineNumber;
        if (!parser.parse(command)) {
            error = {lineNumber, parser.error};
            return false;
        }
        if (command.kind == CommandKind::Start) {
            if (started) {
                error = {lineNumber, "start is given twice"};
                return false;
            }
            started = true;
        }
        if (started && (command.kind == CommandKind::Seed || command.kind == CommandKind::Screen) &&
            command.kind != CommandKind::Start) {
            error = {lineNumber, tokens[0].text + " must come before start"};
            return false;
        }
        out.commands.push_back(std::move(command));
    }
    return true;
}

}  // namespace rl::driver
