/*
 * Turns the text of an EXPR into an Expr without reading any state. parseExpr tries the engine's
 * own forms first, and the first one that matches decides the outcome, good or bad. Text that
 * matches none but shares a form's first word is refused with the list of forms. The rest goes to
 * parsePath, which reads names through a Lexer, looks the class up in the registry and hands the
 * same Lexer on to parseSteps, so its position carries over.
 */
#include "engine/driver/Expr.h"

#include <charconv>

#include "engine/core/Registry.h"
#include "engine/driver/StateForms.h"
#include "engine/driver/Token.h"

namespace rl::driver {

namespace {

using Shape = StateForm::Shape;

// The first word of a form: the name before its first '.' or '('.
std::string_view firstWord(std::string_view text) {
    // Cutting at '/' and '[' too lets this take a script's text as well as a form: time.foo and
    // time[0] both give time. With no delimiter the whole text comes back.
    return text.substr(0, text.find_first_of(".(/["));
}

// The engine's forms as an error message lists them: the fixed ones, then the others.
std::string knownForms() {
    // Two passes over the table put the fixed forms first; within each group the table's order
    // stays.
    std::string out;
    for (bool fixed : {true, false})
        for (const StateForm& f : stateForms())
            if ((f.shape == Shape::Fixed) == fixed)
                out += std::string(out.empty() ? "" : ", ") + (f.shown ? f.shown : f.text);
    return out;
}

const TypeInfo* findClass(std::string_view name, std::string& error) {
    const TypeInfo* type = registry().find(name);
    if (!type) error = "unknown class '" + std::string(name) + "'";
    return type;
}

// Reads the argument of name(ARG): a quoted string or a bare word up to the closing ")".
bool readArgument(std::string_view inside, std::string& out, std::string& error) {
    if (inside.empty()) {
        error = "the argument is missing";
        return false;
    }
    if (inside.front() == '"') {
        // A lone quote is both the first and the last character, so the length check is what
        // refuses it.
        if (inside.size() < 2 || inside.back() != '"') {
            error = "the argument's closing quote is missing";
            return false;
        }
        if (unquote(inside, out)) return true;
        error = "unclosed double quote";
        return false;
    }
    out = std::string(inside);
    return true;
}

// Splits a path into its pieces: segments separated by '/' up to the first '.', then
// '.name' and '[i]' steps. Quoted stretches belong to the name they are in.
struct Lexer {
    std::string_view text;
    std::size_t at = 0;

    bool done() const { return at >= text.size(); }
    char peek() const { return text[at]; }

    // A name up to the next delimiter among `stops`.
    bool name(std::string_view stops, std::string& out, std::string& error) {
        out.clear();
        // Quotes switch delimiters off and are dropped from the name: "v1.2"/Transform gives v1.2
        // and stops at the '/'. A backslash escapes only a quote or another backslash, and only
        // inside quotes; elsewhere it is an ordinary character. The stopping delimiter is not
        // consumed, and an empty name still succeeds, so callers check for it.
        bool inQuotes = false;
        while (!done()) {
            char c = peek();
            if (c == '"') {
                inQuotes = !inQuotes;
                ++at;
                continue;
            }
            if (inQuotes && c == '\\' && at + 1 < text.size() &&
                (text[at + 1] == '"' || text[at + 1] == '\\')) {
                out += text[at + 1];
                at += 2;
                continue;
            }
            if (!inQuotes && stops.find(c) != std::string_view::npos) break;
            out += c;
            ++at;
        }
        if (inQuotes) {
            error = "unclosed double quote";
            return false;
        }
        return true;
    }
};

// Reads to the end of the text: .child[2].position becomes the steps child, index 2 and position.
// A '/' is no delimiter here, so after the first '.' it is part of a name.
bool parseSteps(Lexer& lex, std::vector<PathStep>& steps, std::string& error) {
    while (!lex.done()) {
        char c = lex.peek();
        if (c == '.') {
            ++lex.at;
            PathStep step;
            if (!lex.name(".[", step.name, error)) return false;
            // An empty name is how PathStep marks an index, so it must not get through as a field
            // name.
            if (step.name.empty()) {
                error = "a name is missing after '.'";
                return false;
            }
            steps.push_back(std::move(step));
        } else if (c == '[') {
            std::size_t close = lex.text.find(']', lex.at);
            if (close == std::string_view::npos) {
                error = "']' is missing";
                return false;
            }
            std::string_view digits = lex.text.substr(lex.at + 1, close - lex.at - 1);
            PathStep step;
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), step.index);
            // The whole bracket content must be the number: [1x], [+1], [ 1] and a value too large
            // for int all fail. The name stays empty, which makes isIndex() true.
            if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
                step.index < 0) {
                error = "'[" + std::string(digits) + "]' wants an index of 0 or more";
                return false;
            }
            steps.push_back(std::move(step));
            lex.at = close + 1;
        } else {
            // Names end at '.', '[' or the end of the text, so this is reached after a ']'
            // followed by something else, as in list[0]x.
            error = std::string("unexpected '") + c + "'";
            return false;
        }
    }
    return true;
}

bool parsePath(std::string_view text, Expr& out, std::string& error) {
    Lexer lex{text};
    std::vector<std::string> segments;
    while (true) {
        std::string segment;
        if (!lex.name("/.[", segment, error)) return false;
        if (segment.empty()) {
            error = segments.empty() ? "a class name is missing" : "an empty name in the path";
            return false;
        }
        segments.push_back(std::move(segment));
        if (lex.done() || lex.peek() != '/') break;
        ++lex.at;
    }
    // Only '.' may follow the class, so parseSteps starts on a '.' or at the end.
    if (!lex.done() && lex.peek() == '[') {
        error = "an index cannot follow a class name";
        return false;
    }
    // The last segment is the class and those before it are the object: Car/Egg/Transform.position
    // gives the object Car/Egg and the class Transform. A single segment is a class-only path.
    std::string className = segments.back();
    segments.pop_back();
    if (segments.empty()) {
        out.kind = ExprKind::Path;
    } else {
        out.kind = ExprKind::ObjectPath;
        for (std::size_t k = 0; k < segments.size(); ++k)
            out.object += (k ? "/" : "") + segments[k];
    }
    out.type = findClass(className, error);
    if (!out.type) return false;
    return parseSteps(lex, out.steps, error);
}

}  // namespace

bool parseExpr(std::string_view text, Expr& out, std::string& error) {
    out = Expr{};
    out.text = std::string(text);
    error.clear();
    if (text.empty()) {
        error = "an expression is missing";
        return false;
    }
    for (const StateForm& f : stateForms()) {
        std::string_view form = f.text;
        if (f.shape == Shape::Fixed ? text != form : !text.starts_with(form)) continue;
        out.kind = ExprKind::State;
        // The Expr points into the table, so the table must outlive each parsed expression.
        out.form = &f;
        if (f.shape == Shape::Fixed) {
            out.argument = f.argument;
            return true;
        }
        if (f.shape == Shape::Key) {
            if (!unquote(text.substr(form.size()), out.argument)) {
                error = "unclosed double quote";
                return false;
            }
            if (out.argument.empty()) {
                error = std::string(form) + "KEY wants a key";
                return false;
            }
            return true;
        }
        // The form itself counts as part of the text, so a bare "count(" ends in '(' and stops
        // here, before the length below could wrap around.
        if (text.back() != ')') {
            error = "'" + std::string(text) + "' wants a closing ')'";
            return false;
        }
        std::string_view inside = text.substr(form.size(), text.size() - form.size() - 1);
        if (!readArgument(inside, out.argument, error)) {
            error = std::string(text) + ": " + error;
            return false;
        }
        // The optional check runs last because it is given the Expr with its kind, form and
        // argument filled in.
        return !f.check || f.check(out, error);
    }

    // A mistyped time.foo gets the list of forms instead of "unknown class 'time'". It also means
    // an unquoted path cannot begin with such a word; "time"/Transform.position in quotes still
    // can, since the quotes are part of the first word.
    for (const StateForm& f : stateForms()) {
        if (firstWord(text) == firstWord(f.text)) {
            error = "unknown expression '" + std::string(text) + "'; the engine's own are " +
                    knownForms();
            return false;
        }
    }
    if (!parsePath(text, out, error)) {
        error = "'" + std::string(text) + "': " + error;
        return false;
    }
    return true;
}

}  // namespace rl::driver
