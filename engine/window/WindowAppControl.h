#pragma once
// The app in a window: a quit request (AppExit, or the window closing) ends the frame
// loop after the current frame; the platform kind is what the settings say.
#include "engine/platform/AppControl.h"

namespace rl {

class WindowAppControl final : public AppControl {
  public:
    explicit WindowAppControl(PlatformKind kind) : kind_(kind) {}
    void requestQuit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    PlatformKind kind() const override { return kind_; }

  private:
    bool quit_ = false;
    PlatformKind kind_;
};

}  // namespace rl
