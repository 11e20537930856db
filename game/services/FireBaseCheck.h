#pragma once
// The remote switches: once per app process the first FireBaseCheck probes the internet,
// initialises the cloud services, reads the switch document Games/vantorel and copies its
// "Ads", "IsHollow" and "IsGoogleAds" into the class-wide switches. Until the document has
// arrived, and for the whole process when it cannot be read, every switch is false.
//
// Settings: "probe_url", the public page the probe fetches.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/Cloud.h"

namespace rl {
class TypeRegistry;
}

namespace game {

// The text form of a switch parsed as a boolean word: "true" or "false" in any letter case.
std::optional<bool> parseBooleanWord(std::string_view text);

class FireBaseCheck : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    static inline rl::Ref<FireBaseCheck> instance;
    static inline bool IsAdsOn = false;      // ads at all
    static inline bool IsGoogleAds = false;  // banners and the reward button, with IsAdsOn
    static inline bool IsHollow = false;     // background theme 10 is free

    bool isFirebasInit = false;  // the cloud services reported available; nothing reads it

    void Awake() override;
    void Start() override;

    void CheckInternet();
    // The probe: one GET of the probe address, waited for frame by frame; `action` learns
    // whether it came back without an error.
    rl::Routine CheckInternetConnection(std::function<void(bool)> action);
    void InitFireBase();
    // Fetches the document and applies it; returns at once.
    void GetDocumentData(const std::string& collectionName, const std::string& documentId);

    // Push messaging: both only write to the log.
    void OnTokenReceived(rl::Cloud& sender, const std::string& token);
    void OnMessageReceived(rl::Cloud& sender, const rl::PushMessage& e);

  private:
    void OnProbeResult(bool reachable);
    void OnDocument(const rl::CloudDocument& document);
};

}  // namespace game
