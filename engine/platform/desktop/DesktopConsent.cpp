/*
 * Runs the consent flow inside the game window, with settings deciding the starting status and a
 * possible update error. A form has to come from loadForm before showForm accepts it and builds
 * the dialog. The dialog's buttons reach ConsentDialog by operation name, and it forwards to
 * answer(), which closes the dialog, records the choice and reports the dismissal. Callbacks are
 * posted through poster_ rather than called directly.
 */
#include "engine/platform/desktop/DesktopConsent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Settings.h"
#include "engine/platform/desktop/DesktopOverlay.h"
#include "engine/ui/UITypes.h"

namespace rl {

namespace {

constexpr Color kConsentDim{0, 0, 0, 0.7f};
constexpr Color kConsentCard{0.96f, 0.96f, 0.97f, 1};
constexpr Color kConsentInk{0.1f, 0.11f, 0.14f, 1};
constexpr Color kAccept{0.3f, 0.72f, 0.42f, 1};
constexpr Color kDecline{0.8f, 0.81f, 0.84f, 1};

// The label renderer breaks lines only where told, so the text carries its own breaks.
constexpr const char* kBody =
    "Ridgeline and its ad partners\n"
    "would like to show you ads\n"
    "picked for you.\n"
    "\n"
    "Accept to allow personalised ads,\n"
    "or decline to see ads that are\n"
    "not personalised.";

}  // namespace

DesktopConsentDef consentDefFromSettings(const Settings& settings) {
    DesktopConsentDef def;
    // An absent setting keeps the default silently; only a present but unrecognised one is logged.
    if (settings.has("consent_status")) {
        std::string text = settings.get("consent_status");
        if (auto status = consentStatusFromName(text))
            def.status = *status;
        else
            log::error(
                "settings: consent_status wants unknown, notrequired, required or "
                "obtained, got \"" +
                text + "\"; the default is used");
    }
    if (std::string fail = settings.get("consent_fail"); !fail.empty()) def.updateError = fail;
    return def;
}

// ---- the dialog's behaviour ----------------------------------------------------------------

void ConsentDialog::Accept() {
    // A dialog can outlast its service until the engine carries out the destruction, so a late
    // press must find a cleared pointer.
    if (service_) service_->answer(true);
}

void ConsentDialog::Decline() {
    if (service_) service_->answer(false);
}

void registerConsentDialogType(TypeRegistry& registry) {
    registerUITypes(registry);
    // The operation names must match the strings in the Call values of buildDialog, since the
    // buttons find them by name.
    registry.add<ConsentDialog, Behaviour>("ConsentDialog")
        .operation("Accept", &ConsentDialog::Accept)
        .operation("Decline", &ConsentDialog::Decline);
}

// ---- the service ------------------------------------------------------------------------------

DesktopConsent::DesktopConsent(Engine& engine, const DesktopConsentDef& def)
    : engine_(engine), def_(def), poster_(engine.mainThread()), status_(def.status) {
    // Fixed here from the configured status; answer() changes status_ but leaves this alone.
    forms_.available = def.status == ConsentStatus::Required;
    registerConsentDialogType(registry());
}

DesktopConsent::~DesktopConsent() {
    // The engine may already be gone (it then took the dialog with it).
    if (ConsentDialog* behaviour = behaviour_.get()) behaviour->service_ = nullptr;
    // engine_ is touched only while the dialog still exists, which is what lets the service
    // outlive the engine.
    if (GameObject* root = dialog_.get()) engine_.destroy(root);
}

GameObject* DesktopConsent::dialog() const {
    GameObject* root = dialog_.get();
    // Destruction is requested first and happens later, so an object already marked for it counts
    // as closed.
    return root && !root->destroyRequested() ? root : nullptr;
}

void DesktopConsent::requestInfoUpdate(const ConsentRequest& /*request*/, ConsentCallback done) {
    poster_.post([done = std::move(done), error = def_.updateError] { callHandler(done, error); });
}

void DesktopConsent::loadForm(std::function<void(const ConsentFormResult& result)> done) {
    // The load happens at the call; only its result waits in the queue.
    poster_.post([done = std::move(done), result = forms_.load()] { callHandler(done, result); });
}

void DesktopConsent::showForm(ConsentForm form, ConsentCallback done) {
    auto refuse = [&](const char* error) {
        // Moving done out is fine because both uses return at once. The error pointer survives
        // until delivery because it refers to a string literal.
        poster_.post([done = std::move(done), error] {
            callHandler(done, std::optional<std::string>(error));
        });
    };
    if (!forms_.loaded(form)) return refuse("The consent form is not loaded.");
    if (dialog()) return refuse("A consent form is already showing.");
    forms_.shown(form);
    ++shown_;
    onDismissed_ = std::move(done);
    buildDialog();
}

bool DesktopConsent::answer(bool personalised) {
    GameObject* root = dialog();
    // A second press after the first answer stops here, so one dismissal is reported per dialog.
    if (!root) return false;
    engine_.destroy(root);
    // Cleared at once so that the dismissal handler can already show another form.
    dialog_.reset();
    status_ = ConsentStatus::Obtained;
    personalised_ = personalised;
    poster_.post(
        [done = std::move(onDismissed_)] { callHandler(done, std::optional<std::string>()); });
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    onDismissed_ = {};
    return true;
}

void DesktopConsent::buildDialog() {
    using overlay::Place;
    GameObject* root = overlay::makeCanvas(engine_, "Consent Dialog", def_.sortingOrder);
    auto* behaviour = root->addComponent<ConsentDialog>();
    behaviour->service_ = this;
    // The backdrop takes every press, so the game and the ads wait for the answer.
    overlay::makePanel(*root, "Backdrop", overlay::stretch(), kConsentDim);
    GameObject* card =
        overlay::makePanel(*root, "Card", overlay::centered({940, 960}), kConsentCard);
    overlay::makeLabel(*card, "Title", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -70}, {-80, 110}},
                       "Your privacy", 68, kConsentInk);
    overlay::makeLabel(*card, "Body", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -460}},
                       kBody, 44, kConsentInk, TextAnchor::UpperCenter);
    // The buttons are 390 wide with centres 225 either side of the middle, so they span 30 to 420
    // on each side: a gap of 60 between them and 50 to the edges of the 940 wide card.
    const Place bottomLeft{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-225, 80}, {390, 150}};
    const Place bottomRight{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {225, 80}, {390, 150}};
    overlay::makeButton(*card, "Decline", bottomLeft, "Decline", kDecline,
                        Call{behaviour, "Decline", {}});
    overlay::makeButton(*card, "Accept", bottomRight, "Accept", kAccept,
                        Call{behaviour, "Accept", {}});
    dialog_.reset(root);
    behaviour_.reset(behaviour);
}

}  // namespace rl
