/*
 * Cuts a script line into tokens in one pass from left to right, then has unquote work out each
 * token's plain text. The scan and unquote apply the same rules for quotes and escapes, each in
 * its own loop, so a change to one belongs in the other too. A failed split may leave earlier
 * tokens in the output.
 */
#include "engine/driver/Token.h"

namespace rl::driver {

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

bool unquote(std::string_view text, std::string& out) {
    out.clear();
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            inQuotes = !inQuotes;
            continue;
        }
        if (inQuotes && c == '\\' && i + 1 < text.size() &&
            (text[i + 1] == '"' || text[i + 1] == '\\')) {
            out += text[++i];
            continue;
        }
        out += c;
    }
    return !inQuotes;
}

bool tokenize(std::string_view line, std::vector<Token>& out, std::string& code,
              std::string& error) {
    out.clear();
    std::size_t i = 0;
    std::size_t end = line.size();
    while (true) {
        while (i < end && isSpace(line[i])) ++i;
        if (i >= end || line[i] == '#') break;
        Token token;
        token.offset = i;
        bool inQuotes = false;
        std::size_t start = i;
        while (i < end && (inQuotes || !isSpace(line[i]))) {
            char c = line[i];
            // Ends the token even in mid-word: 5#note gives the token 5.
            if (!inQuotes && c == '#') break;
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (inQuotes && c == '\\' && i + 1 < end &&
                       (line[i + 1] == '"' || line[i + 1] == '\\')) {
                ++i;
            }
            ++i;
        }
        if (inQuotes) {
            error = "unclosed double quote";
            return false;
        }
        token.raw = std::string(line.substr(start, i - start));
        // The result needs no test, because an unclosed quote has already returned above.
        unquote(token.raw, token.text);
        // One quoted string and nothing else: "a b" (but not "a"/"b").
        if (token.raw.size() >= 2 && token.raw.front() == '"' && token.raw.back() == '"') {
            std::string inner;
            bool closedEarly = false;
            // Looks for an unescaped quote strictly between the first and last characters. In
            // "a"/"b" the one after a counts; in "a\"b" the escaped one is skipped.
            for (std::size_t k = 1; k + 1 < token.raw.size(); ++k) {
                if (token.raw[k] == '\\' && k + 2 < token.raw.size()) {
                    ++k;
                    continue;
                }
                if (token.raw[k] == '"') closedEarly = true;
            }
            token.quoted = !closedEarly;
        }
        out.push_back(std::move(token));
        if (i < end && line[i] == '#') break;
    }
    // Stops at the end of the last token, so blanks before a comment go too.
    std::size_t codeEnd = out.empty() ? 0 : out.back().offset + out.back().raw.size();
    code = std::string(line.substr(0, codeEnd));
    return true;
}

}  // namespace rl::driver
