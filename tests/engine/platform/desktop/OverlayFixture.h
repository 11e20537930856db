#pragma once
// An engine with a UI system on a phone-sized screen, for the desktop ad network and
// consent dialog, which draw through the engine's UI. No renderer is needed: the tests
// read the objects the services build and tap them through the UI's own event path.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace rl::test {

class OverlayTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        log::setEcho(false);
        log::reset();
        registerDesktopOverlayTypes(registry());
        ui.setScreenSize(540, 960);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(kFrame);
    }
    // Runs frames until `seconds` of unscaled time have passed.
    void runFor(double seconds) {
        const double until = engine.time().unscaledTime() + seconds - 1e-6;
        while (engine.time().unscaledTime() < until) engine.frame(kFrame);
    }
    // Runs frames until `done` holds, at most `seconds` of unscaled time; false on timeout.
    template <class Done>
    bool runUntil(Done done, double seconds = 10) {
        const double until = engine.time().unscaledTime() + seconds;
        while (!done()) {
            if (engine.time().unscaledTime() >= until) return false;
            engine.frame(kFrame);
        }
        return true;
    }

    // A live (not destroyed) object by path, or nullptr.
    GameObject* live(const std::string& path) const {
        GameObject* object = engine.findObject(path);
        return object && !object->destroyRequested() ? object : nullptr;
    }
    Button* button(const std::string& path) const {
        GameObject* object = live(path);
        return object ? object->getComponent<Button>() : nullptr;
    }
    std::string text(const std::string& path) const {
        GameObject* object = live(path);
        Text* label = object ? object->getComponent<Text>() : nullptr;
        return label ? label->text : "<no label at " + path + ">";
    }
    // Taps a control the way a player would; the tap lands in the next frame.
    void tap(const std::string& path) {
        GameObject* object = live(path);
        ASSERT_NE(object, nullptr) << path;
        PointerResult result = ui.tap(*object);
        ASSERT_TRUE(result.ok()) << result.problem;
        frames(1);
    }

    Engine engine;
    UISystem ui{engine};
};

}  // namespace rl::test
