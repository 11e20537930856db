// The notice that progress cannot be saved: shown with the reason, gone once writes work.
#include <gtest/gtest.h>

#include "app/SaveNotice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace rl::app {
namespace {

// Takes one notice through failure, recovery and a second failure. An empty reason stands for
// writes that work.
TEST(SaveNotice, ShowsTheReasonWhileWritesFailAndGoesWhenTheyWork) {
    Engine engine;
    SaveNotice notice(engine);
    notice.update("");
    EXPECT_EQ(engine.findObject(SaveNotice::kObjectName), nullptr) << "nothing until needed";

    notice.update("attempt to write a readonly database");
    GameObject* root = engine.findObject(SaveNotice::kObjectName);
    // Asserted rather than expected, since the pointer is dereferenced below.
    ASSERT_NE(root, nullptr);
    GameObject* label = engine.findObject(std::string(SaveNotice::kObjectName) + "/Strip/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(label->getComponent<Text>()->text,
              "Progress cannot be saved: attempt to write a readonly database");

    notice.update("");
    EXPECT_FALSE(root->activeSelf());
    // The pointers found after the first failure are used again: recovery only deactivates the
    // notice, and a new failure shows the same objects with the text replaced.
    notice.update("database or disk is full");
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(label->getComponent<Text>()->text,
              "Progress cannot be saved: database or disk is full");
}

}  // namespace
}  // namespace rl::app
