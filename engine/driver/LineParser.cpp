/*
 * Checks and converts the tokens of one script line for the commands' grammars. A check returns
 * true, or goes through fail, which leaves the message in `error` and returns false, so a grammar
 * can chain checks and stop at the first failure. number, whole, seconds, expr and literal index
 * the tokens directly: the caller must first make sure the token exists, for instance with count.
 */
#include "engine/driver/LineParser.h"

#include <charconv>
#include <cmath>

namespace rl::driver {

bool LineParser::fail(std::string message) {
    error = std::move(message);
    return false;
}

std::string LineParser::word(std::size_t at) const {
    return tokens.size() > at ? tokens[at].text : std::string();
}

// `n` includes the command word, which is token 0: a command with two arguments has a count of 3.
bool LineParser::count(std::size_t n, const char* form) {
    return tokens.size() == n || fail(usage(form));
}

bool LineParser::number(std::size_t at, double& out, const char* what) {
    const std::string& t = tokens[at].text;
    // The whole token must be a number, so 1.5x fails, and so does a leading '+'. from_chars
    // accepts inf and nan, which is why isfinite is tested too.
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(out))
        return fail(std::string(what) + " wants a number, got '" + tokens[at].raw + "'");
    return true;
}

bool LineParser::whole(std::size_t at, double& out, const char* what, double min, double max) {
    if (!number(at, out, what)) return false;
    // The test is on the value, not the spelling: 3.0 and 1e3 pass, 2.5 does not. Both bounds are
    // allowed. `out` is already written when the range check fails.
    if (std::floor(out) != out || out < min || out > max)
        return fail(std::string(what) + " wants a whole number of at least " +
                    std::to_string(static_cast<long long>(min)) + " and at most " +
                    std::to_string(static_cast<long long>(max)) + ", got '" + tokens[at].raw + "'");
    return true;
}

bool LineParser::seconds(std::size_t at, double& out, const char* what) {
    if (!number(at, out, what)) return false;
    if (out < 0 || out > kMaxSeconds)
        return fail(std::string(what) + " wants seconds of zero or more, at most " +
                    std::to_string(static_cast<long long>(kMaxSeconds)) + ", got '" +
                    tokens[at].raw + "'");
    return true;
}

bool LineParser::onOff(std::size_t at, const char* yes, const char* no, bool& out,
                       const char* form) {
    // Requiring `at` to be the last token also refuses extra words after the switch.
    if (tokens.size() != at + 1) return fail(usage(form));
    const std::string& t = tokens[at].text;
    if (t == yes) return out = true, true;
    if (t == no) return out = false, true;
    return fail(usage(form));
}

bool LineParser::expr(std::size_t at, Expr& out) {
    // A wholly quoted EXPR loses its quotes; otherwise quotes inside stay for the
    // expression's own reading (log.count("a b"), "v1.2"/Transform.position).
    const Token& t = tokens[at];
    std::string message;
    if (!parseExpr(t.quoted ? t.text : t.raw, out, message)) return fail(message);
    return true;
}

bool LineParser::condition(std::size_t at, Condition& out) {
    // Tokens after the third are not looked at; a grammar that allows or forbids them must check
    // for itself.
    if (tokens.size() < at + 3) return fail("a condition wants EXPR OP VALUE");
    if (!expr(at, out.expr)) return false;
    out.opText = tokens[at + 1].raw;
    if (!parseCompareOp(out.opText, out.op))
        return fail("'" + out.opText + "' is not one of == != < <= > >= ~=");
    out.valueText = tokens[at + 2].raw;
    std::string message;
    // The operator has to be known by now, because only ~= makes the literal carry a tolerance.
    if (!parseLiteral(tokens[at + 2], out.op == CompareOp::Near, out.value, message))
        return fail(message);
    return true;
}

bool LineParser::literal(std::size_t at, Literal& out) {
    std::string message;
    if (!parseLiteral(tokens[at], false, out, message)) return fail(message);
    return true;
}

}  // namespace rl::driver
