#pragma once
// The app's own life: quitting, and which kind of device it runs on.
namespace rl {

enum class PlatformKind { Android, IOS, Desktop };

class AppControl {
  public:
    virtual ~AppControl() = default;
    // Asks the app to end; the frame loop stops at the end of the current frame.
    virtual void requestQuit() = 0;
    virtual bool quitRequested() const = 0;
    // The back key means something only on Android.
    virtual PlatformKind kind() const = 0;
};

}  // namespace rl
