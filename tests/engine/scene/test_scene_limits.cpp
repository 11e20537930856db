// Hostile scene texts: nesting past the limit, numbers the physics cannot take, and error
// lines in texts whose pointers are long, all answered with an error instead of a crash.
#include <string>

#include "engine/core/InputLimits.h"
#include "tests/engine/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

std::string nested(std::size_t levels, const std::string& inner = "1") {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST_F(SceneTest, NestingPastTheLimitIsAnErrorNotACrash) {
    // A million levels overflowed the stack of the code that walks a parsed scene.
    for (std::size_t levels : {std::size_t{rl::kMaxJsonDepth} + 1, std::size_t{1000000}}) {
        SCOPED_TRACE(levels);
        SceneParseResult result = parseScene(
            "{\"objects\": [\n{\"name\": \"Deep\",\n \"list\": " + nested(levels) + "}]}",
            "deep.scene.json");
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error.line, 3);
        EXPECT_EQ(result.error.key, "list");
        EXPECT_EQ(result.error.message, rl::tooDeepMessage());
    }
    // At the limit the text parses, and the compiler names the key it does not know.
    SceneParseResult atLimit = parseScene(
        "{\"objects\": [{\"name\": \"Deep\", \"x\": " + nested(rl::kMaxJsonDepth - 3) + "}]}",
        "deep.scene.json");
    ASSERT_FALSE(atLimit);
    EXPECT_EQ(atLimit.error.key, "x");
}

TEST_F(SceneTest, NumbersThePhysicsCannotTakeAreRefused) {
    struct Case {
        const char* label;
        const char* value;  // on line 3
        const char* key;
    };
    const Case cases[] = {
        {"a float field of 1e30", "\"speed\": 1e30", "speed"},
        {"a float field of -3.4e38", "\"speed\": -3.4e38", "speed"},
        {"a vector part of 3e38", "\"v2\": [0, 3e38]", "v2"},
        {"a position of 3.4e38", "\"position\": [3.4e38, 0]", "position"},
        {"a scale of 1e30", "\"scale\": [1e30, 1, 1]", "scale"},
        {"a rotation of 1e300", "\"rotation\": 1e300", "rotation"},
    };
    const bool onObject[] = {false, false, false, true, true, true};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.label);
        std::string text =
            onObject[k] ? std::string("{\"objects\": [\n {\"name\": \"Btn\",\n  ") + c.value + "}]}"
                        : std::string(
                              "{\"objects\": [\n {\"name\": \"Btn\", "
                              "\"components\": [{\"type\": \"Probe\",\n  ") +
                              c.value + "}]}]}";
        SceneParseResult result = parseScene(text, "test.scene.json");
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error.line, 3);
        EXPECT_EQ(result.error.key, c.key);
        EXPECT_NE(result.error.message.find(rl::saneNumberText()), std::string::npos)
            << result.error.message;
    }
    // The largest values of the game's own scene pass.
    EXPECT_TRUE(
        parse("{\"objects\": [{\"name\": \"Far\", \"position\": [20493, -1000000], "
              "\"components\": [{\"type\": \"Probe\", \"speed\": 1000000}]}]}"));
}

TEST_F(SceneTest, ErrorLinesOfLongPointersTakeMemoryInProportionToTheText) {
    // One long key above many elements: recording every element's whole pointer took
    // 20,000 copies of the key (a gigabyte); the error still names the element's line.
    const std::string key(50000, 'k');
    std::string text =
        "{\"objects\": [{\"name\": \"Long\", \"components\": [{\"type\": "
        "\"Probe\", \"numbers\": [1, 2]}]}],\n \"" +
        key + "\": [\n";
    for (int i = 0; i < 20000; ++i) text += "1,";
    text += "\n\"bad\"]}";
    SceneParseResult result = parseScene(text, "long.scene.json");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error.line, 2);  // the unknown top-level key
    EXPECT_EQ(result.error.key, key);
}

}  // namespace
}  // namespace scenetest
