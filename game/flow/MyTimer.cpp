#include "game/flow/MyTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"

namespace game {

namespace {

// What the label reads once the countdown has run out, on this load and every later one.
constexpr const char* kRunOut = "00:00";

}  // namespace

// At creation, so that not even the load's first drawn frame shows the scene's own text (its
// starting time) for a countdown that ran out on an earlier load.
void MyTimer::Awake() {
    if (timeRemaining <= 0 && timeText) timeText->text = kRunOut;
}

void MyTimer::Start() {
    timerIsRunning = true;
}

void MyTimer::Update() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0) {
        timeRemaining -= rl::time().deltaTime();
        DisplayTime(timeRemaining);
    } else {
        rl::log::info("Time has run out!");
        timeRemaining = 0;
        timerIsRunning = false;
        if (timeText) timeText->text = kRunOut;
    }
}

void MyTimer::DisplayTime(float timeToDisplay) {
    if (timeText) timeText->text = format(timeToDisplay);
}

std::string MyTimer::format(float timeToDisplay) {
    // The added second shows the time left rounded up: 29.98 s reads 00:30.
    const float t = timeToDisplay + 1;
    const auto minutes = static_cast<long>(std::floor(t / 60));
    const auto seconds = static_cast<long>(std::floor(std::fmod(t, 60.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, seconds);
    return text;
}

void MyTimer::bind(rl::TypeRegistry& r) {
    r.add<MyTimer, rl::Behaviour>("MyTimer")
        .classField("timeRemaining", &MyTimer::timeRemaining)
        .classField("timerIsRunning", &MyTimer::timerIsRunning)
        .field("timeText", &MyTimer::timeText)
        .operation("DisplayTime", &MyTimer::DisplayTime);
}

}  // namespace game
