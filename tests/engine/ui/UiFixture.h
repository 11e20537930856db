/*
 * Gives UI tests an engine, a UI system driven by simulated pointer and keys, and a component that
 * records what the UI calls on it. A test builds its objects with the helpers, wires events to the
 * recorder by operation name, sends input, runs frames and then reads the recorded calls. The
 * recorder is made in SetUp, so a derived fixture must run the base SetUp before it wires
 * anything.
 */
#pragma once
// An engine with a UI system and helpers that build canvases, panels and buttons in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace rl::test {

// A behaviour the buttons are wired to; it notes every call in order.
class Pad : public Behaviour {
  public:
    std::vector<std::string> calls;
    // Starts outside the 0 to 1 range of a scrollbar, so a listener that was not called shows up.
    float lastValue = -1;
    void LeftMove() { calls.push_back("LeftMove"); }
    void StopCar() { calls.push_back("StopCar"); }
    void Click() { calls.push_back("Click"); }
    void SetValue(float v) {
        lastValue = v;
        calls.push_back("SetValue");
    }
    void Update() override { calls.push_back("Update"); }
};

// Events find these methods by the registered string, so a name passed to call() must match one
// here exactly.
inline void registerPad() {
    registry()
        .add<Pad, Behaviour>("Pad")
        .operation("LeftMove", &Pad::LeftMove)
        .operation("StopCar", &Pad::StopCar)
        .operation("Click", &Pad::Click)
        .operation("SetValue", &Pad::SetValue);
}

// Tests fill this both by position and by field name, so the order of the fields is part of its
// use. The defaults give a 100 x 100 box in the middle of its parent.
struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;        // anchoredPosition, reference pixels, y up
    Vec2 size{100, 100};  // sizeDelta
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEcho(false);
        log::reset();
        registerUITypes(registry());
        registerPad();
        pad = engine.createObject("Pad")->addComponent<Pad>();
    }

    GameObject* canvas(const std::string& name, int sortingOrder = 0) {
        GameObject* object = engine.createObject(name);
        object->addComponent<Canvas>()->sortingOrder = sortingOrder;
        return object;
    }
    // A bare rect with no Image, fit for grouping; panel() adds the Image and button() adds a
    // Button on top of that.
    GameObject* box(const std::string& name, GameObject* parent, const Placement& p) {
        GameObject* object = engine.createObject(name, &parent->transform());
        auto* rect = object->addComponent<UIRect>();
        rect->setAnchorMin(p.anchorMin);
        rect->setAnchorMax(p.anchorMax);
        rect->setPivot(p.pivot);
        rect->setSizeDelta(p.size);
        rect->setAnchoredPosition(p.position);
        return object;
    }
    GameObject* panel(const std::string& name, GameObject* parent, const Placement& p) {
        GameObject* object = box(name, parent, p);
        object->addComponent<Image>();
        return object;
    }
    Button* button(const std::string& name, GameObject* parent, const Placement& p) {
        return panel(name, parent, p)->addComponent<Button>();
    }
    Call call(const char* operation) { return Call{Ref<Object>(pad), operation, {}}; }
    ScreenRect rectOf(GameObject* object) {
        // An object without a screen rect gives all -1, which fails a comparison instead of ending
        // the test run. The object must have a UIRect.
        return object->getComponent<UIRect>()->screenRect().value_or(ScreenRect{-1, -1, -1, -1});
    }
    // A fixed step, so time in a test is counted in frames and does not depend on the machine: 15
    // frames are a quarter of a second.
    void frame() { engine.frame(1.0f / 60); }
    // The pad's calls without its Update lines.
    std::vector<std::string> clicks() const {
        std::vector<std::string> result;
        for (auto& c : pad->calls)
            if (c != "Update") result.push_back(c);
        return result;
    }

    Engine engine;
    // Takes a reference to the engine, so it must stay declared after it: built later and
    // destroyed earlier.
    UISystem ui{engine};
    Pad* pad = nullptr;
};

}  // namespace rl::test
