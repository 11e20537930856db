/*
 * Drives the desktop consent service frame by frame and checks what its callbacks report and
 * whether its dialog is on screen. The fixture runs a sample game flow in which each callback
 * appends a text to a shared list, so a test can compare the whole order of events at once.
 * Requests only register callbacks; answers arrive while frames run, which is why tests advance
 * frames before they look at results. The closing tests work without that fixture and cover
 * reading the definition from settings, installing the services into a platform bundle, and a
 * service that outlives its engine.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/platform/desktop/DesktopAdNetwork.h"
#include "engine/platform/desktop/DesktopConsent.h"
#include "tests/engine/platform/desktop/OverlayFixture.h"

namespace rl::test {
namespace {

// Object paths from the root, with names joined by slashes, in the same form that
// GameObject::path() gives.
constexpr const char* kDialog = "Consent Dialog";
constexpr const char* kAccept = "Consent Dialog/Card/Accept";
constexpr const char* kDecline = "Consent Dialog/Card/Decline";

// A scene with one object, built in code.
class EmptyScene : public SceneBlueprint {
  public:
    std::string name() const override { return "Empty"; }
    void instantiate(Engine& engine) const override { engine.createObject("Ground"); }
};

class DesktopConsentTest : public OverlayTest {
  protected:
    // Has to run before startFlow or loadForm, which dereference the service. Leaving updateError
    // empty means the info update succeeds.
    void make(ConsentStatus status, std::optional<std::string> updateError = {}) {
        consent = std::make_unique<DesktopConsent>(
            engine, DesktopConsentDef{status, std::move(updateError)});
    }
    // Runs before the fixture's own members are destroyed, so the service goes while the engine it
    // refers to still exists.
    void TearDown() override { consent.reset(); }

    // The game's consent flow: update, load the form when one is available, show it while
    // consent is required, and after the answer load (and maybe show) once more.
    void startFlow() {
        consent->requestInfoUpdate({}, [this](const std::optional<std::string>& error) {
            steps.push_back(error ? "update failed:" + *error : "updated");
            // Asked only after a successful update. For a status other than Required the flow ends
            // here with "updated" as its only step.
            if (!error && consent->isFormAvailable()) loadForm();
        });
    }
    // Calls itself again from the dismissal callback. The chain ends because an answer turns the
    // status to Obtained, so the second load stops at the status check; a failed load or show ends
    // it too.
    void loadForm() {
        consent->loadForm([this](const ConsentFormResult& result) {
            steps.push_back(result.error ? "load failed:" + *result.error : "loaded");
            // The step is recorded before this check, so a load that leads to no dialog still
            // leaves "loaded" in the list.
            if (result.error || consent->status() != ConsentStatus::Required) return;
            consent->showForm(result.form, [this](const std::optional<std::string>& error) {
                steps.push_back(error ? "show failed:" + *error : "dismissed");
                if (!error) loadForm();
            });
        });
    }

    std::unique_ptr<DesktopConsent> consent;
    // Filled only by the callbacks, in the order they fire, so an empty list proves that nothing
    // has been answered yet.
    std::vector<std::string> steps;
};

struct StatusCase {
    ConsentStatus status;
    bool dialog;                     // whether the flow puts up the dialog
    std::vector<std::string> steps;  // what the flow went through by then
};

class DesktopConsentStatus : public DesktopConsentTest,
                             public ::testing::WithParamInterface<StatusCase> {};

TEST_P(DesktopConsentStatus, DialogAppearsOnlyWhenConsentIsRequired) {
    const StatusCase c = GetParam();
    make(c.status);
    startFlow();
    EXPECT_TRUE(steps.empty());  // nothing answers inside the call
    // Leaves room for the chain of answers: the update, then the load it starts, then the dialog
    // that the load puts up.
    frames(5);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(live(kDialog) != nullptr, c.dialog);
    EXPECT_EQ(consent->formsShown(), c.dialog ? 1 : 0);
    EXPECT_EQ(consent->status(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, DesktopConsentStatus,
    ::testing::Values(StatusCase{ConsentStatus::Required, true, {"updated", "loaded"}},
                      StatusCase{ConsentStatus::NotRequired, false, {"updated"}},
                      StatusCase{ConsentStatus::Obtained, false, {"updated"}},
                      StatusCase{ConsentStatus::Unknown, false, {"updated"}}));

struct AnswerCase {
    const char* button;
    bool personalised;
};

class DesktopConsentAnswer : public DesktopConsentTest,
                             public ::testing::WithParamInterface<AnswerCase> {};

// Taps a real button instead of calling answer(), so the path from pointer to service is covered.
// Both buttons end in Obtained; they differ only in personalisedAds().
TEST_P(DesktopConsentAnswer, EitherButtonObtainsConsentAndClosesTheDialog) {
    make(ConsentStatus::Required);
    startFlow();
    frames(5);
    // Stops the test here if no dialog came up, as the tap below would have nothing to hit.
    ASSERT_NE(live(kDialog), nullptr);
    tap(GetParam().button);
    // Gives the dismissal callback and the second load it starts time to arrive, which adds the
    // last two entries to the steps.
    frames(3);
    EXPECT_EQ(live(kDialog), nullptr);
    EXPECT_EQ(consent->status(), ConsentStatus::Obtained);
    EXPECT_EQ(consent->personalisedAds(), GetParam().personalised);
    // The form loads again after the answer but is not shown: consent is no longer required.
    EXPECT_EQ(steps, (std::vector<std::string>{"updated", "loaded", "dismissed", "loaded"}));
    EXPECT_EQ(consent->formsShown(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DesktopConsentAnswer,
                         ::testing::Values(AnswerCase{kAccept, true}, AnswerCase{kDecline, false}));

TEST_F(DesktopConsentTest, DialogTakesThePointerFromEverythingBelow) {
    make(ConsentStatus::Required);
    startFlow();
    frames(5);
    GameObject* dialog = live(kDialog);
    ASSERT_NE(dialog, nullptr);
    // The corners of the screen are outside the card: the backdrop takes them.
    for (Vec2 point : {Vec2{2, 2}, Vec2{538, 958}}) {
        Graphic* hit = ui.raycast(point);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject().path(), "Consent Dialog/Backdrop");
    }
    // Loading a scene replaces what the previous one held, so a dialog that is still found cannot
    // belong to the scene.
    engine.addScene(0, std::make_shared<EmptyScene>());
    engine.loadSceneNow(0);
    EXPECT_NE(live(kDialog), nullptr);  // the dialog outlives a scene load
}

// The error callback skips loadForm altogether, so five frames later the list still holds the
// single failure text.
TEST_F(DesktopConsentTest, UpdateErrorAnswersOnTheNextFrameAndShowsNothing) {
    make(ConsentStatus::Required, "The consent server cannot be reached.");
    startFlow();
    EXPECT_TRUE(steps.empty());
    frames(5);
    EXPECT_EQ(steps,
              std::vector<std::string>{"update failed:The consent server cannot be reached."});
    EXPECT_EQ(live(kDialog), nullptr);
}

TEST_F(DesktopConsentTest, FormShowsOnceAndOneDialogAtATime) {
    make(ConsentStatus::Required);
    std::vector<ConsentForm> forms;
    for (int i = 0; i < 2; ++i)
        consent->loadForm([&](const ConsentFormResult& r) { forms.push_back(r.form); });
    frames(1);
    ASSERT_EQ(forms.size(), 2u);
    std::vector<std::string> shown;
    auto note = [&](const std::optional<std::string>& error) {
        shown.push_back(error.value_or("dismissed"));
    };
    consent->showForm(forms[0], note);
    consent->showForm(forms[1], note);  // the first is still open
    // Only the refusal of the second form arrives in this frame. The first form's callback waits
    // until its dialog is answered, so the list has one entry and not two.
    frames(1);
    EXPECT_EQ(shown, std::vector<std::string>{"A consent form is already showing."});
    // Answers without a tap. The return value tells whether a dialog was open to take the answer,
    // which is why the last call in this test returns false.
    EXPECT_TRUE(consent->answer(true));
    frames(1);
    // A form is used up by being shown. With the dialog closed, the refusal now has a different
    // reason from the one given to forms[1].
    consent->showForm(forms[0], note);  // already shown
    frames(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"A consent form is already showing.", "dismissed",
                                               "The consent form is not loaded."}));
    EXPECT_FALSE(consent->answer(false));  // no dialog open
}

TEST(DesktopConsentSettings, StatusAndFailureComeFromTheSettings) {
    log::setEcho(false);
    // Clears the log so that the count of one at the end covers this test's messages alone.
    log::reset();
    Settings settings;
    DesktopConsentDef def = consentDefFromSettings(settings);
    EXPECT_EQ(def.status, ConsentStatus::NotRequired);
    EXPECT_FALSE(def.updateError);

    settings.set("consent_status", "required");
    settings.set("consent_fail", "offline");
    def = consentDefFromSettings(settings);
    EXPECT_EQ(def.status, ConsentStatus::Required);
    EXPECT_EQ(def.updateError, "offline");

    // An unknown word falls back to the default, NotRequired, and not to the "required" that was
    // set before it.
    settings.set("consent_status", "maybe");
    def = consentDefFromSettings(settings);
    EXPECT_EQ(def.status, ConsentStatus::NotRequired);
    EXPECT_EQ(log::errorCount("settings: consent_status wants unknown, notrequired, required or "
                              "obtained, got \"maybe\"; the default is used"),
              1u);
}

TEST(DesktopOverlayInstall, PutsTheAdNetworkAndTheConsentDialogIntoTheBundle) {
    log::setEcho(false);
    Engine engine;
    UISystem ui(engine);
    Settings settings;
    settings.set("consent_status", "required");
    settings.set("ad_fill", "off");
    Platform platform;
    installDesktopAdsAndConsent(platform, engine, settings);
    // The bundle holds interfaces, so the casts prove that the desktop versions were installed and
    // that the settings reached them.
    auto* ads = dynamic_cast<DesktopAdNetwork*>(platform.ads.get());
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->def().fill);
    ASSERT_NE(dynamic_cast<DesktopConsent*>(platform.consent.get()), nullptr);
    EXPECT_EQ(platform.consent->status(), ConsentStatus::Required);
    EXPECT_TRUE(platform.consent->isFormAvailable());
    EXPECT_NE(registry().find("AdOverlay"), nullptr);
    EXPECT_NE(registry().find("ConsentDialog"), nullptr);
}

TEST(DesktopConsentLifetime, ServiceMayOutliveTheEngine) {
    log::setEcho(false);
    auto engine = std::make_unique<Engine>();
    auto ui = std::make_unique<UISystem>(*engine);
    DesktopConsent consent(*engine, {ConsentStatus::Required});
    // The form is shown from inside the load callback, so a single frame is enough to have the
    // dialog up.
    consent.loadForm([&](const ConsentFormResult& r) { consent.showForm(r.form, {}); });
    engine->frame(1.0f / 60);
    ASSERT_NE(consent.dialog(), nullptr);
    // The UI system was built on the engine, so it has to go first.
    ui.reset();
    engine.reset();
    // The service must notice that its dialog went with the engine and return null instead of a
    // stale pointer. Its own destructor then runs with no engine left.
    EXPECT_EQ(consent.dialog(), nullptr);
}

}  // namespace
}  // namespace rl::test
