#include "game/flow/RunRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameOver.h"
#include "game/flow/GhostCar.h"
#include "game/flow/Keys.h"

namespace game {
namespace {

std::uint8_t driveInput() {
    std::uint8_t input = 0;
    if (FollowCamera* run = FollowCamera::instance.get()) {
        if (run->MoveRight) input |= kInputRightButton;
        if (run->MoveLeft) input |= kInputLeftButton;
    }
    if (rl::input().getKey(rl::Key::Right)) input |= kInputRightKey;
    if (rl::input().getKey(rl::Key::Left)) input |= kInputLeftKey;
    return input;
}

}  // namespace

bool RunRecorder::ghostEnabled() const {
    return settingsAllowGhost_ && prefs().getInt(kGhostOffKey) == 0;
}

void RunRecorder::Awake() {
    instance = this;
}

void RunRecorder::Start() {
    settingsAllowGhost_ = settings().get("ghost", "true") != "false";
    FollowCamera* runController = FollowCamera::instance.get();
    if (runController && runController->Player)
        for (rl::GameObject* body : carBodies(*runController->Player))
            bodies_.push_back(&body->transform());
    run.car = runController ? runController->PlayerIndex : 0;
    run.theme = prefs().getInt(keys::kLiveBack);
    run.seed = engine().random().seed();
    run.parts = static_cast<int>(bodies_.size());
    pose_.resize(bodies_.size());

    const auto bytes = prefs().getBlob(kBestRunKey);
    if (!bytes.empty()) {
        std::string error;
        hasBest = decodeRecording(bytes, best, error);
        if (!hasBest) rl::log::error("the best run's recording cannot be read: " + error);
        bestSteps = hasBest ? best.steps() : 0;
        bestMetres = hasBest ? best.metres : -1;
    }
    keepGhost();
    showGhostSetting();
}

void RunRecorder::FixedUpdate() {
    if (finished || bodies_.empty()) return;
    if (!recording) {
        if (!FollowCamera::PlayerMovement || FollowCamera::GameOver) return;
        recording = true;
        run.step = rl::time().fixedDeltaTime();
    }
    record();
    if (FollowCamera::GameOver) finish();
}

void RunRecorder::record() {
    sample();
    ++steps;
    if (ghost) ghost->follow(steps);
}

void RunRecorder::sample() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        const rl::Vec3 at = bodies_[i]->position();
        pose_[i] = {at.x, at.y, bodies_[i]->rotation()};
    }
    if (run.steps() < RunRecording::kMaxSteps) run.add(driveInput(), pose_);
}

// The impact ended the run: its recording is complete. A best run's replaces the saved one
// in the frame's write of the saved data, in one transaction with the best distance, so a
// kill at any moment leaves either the old best and its recording or the new ones.
void RunRecorder::finish() {
    recording = false;
    finished = true;
    run.metres = FollowCamera::LiveScore;
    const std::vector<std::uint8_t> bytes = encodeRecording(run);
    if (GameOver::beatBest) prefs().setBlob(kBestRunKey, bytes);
    if (OnRunRecorded) OnRunRecorded(bytes);
}

void RunRecorder::Update() {
    // The impact of this frame's steps ends the recording in this frame, so the saved data
    // takes the new best distance and its recording in the same write.
    if (recording && FollowCamera::GameOver) {
        record();
        finish();
    }
    keepGhost();
}

// Makes the ghost when it is wanted and missing, and removes it when switched off.
void RunRecorder::keepGhost() {
    const bool wanted = hasBest && ghostEnabled();
    if (wanted && !ghost) {
        FollowCamera* runController = FollowCamera::instance.get();
        const int car = best.car;
        if (!runController || car < 0 ||
            car >= static_cast<int>(runController->PlayerList.size()) ||
            !runController->PlayerList[static_cast<std::size_t>(car)]) {
            rl::log::error("ghost: the best run drove car " + std::to_string(car) +
                           ", which is not in the car list; no ghost");
            hasBest = false;
            return;
        }
        rl::GameObject* object = GhostPref ? engine().instantiate(*GhostPref) : nullptr;
        GhostCar* made = object ? object->getComponent<GhostCar>() : nullptr;
        if (!made) rl::log::error("ghost: the recorder's GhostPref makes no GhostCar; no ghost");
        if (!made || !made->build(best, *runController->PlayerList[static_cast<std::size_t>(car)],
                                  FlagPref, prefs().getInt(keys::kBest))) {
            if (object) engine().destroy(object);
            hasBest = false;
            return;
        }
        ghost = made;
        if (recording || finished) ghost->follow(steps);
    } else if (!wanted && ghost) {
        engine().destroy(&ghost->gameObject());
        ghost = nullptr;
    }
}

void RunRecorder::ToggleGhost() {
    if (SoundController::Instance) SoundController::Instance->OnButtonTap();
    prefs().setInt(kGhostOffKey, prefs().getInt(kGhostOffKey) == 0 ? 1 : 0);
    keepGhost();
    showGhostSetting();
}

// The pause panel's ghost button says whether the ghost is on.
void RunRecorder::showGhostSetting() {
    if (GhostButtonText) GhostButtonText->text = ghostEnabled() ? "GHOST: ON" : "GHOST: OFF";
}

void RunRecorder::bind(rl::TypeRegistry& r) {
    // The recorder runs its steps after the run controller's; it moves the ghost itself.
    using R = RunRecorder;
    r.add<R, rl::Behaviour>("RunRecorder")
        .order(50)
        .instance("instance", &R::instance)
        .field("GhostButtonText", &R::GhostButtonText)
        .field("FlagPref", &R::FlagPref)
        .field("GhostPref", &R::GhostPref)
        .field("hasBest", &R::hasBest)
        .field("bestSteps", &R::bestSteps)
        .field("bestMetres", &R::bestMetres)
        .field("steps", &R::steps)
        .field("recording", &R::recording)
        .field("finished", &R::finished)
        .field("ghost", &R::ghost)
        .operation("ToggleGhost", &R::ToggleGhost);
}

}  // namespace game
