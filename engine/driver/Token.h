#pragma once
// Splitting one script line into tokens. Tokens are separated by spaces; a double-quoted
// stretch may hold spaces (and \" or \\); `#` outside quotes starts a comment.
#include <string>
#include <string_view>
#include <vector>

namespace rl::driver {

struct Token {
    std::string raw;         // as written, quotes included
    std::string text;        // quotes removed, escapes resolved
    bool quoted = false;     // the whole token was one quoted string
    std::size_t offset = 0;  // where the token starts in the line
};

// Splits `line` into `out`; `code` receives the line without its comment. On an unclosed
// quote returns false and says so in `error`.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& code,
              std::string& error);

// Removes the quotes of every quoted stretch in `text` ("Main Camera"/Camera -> Main
// Camera/Camera); false on an unclosed quote.
bool unquote(std::string_view text, std::string& out);

}  // namespace rl::driver
