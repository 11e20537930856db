#pragma once
// A table of malformed scene texts, each with where its error is reported and what it
// says: the loader's tests and the tests of the asset kinds check theirs alike.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/scene/SceneFile.h"

namespace scenetest {

struct BadCase {
    const char* label;
    const char* text;
    int line;
    const char* key;
    const char* message;
};

// Parses the case's text as "content/bad.scene.json" and checks the error it reports.
inline void expectReported(const BadCase& c) {
    rl::SceneParseResult result = rl::parseScene(c.text, "content/bad.scene.json");
    ASSERT_FALSE(result) << c.label;
    EXPECT_EQ(result.error.file, "content/bad.scene.json");
    EXPECT_EQ(result.error.line, c.line);
    EXPECT_EQ(result.error.key, c.key);
    EXPECT_EQ(result.error.message, c.message);
}

// The case's label as a test name.
inline std::string caseName(const ::testing::TestParamInfo<BadCase>& param) {
    std::string name = param.param.label;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

}  // namespace scenetest
