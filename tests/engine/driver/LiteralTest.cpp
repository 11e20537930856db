// Script values and the comparisons of expect / until.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/driver/Literal.h"
#include "engine/driver/Token.h"

namespace rl::driver {
namespace {

// Runs the text through the real tokenizer, so parseLiteral sees the same raw text and quoted flag
// that a script line would give it.
Token tokenOf(const std::string& raw) {
    std::vector<Token> tokens;
    std::string code, error;
    EXPECT_TRUE(tokenize(raw, tokens, code, error)) << error;
    // The text must form exactly one token. That is why the rows with spaces inside an array wrap
    // the whole array in quotes.
    EXPECT_EQ(tokens.size(), 1u) << raw;
    // The checks above do not stop the function, as gtest's ASSERT macros need a void return type,
    // so an empty result must be handled before indexing.
    return tokens.empty() ? Token{} : tokens[0];
}

struct Case {
    Value actual;
    const char* op;
    const char* value;
    bool holds;
};

TEST(Literal, ComparesByKind) {
    // The engine has to outlive the table below, whose rows hold raw pointers to an object it
    // created.
    Engine engine;
    // Egg gets a parent so that its path, Car/Egg, differs from its name. The table can then show
    // that the name alone does not match.
    GameObject* egg = engine.createObject("Egg", &engine.createObject("Car")->transform());
    const Case cases[] = {
        {Value(3), "==", "3", true},
        {Value(3), "==", "3.0", true},
        {Value(3), "!=", "4", true},
        {Value(0.1f), "==", "0.1", true},  // compared as floats, not doubles
        {Value(0.3f), "<", "0.30000001", false},
        {Value(2.5f), ">=", "2.5", true},
        {Value(2.5f), ">", "2.5", false},
        {Value(-1), "<=", "-1", true},
        {Value(9), "<", "10", true},
        {Value(2.05f), "~=", "2±0.1", true},
        {Value(2.2f), "~=", "2±0.1", false},
        {Value(2.05f), "~=", "2+-0.1", true},
        {Value(Vec3{1, 2.01f, 0}), "~=", "[1,2,0]±0.02", true},
        {Value(Vec3{1, 2.5f, 0}), "~=", "\"[1, 2, 0]±0.02\"", false},
        {Value(Vec3{1, 2, 0}), "==", "[1,2,0]", true},
        {Value(Vec3{1, 2, 0}), "==", "\"[1, 2, 0]\"", true},
        {Value(Vec2{1, 2}), "==", "[1,2,0]", false},
        {Value(Color{1, 0, 0, 1}), "==", "[1,0,0,1]", true},
        {Value(true), "==", "true", true},
        {Value(false), "==", "true", false},
        {Value(true), "==", "1", false},
        {Value("shown"), "==", "shown", true},
        {Value("shown"), "==", "\"shown\"", true},
        {Value("5"), "==", "5", true},
        {Value("true"), "==", "\"true\"", true},
        {Value("a b"), "!=", "\"a c\"", true},
        {Value(static_cast<Object*>(egg)), "==", "Car/Egg", true},
        {Value(static_cast<Object*>(egg)), "==", "Egg", false},  // references print as paths
        {Value(static_cast<Object*>(nullptr)), "==", "null", true},
        {Value(static_cast<Object*>(egg)), "!=", "null", true},
        {Value(), "==", "null", true},
        {Value(ValueList{Value(1), Value(static_cast<Object*>(egg))}), "==", "[1,\"Car/Egg\"]",
         true},
        {Value(ValueList{Value(1)}), "==", "[1,2]", false},
    };
    for (const Case& c : cases) {
        // The actual value is not part of the trace, so rows with the same operator and text, such
        // as the two with ~= and 2±0.1, look alike in a failure.
        SCOPED_TRACE(std::string(c.op) + " " + c.value);
        CompareOp op{};
        ASSERT_TRUE(parseCompareOp(c.op, op));
        Literal literal;
        std::string error;
        // The flag tells the parser whether to read a tolerance, so the operator has to be known
        // before the value is parsed. With 2±0.1, 2.05 is 0.05 away and holds, while 2.2 is 0.2
        // away and does not.
        ASSERT_TRUE(parseLiteral(tokenOf(c.value), op == CompareOp::Near, literal, error)) << error;
        EXPECT_EQ(compareValues(c.actual, op, literal, error), c.holds);
        // A comparison that comes out false is not an error. Even unlike kinds, such as true
        // against 1 or a Vec2 against three numbers, just do not match and leave error empty.
        EXPECT_EQ(error, "");
    }
}

TEST(Literal, OrderingWantsNumbers) {
    Literal literal;
    std::string error;
    // Plain text is a valid literal by itself, so parsing succeeds and the refusal can only come
    // from the comparison.
    ASSERT_TRUE(parseLiteral(tokenOf("abc"), false, literal, error));
    EXPECT_FALSE(compareValues(Value("abd"), CompareOp::Less, literal, error));
    // The false result alone would prove little, since "abd" does not sort before "abc" anyway.
    // The message shows that ordering was refused and not merely decided.
    EXPECT_NE(error.find("numbers only"), std::string::npos);
}

TEST(Literal, RefusesBadValues) {
    // The bool is passed on as the near flag: the rows with true fail over the number or its
    // tolerance, the rows with false over the array itself.
    const std::pair<const char*, bool> cases[] = {
        {"2", true},             // ~= without a tolerance
        {"2±x", true},           // tolerance not a number
        {"2±-1", true},          // negative tolerance
        {"abc±1", true},         // not a number
        {"[1,2", false},         // broken array
        {"[{\"a\":1}]", false},  // objects are not values
    };
    for (auto [text, near] : cases) {
        SCOPED_TRACE(text);
        Literal literal;
        std::string error;
        EXPECT_FALSE(parseLiteral(tokenOf(text), near, literal, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Token, SplitsQuotesAndComments) {
    std::vector<Token> tokens;
    std::string code, error;
    ASSERT_TRUE(tokenize(R"(print "Main Camera/Camera.size" log.count("a b") x  # note)", tokens,
                         code, error));
    // The four tokens are print, the quoted path, the log.count call and x. An ASSERT is needed
    // because the lines below index into the vector.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[1].text, "Main Camera/Camera.size");
    EXPECT_TRUE(tokens[1].quoted);
    // Quotes inside a word protect the space in "a b" without ending the token, and raw keeps them
    // as typed.
    EXPECT_EQ(tokens[2].raw, "log.count(\"a b\")");
    EXPECT_FALSE(tokens[2].quoted);
    // The code text is the line without its comment and without the blanks before the #.
    EXPECT_EQ(code, R"(print "Main Camera/Camera.size" log.count("a b") x)");

    ASSERT_TRUE(tokenize(R"("a"/"b" "x#y")", tokens, code, error));
    // The vector still held four tokens from the first call, so a size of 2 also shows that
    // tokenize replaces the old contents and does not append.
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_FALSE(tokens[0].quoted);  // two quoted stretches, not one string
    EXPECT_EQ(tokens[0].text, "a/b");
    // A # between quotes belongs to the text and starts no comment.
    EXPECT_EQ(tokens[1].text, "x#y");

    EXPECT_FALSE(tokenize(R"(print "open)", tokens, code, error));
    EXPECT_NE(error.find("unclosed"), std::string::npos);
}

}  // namespace
}  // namespace rl::driver
