#pragma once
// The demo's console: behaviours that put the input and every platform service through
// their paces, each step written to the log, so scripts can watch the platform at work
// without the game. DemoInput logs keys, the pointer and button calls; DemoServices
// wraps the cloud, the web probe, ads, consent, haptics, the URL opener and quitting
// in operations a script (or a button) calls by name.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/platform/AdNetwork.h"

namespace rl {
class TypeRegistry;
}

namespace rl::demo {

class DemoInput : public Behaviour {
  public:
    int clicks = 0;  // Click() calls (a button's onClick)
    int downs = 0;   // Down() calls (a button's onDown)
    int ups = 0;     // Up() calls (a button's onUp)
    bool leftHeld = false;
    bool rightHeld = false;
    bool pointerHeld = false;
    Vec2 pointer;  // where the pointer is, screen pixels

    void Update() override;
    void Click();
    void Down();
    void Up();
};

class DemoServices : public Behaviour {
  public:
    std::string lastDocument;  // the switch document's fields as text, after ReadSwitches
    int rewards = 0;           // rewards earned

    void Subscribe();     // push token and message handlers
    void CheckCloud();    // the dependency check
    void ReadSwitches();  // document "vantorel" of collection "Games"
    void Probe();         // GET of the probe address, and the reachability
    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewarded();
    void ShowRewarded();
    void AskConsent();    // information update, then the form when one is required
    void Buzz(int kind);  // 0 light, 1 warning, 2 failure
    void OpenPrivacy();
    void Quit();

    void OnDestroy() override;

  private:
    AdId banner_, interstitial_, rewarded_;
};

void registerDemoConsoleTypes(TypeRegistry& registry);

}  // namespace rl::demo
