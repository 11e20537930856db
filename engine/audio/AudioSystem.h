#pragma once
// The audio's place in the frame: at the end of every frame the mixer moves on by the
// frame's unscaled time, so what plays during a frame has sounded for that frame by the
// next one, whatever the game's time scale.
#include "engine/core/Engine.h"

namespace rl {

class Mixer;

class AudioSystem final : public EngineSystem {
  public:
    // Joins the engine's frame and provides `mixer` as its Mixer service. The mixer must
    // outlive the engine's objects: sources give their voices back when they go.
    AudioSystem(Engine& engine, Mixer& mixer);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    Mixer& mixer() { return mixer_; }
    void onFrameEnd() override;

  private:
    Engine& engine_;
    Mixer& mixer_;
};

}  // namespace rl
