#pragma once
// Records every run, step by step, from the moment the car may be driven to the impact on
// the egg. A run that beats the best distance leaves its recording as the best run's, in the
// saved data. Keeps the run's ghost (a copy of the scene's ghost template that takes the
// best run's car), while the ghost is switched on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/flow/RunRecording.h"

namespace rl {
class Template;
class Text;
class TypeRegistry;
}  // namespace rl

namespace game {

class GhostCar;

class RunRecorder : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    static inline rl::Ref<RunRecorder> instance;
    // Receives every finished run's recording (the app's --record); empty for none.
    static inline std::function<void(const std::vector<std::uint8_t>&)> OnRunRecorded;

    static constexpr const char* kBestRunKey = "bestRun";    // saved bytes: the best run
    static constexpr const char* kGhostOffKey = "GhostOff";  // saved int: 1 = ghost off

    // Filled in the scene.
    rl::Ref<rl::Text> GhostButtonText;        // the pause panel's ghost button label
    const rl::Template* FlagPref = nullptr;   // the flag where the best run ended
    const rl::Template* GhostPref = nullptr;  // the ghost: an object with a GhostCar

    RunRecording run;   // this run's recording so far
    RunRecording best;  // the best run's, as loaded at the start of this scene
    bool hasBest = false;
    int bestSteps = 0;       // steps of the best run's recording, 0 without one
    int bestMetres = -1;     // the distance it states, -1 without one
    int steps = 0;           // physics steps since the drive became possible
    bool recording = false;  // between the drive becoming possible and the impact
    bool finished = false;   // the run ended and its recording is complete
    rl::Ref<GhostCar> ghost;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // The pause panel's ghost button: switches the saved preference.
    void ToggleGhost();
    // The ghost is on: the settings file allows it and the player has not switched it off.
    bool ghostEnabled() const;

  private:
    void sample();
    void record();  // one step: the pose, the count, the ghost
    void finish();
    void keepGhost();
    void showGhostSetting();
    std::vector<rl::Transform*> bodies_;
    std::vector<RunPose> pose_;       // reused by sample()
    bool settingsAllowGhost_ = true;  // "ghost" of the settings file, read once a load
};

}  // namespace game
