#pragma once
// The app without a window: remembers a quit request; the platform kind is settable and
// starts as Android, the game's home platform, so the back key can be exercised.
#include "engine/platform/AppControl.h"

namespace rl {

class HeadlessAppControl final : public AppControl {
  public:
    void requestQuit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }  // app.quit
    PlatformKind kind() const override { return kind_; }
    void setKind(PlatformKind kind) { kind_ = kind; }

  private:
    bool quit_ = false;
    PlatformKind kind_ = PlatformKind::Android;
};

}  // namespace rl
