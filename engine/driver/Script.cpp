/*
 * Splits a script into lines and turns each line that has tokens into a Command, in order. A line
 * is tokenized, matched to its CommandSpec by findCommand, and parsed by that spec through a
 * LineParser. The first failure ends the run with its line number; commands from earlier lines
 * stay in `out`.
 */
#include "engine/driver/Script.h"

#include "engine/driver/Token.h"

namespace rl::driver {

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
        // Counted before blank lines are skipped, so numbers match the file, starting at 1.
        ++lineNumber;
        // A text ending in a newline leaves one empty piece after it, which is no line.
        if (end == text.size() && line.empty()) break;

        std::vector<Token> tokens;
        std::string code, message;
        if (!tokenize(line, tokens, code, message)) {
            error = {lineNumber, message};
            return false;
        }
        if (tokens.empty()) continue;
        Command command;
        command.line = lineNumber;
        command.spec = findCommand(tokens, message);
        if (!command.spec) {
            error = {lineNumber, message};
            return false;
        }
        // The parser refers to this iteration's tokens and code, so a command must not keep
        // references to them.
        LineParser parser{tokens, code, {}};
        if (!command.spec->parse(parser, command)) {
            error = {lineNumber, parser.error};
            return false;
        }
        using When = CommandSpec::When;
        // The order is checked after the grammar, so a malformed line reports its usage error
        // first.
        if (command.spec->when == When::Start) {
            if (started) {
                error = {lineNumber, "start is given twice"};
                return false;
            }
            started = true;
        } else if (started && command.spec->when == When::BeforeStart) {
            error = {lineNumber, tokens[0].text + " must come before start"};
            return false;
        }
        out.commands.push_back(std::move(command));
    }
    return true;
}

}  // namespace rl::driver
