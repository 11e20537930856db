/*
 * Runs the consent flow as a chain of callbacks: the info update leads to a form load, the load to
 * showing the form, and the player's answer to another load. The chain ends at an error, when no
 * form is available, or when a load finds the status no longer Required. Each callback carries a
 * Ref to the script and tests it before use, because the service may answer after the object is
 * gone.
 */
#include "game/services/GDPRScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/GameServices.h"

namespace game {

rl::ConsentService* GDPRScript::consent() const {
    return platform().consent.get();
}

void GDPRScript::Start() {
    engine().dontDestroyOnLoad(&gameObject());
    rl::ConsentService* service = consent();
    if (!service) return;
    rl::ConsentRequest request;
    request.underAgeOfConsent = false;
    rl::Ref<GDPRScript> self(this);
    service->requestInfoUpdate(request, [self](const std::optional<std::string>& error) {
        if (self) self->OnConsentInfoUpdated(error);
    });
}

void GDPRScript::OnConsentInfoUpdated(const std::optional<std::string>& error) {
    if (error) {
        rl::log::error(*error);
        return;
    }
    rl::ConsentService* service = consent();
    // With no form on offer the flow ends here without a log line.
    if (service && service->isFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
    rl::ConsentService* service = consent();
    if (!service) return;
    rl::Ref<GDPRScript> self(this);
    service->loadForm([self](const rl::ConsentFormResult& result) {
        if (self) self->OnLoadConsentForm(result.form, result.error);
    });
}

void GDPRScript::OnLoadConsentForm(rl::ConsentForm consentForm,
                                   const std::optional<std::string>& error) {
    if (error) {
        rl::log::error(*error);
        return;
    }
    // Kept before the status check, so the field holds the newest form even when it is not shown.
    _consentForm = consentForm;
    rl::ConsentService* service = consent();
    // This check ends the loop of load, show and load again: once the status has left Required,
    // the reloaded form is only stored.
    if (!service || service->status() != rl::ConsentStatus::Required) return;
    rl::Ref<GDPRScript> self(this);
    service->showForm(_consentForm, [self](const std::optional<std::string>& showError) {
        if (self) self->OnShowForm(showError);
    });
}

// After the player's answer a fresh form is loaded, and shown again only while the status
// is still "required".
void GDPRScript::OnShowForm(const std::optional<std::string>& error) {
    if (error) {
        rl::log::error(*error);
        return;
    }
    LoadConsentForm();
}

void GDPRScript::bind(rl::TypeRegistry& r) {
    r.add<GDPRScript, rl::Behaviour>("GDPRScript");
}

}  // namespace game
