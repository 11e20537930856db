#pragma once
// The app's own life: quitting, which kind of device it runs on, and whether the player
// is looking at it.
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

    // Whether the app has the player's attention: false while its window is in the
    // background or minimised (the window, or a script, says so). True at start.
    bool focused() const { return focused_; }
    void setFocused(bool focused) { focused_ = focused; }

  private:
    bool focused_ = true;
};

}  // namespace rl
