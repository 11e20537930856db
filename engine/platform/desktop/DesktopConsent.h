#pragma once
// The consent service of the desktop. The status comes from the settings; where consent is
// required a form is available, and showing it puts a modal dialog over everything in the
// game window (title, a short text about personalised ads, Accept and Decline), built from
// the engine's own UI. Either answer closes it and obtains consent.
//
// Timing: every callback reaches the game through the MainThreadQueue, so the info update
// answers on the next frame and a dismissed dialog reports in the frame of the answer,
// never from inside the call that asked.
//
// The dialog is one root object "Consent Dialog" (a canvas above the ad overlay, surviving
// scene loads): a dim "Backdrop" that takes every pointer press and a "Card" with the
// "Accept" and "Decline" buttons.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/platform/ConsentService.h"
#include "engine/platform/GuardedPoster.h"

namespace rl {

class DesktopConsent;
class Engine;
class GameObject;
class Settings;
class TypeRegistry;

struct DesktopConsentDef {
    ConsentStatus status = ConsentStatus::NotRequired;  // reported until the user answers
    std::optional<std::string> updateError;             // the info update fails with this
    int sortingOrder = 1001;                            // the dialog's canvas, over the ads
};

// "consent_status" (unknown, notrequired, required, obtained; default notrequired) and
// "consent_fail" (an error text the info update answers with; absent or empty: none). An
// unknown status gives one error-log line and the default.
DesktopConsentDef consentDefFromSettings(const Settings& settings);

// The dialog's behaviour: its buttons call "Accept" and "Decline" by name.
class ConsentDialog final : public Behaviour {
  public:
    void Accept();
    void Decline();

  private:
    friend class DesktopConsent;
    DesktopConsent* service_ = nullptr;  // none once the service is gone
};

// Registers ConsentDialog and its operations (the UI types first, when missing).
void registerConsentDialogType(TypeRegistry& registry);

class DesktopConsent final : public ConsentService {
  public:
    // The engine must be running when a form is shown; the service may outlive it.
    explicit DesktopConsent(Engine& engine, const DesktopConsentDef& def = {});
    ~DesktopConsent() override;
    DesktopConsent(const DesktopConsent&) = delete;
    DesktopConsent& operator=(const DesktopConsent&) = delete;

    void requestInfoUpdate(const ConsentRequest& request, ConsentCallback done) override;
    // Where consent is required at start; it stays available after the answer.
    bool isFormAvailable() const override { return forms_.available; }
    ConsentStatus status() const override { return status_; }
    void loadForm(std::function<void(const ConsentFormResult& result)> done) override;
    void showForm(ConsentForm form, ConsentCallback done) override;

    // The user's answer to the open dialog (true: personalised ads allowed). Closes it,
    // obtains consent and reports the dismissal; false when no dialog is open.
    bool answer(bool personalised);

    // Queries.
    int formsShown() const { return shown_; }
    // The latest answer, none before the first.
    std::optional<bool> personalisedAds() const { return personalised_; }
    // The open dialog's root object, or nullptr.
    GameObject* dialog() const;

  private:
    void buildDialog();

    Engine& engine_;
    DesktopConsentDef def_;
    GuardedPoster poster_;
    ConsentStatus status_;
    ConsentForms forms_;
    Ref<GameObject> dialog_;
    Ref<ConsentDialog> behaviour_;
    ConsentCallback onDismissed_;
    int shown_ = 0;
    std::optional<bool> personalised_;
};

}  // namespace rl
