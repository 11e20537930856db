// Script parsing: every command's form, and bad lines named by their line number.
#include <gtest/gtest.h>

#include "engine/driver/Script.h"
#include "tests/engine/driver/Gauge.h"

namespace rl::driver {
namespace {

TEST(Script, ParsesEveryCommand) {
    // Operations and paths are resolved while parsing, so "call Gauge.Add 2" needs Gauge to be
    // registered first. This also registers the core types, which the Transform row relies on.
    test::registerGauges();
    // Each line and the name of the table entry it parses as.
    const std::pair<const char*, std::string> cases[] = {
        {"fps 30", "fps"},
        {"seed 7", "seed"},
        {"screen 1080 1920", "screen"},
        {"pref int coin 50", "pref int"},
        {"pref float Vibrate 1.5", "pref float"},
        {"net off", "net"},
        {"focus lost", "focus"},
        {"cloud fail", "cloud"},
        {R"(doc {"Ads": true, "IsGoogleAds": "TRUE", "IsHollow": 1})", "doc"},
        {"doc missing", "doc missing"},
        {"doc fail \"server down\"", "doc fail"},
        {"ads fill off", "ads fill"},
        {"consent required", "consent"},
        {"consent form on", "consent form"},
        {"consent fail timeout", "consent fail"},
        {"start", "start"},
        {"frames 10", "frames"},
        {"run 1.5", "run"},
        {"until time.game >= 2 within 5", "until"},
        {"tap Canvas/Play", "tap"},
        {"press \"Canvas/Right Button\"", "press"},
        {"release Canvas/Play", "release"},
        {"pointer down 540 960", "pointer down"},
        {"pointer move 600.5 960", "pointer move"},
        {"pointer up", "pointer up"},
        {"key down Left", "key down"},
        {"key up Escape", "key up"},
        {"call Gauge.Add 2", "call"},
        {"set Car/Transform.position.x 3", "set"},
        {"ad close", "ad close"},
        {"ad reward", "ad reward"},
        {"push token", "push token"},
        {"push message 1234", "push message"},
        {"print time.frame scene.loads", "print"},
        {"expect ads.banner == none", "expect"},
        {"screenshot out.png", "screenshot"},
        {"quit", "quit"},
    };
    // Every row is a script of its own. Commands such as "frames 10" therefore parse without a
    // start before them, and the rules on order between commands do not come into play.
    for (const auto& [line, name] : cases) {
        SCOPED_TRACE(line);
        Script script;
        ScriptError error;
        ASSERT_TRUE(parseScript(line, script, error)) << error.message;
        // The size is asserted before commands[0] is read, and it also shows that one line yields
        // one command.
        ASSERT_EQ(script.commands.size(), 1u);
        EXPECT_EQ(script.commands[0].spec->name, name);
        // Lines are counted from 1, and a last line without a newline still counts.
        EXPECT_EQ(script.commands[0].line, 1);
    }
}

TEST(Script, KeepsArgumentsAsWritten) {
    test::registerGauges();
    Script script;
    ScriptError error;
    // The script has six lines, of which the header comment and the blank line yield no command.
    // The remaining four become commands 0 to 3.
    ASSERT_TRUE(
        parseScript("# header\n\n"
                    "doc {\"Ads\": true}   # the switches\n"
                    "until \"Main Camera/Transform.position.x\" ~= 4±0.5\n"
                    "print log.count(\"a b\") time.game\n"
                    "pref int \"two words\" -3\n",
                    script, error))
        << error.message;
    ASSERT_EQ(script.commands.size(), 4u);
    EXPECT_EQ(script.commands[0].line, 3);
    // The JSON is kept as typed, with its inner quotes and space, but ends before the blanks and
    // the trailing comment.
    EXPECT_EQ(script.commands[0].text, "{\"Ads\": true}");
    const Command& until = script.commands[1];
    EXPECT_EQ(until.number, 30);  // default within
    // The quotes wrap the whole path here, and the space in the object name survives while the
    // part after the slash is still read as class and steps.
    EXPECT_EQ(until.condition->expr.object, "Main Camera");
    // Exact equality is fine for this float because 0.5 has an exact binary form.
    EXPECT_EQ(until.condition->value.tolerance, 0.5f);
    EXPECT_EQ(script.commands[2].exprs.size(), 2u);
    // An expression keeps its source text, quotes included, whereas the pref key checked next is
    // stored without them.
    EXPECT_EQ(script.commands[2].exprs[0].text, "log.count(\"a b\")");
    EXPECT_EQ(script.commands[3].text, "two words");
    EXPECT_EQ(script.commands[3].number, -3);
}

TEST(Script, NamesTheBadLine) {
    test::registerGauges();
    // Each row holds the script, the line expected to be blamed and a fragment of the message. In
    // the two-line scripts the first line is valid, except that a repeated or late command only
    // becomes wrong because of it.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"start\njump 3\n", 2, "unknown command 'jump'"},
        {"fps\n", 1, "usage: fps N"},
        {"fps 0\n", 1, "at least 1"},
        {"frames 2.5\n", 1, "whole number"},
        {"run -1\n", 1, "zero or more"},
        {"seed x\n", 1, "wants a number"},
        {"start\nseed 3\n", 2, "seed must come before start"},
        {"start\nscreen 10 10\n", 2, "screen must come before start"},
        {"start\nstart\n", 2, "start is given twice"},
        {"pref bool x 1\n", 1, "usage: pref"},
        {"pref int coin 1.5\n", 1, "whole number"},
        {"net maybe\n", 1, "usage: net on|off"},
        {"focus away\n", 1, "usage: focus lost|gained"},
        {"doc {broken\n", 1, "JSON object"},
        {"doc [1]\n", 1, "JSON object"},
        {"doc fail two words\n", 1, "quote a text"},
        {"consent maybe\n", 1, "notrequired"},
        {"ads fill\n", 1, "usage: ads fill on|off"},
        {"until time.game >= 2 within\n", 1, "usage: until"},
        {"until time.game >= 2 after 3\n", 1, "usage: until"},
        {"until time.game =< 2\n", 1, "is not one of"},
        {"expect time.game ~= 2\n", 1, "VALUE±TOL"},
        {"expect NoSuch.x == 1\n", 1, "unknown class 'NoSuch'"},
        {"expect time.game == 1 2\n", 1, "usage: expect"},
        {"key down Space\n", 1, "Left, Right or Escape"},
        {"pointer down 1\n", 1, "usage: pointer"},
        {"call Transform.Fly\n", 1, "no operation 'Fly'"},
        {"call time.game\n", 1, "usage: call"},
        {"set time.game 1\n", 1, "field or property path"},
        {"print\n", 1, "usage: print"},
        {"print \"unclosed\n", 1, "unclosed double quote"},
        {"ad open\n", 1, "usage: ad close|reward"},
        {"push message\n", 1, "usage: push"},
        // A first word with an unknown second: the forms of the commands it starts.
        {"push pull\n", 1, "usage: push token | push message SENDER"},
        {"pointer sideways\n", 1, "usage: pointer down X Y | pointer move X Y | pointer up"},
        {"key sideways Left\n", 1, "usage: key down|up Left|Right|Escape"},
        {"quit now\n", 1, "usage: quit"},
        // Runs that would take days, clocks no game runs at.
        {"run 1e15\n", 1, "at most 100000"},
        {"until time.game >= 2 within 1e9\n", 1, "at most 100000"},
        {"frames 2147483647\n", 1, "at most 6000000"},
        {"fps 2147483647\n", 1, "at most 1000"},
        {"screen 2147483647 10\n", 1, "at most 16384"},
    };
    for (auto [text, line, message] : cases) {
        SCOPED_TRACE(text);
        // Script and error are made anew for each row, so a start seen in one row cannot affect
        // the order checks of the next.
        Script script;
        ScriptError error;
        EXPECT_FALSE(parseScript(text, script, error));
        EXPECT_EQ(error.line, line);
        // For limits the fragment includes the number itself, so changing a bound such as 6000000
        // for frames means changing its row as well.
        EXPECT_NE(error.message.find(message), std::string::npos) << error.message;
    }
}

TEST(Script, RefusesValuesNestedPastTheLimit) {
    // Parsing them, and copying what was parsed, recursed once a level.
    test::registerGauges();
    // The brackets balance, 200000 on each side, so the text is well formed and depth is the only
    // ground for refusing it.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // These are three separate ways for a nested value to enter a script: the document body, the
    // value to compare with and the value to assign. Each has to apply the limit.
    for (const std::string& line : {"doc {\"a\": " + deep + "}", "expect time.game == " + deep,
                                    "set Gauge.numbers " + deep}) {
        // Each line is over 400000 characters long, so only its first 30 go into the trace. The
        // message is cut for the same reason.
        SCOPED_TRACE(line.substr(0, 30));
        Script script;
        ScriptError error;
        EXPECT_FALSE(parseScript(line, script, error));
        // The refusal has to arrive as an ordinary script error with a line number, not as a crash
        // from deep recursion.
        EXPECT_EQ(error.line, 1);
        EXPECT_NE(error.message.find("nested deeper than 100 levels"), std::string::npos)
            << error.message.substr(0, 200);
    }
    // Nesting as deep as the limit still reads.
    Script script;
    ScriptError error;
    // The object itself counts as one level and the 99 arrays inside it bring the total to 100,
    // exactly the limit. One more bracket pair would go past it.
    EXPECT_TRUE(parseScript("doc {\"a\": " + std::string(99, '[') + std::string(99, ']') + "}",
                            script, error))
        << error.message;
}

}  // namespace
}  // namespace rl::driver
