/*
 * Runs the game on headless services to pin down when the GDPR consent form is shown and how the
 * connectivity checker answers. Tests set the service state they need, drive the app with start()
 * and run(), then read the services' counters, the log and the live behaviours. Consent status and
 * errors are set before start(), while reachability is changed after it. The two reload tests show
 * opposite rules: consent scripts add up with scene loads, whereas the connectivity checker stays
 * single.
 */
#include <gtest/gtest.h>

#include "tests/game/services/ServicesFixture.h"

namespace game::test {
namespace {

using rl::ConsentStatus;

class Consent : public ServicesGame {
  protected:
    void SetUp() override {
        ServicesGame::SetUp();
        withConsent = true;
    }
    rl::HeadlessConsent& consent() { return *net.consent; }
};

struct ConsentCase {
    // Becomes part of the test's name, so GoogleTest needs it unique within the table and made of
    // letters, digits or underscores.
    const char* name;
    ConsentStatus status;
    bool formAvailable;
    int shown;  // forms shown once the flow has settled (the answer makes the status obtained)
    friend void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }
};

class ConsentFlow : public Consent, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentFlow, TheFormShowsOnlyWhileConsentIsRequired) {
    const ConsentCase& c = GetParam();
    consent().setStatus(c.status);
    consent().setFormAvailable(c.formAvailable);
    start();
    run(20);
    EXPECT_EQ(consent().formsShown(), c.shown);
    EXPECT_EQ(consent().updateCount(), 1);
    ASSERT_TRUE(consent().lastRequest());
    EXPECT_FALSE(consent().lastRequest()->underAgeOfConsent);
    GDPRScript* script = engine.findObject("GDPR")->getComponent<GDPRScript>();
    // Loading and showing are separate steps: the NotRequired row expects zero forms shown and yet
    // a loaded form in the script.
    EXPECT_EQ(static_cast<bool>(script->_consentForm), c.formAvailable)
        << "a form is loaded whenever one is available";
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, ConsentFlow,
    ::testing::Values(ConsentCase{"Required", ConsentStatus::Required, true, 1},
                      ConsentCase{"RequiredWithoutAForm", ConsentStatus::Required, false, 0},
                      ConsentCase{"NotRequired", ConsentStatus::NotRequired, true, 0},
                      ConsentCase{"Obtained", ConsentStatus::Obtained, true, 0},
                      ConsentCase{"Unknown", ConsentStatus::Unknown, true, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Consent, TheFormComesBackWhileTheAnswerLeavesConsentRequired) {
    consent().setStatus(ConsentStatus::Required);
    consent().setFormAvailable(true);
    // An answer that keeps the status at Required sends the flow round again, unlike the Required
    // row above, which settles after one form.
    consent().setAnswer(ConsentStatus::Required);
    start();
    run(3);
    // The checks compare counts taken at different moments, so they don't depend on how many steps
    // one round takes.
    const int early = consent().formsShown();
    EXPECT_GE(early, 1);
    run(10);
    EXPECT_GT(consent().formsShown(), early) << "each answer loads and shows a fresh form";
    consent().setAnswer(ConsentStatus::Obtained);
    // This run lets a form that is already on its way finish under the new answer; the next one
    // must then add nothing.
    run(10);
    const int settled = consent().formsShown();
    run(10);
    EXPECT_EQ(consent().formsShown(), settled);
}

TEST_F(Consent, AnUpdateErrorIsOneErrorLineAndNothingElse) {
    consent().setStatus(ConsentStatus::Required);
    // Required status with a form available would show one form, as in the table above, so the
    // zero below can be put down to the error.
    consent().setFormAvailable(true);
    consent().setUpdateError("The consent service cannot be reached.");
    start();
    run(20);
    EXPECT_EQ(rl::log::errorCount("The consent service cannot be reached."), 1u);
    EXPECT_EQ(rl::log::lastError(), "The consent service cannot be reached.");
    EXPECT_EQ(consent().formsShown(), 0);
    EXPECT_FALSE(engine.findObject("GDPR")->getComponent<GDPRScript>()->_consentForm);
}

TEST_F(Consent, EveryLoadOfItsSceneAddsAnotherSurvivingFlow) {
    consent().setStatus(ConsentStatus::NotRequired);
    start();
    run(5);
    engine.loadScene(0);
    run(5);
    EXPECT_EQ(consent().updateCount(), 2);
    int scripts = 0;
    // The cast gives null for other behaviour types, so each comparison adds 1 for a GDPRScript
    // and 0 for anything else.
    for (rl::Behaviour* b : engine.liveBehaviours())
        scripts += dynamic_cast<GDPRScript*>(b) != nullptr;
    EXPECT_EQ(scripts, 2);
}

struct ReachCase {
    const char* name;
    rl::NetworkReachability reachability;
    bool connected;
    const char* line;
    friend void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }
};

class ConnectivityProbe : public ServicesGame, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ConnectivityProbe, AnswersFromTheDevicesReachability) {
    const ReachCase& c = GetParam();
    start();
    // Set after start(), so the answer has to come from the state at the time of the call, not
    // from one remembered at start-up.
    net.reachability->set(c.reachability);
    // Start-up may already have sent requests, so the test compares against this count rather than
    // zero.
    const int requests = net.web->requestCount();
    EXPECT_EQ(InternetConnectivityChecker::instent->CheckInternetConnection(), c.connected);
    EXPECT_EQ(rl::log::last(), c.line);
    EXPECT_EQ(rl::log::count(c.line), 1u);
    EXPECT_EQ(net.web->requestCount(), requests) << "a local look: nothing is sent";
}

INSTANTIATE_TEST_SUITE_P(
    Reachability, ConnectivityProbe,
    ::testing::Values(ReachCase{"AeroplaneMode", rl::NetworkReachability::NotReachable, false,
                                "No internet connection"},
                      ReachCase{"WiFi", rl::NetworkReachability::LocalAreaNetwork, true,
                                "Internet connection available"},
                      ReachCase{"CarrierData", rl::NetworkReachability::CarrierData, true,
                                "Internet connection available"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ServicesGame, OneConnectivityCheckerSurvivesEveryReload) {
    start();
    run(2);
    InternetConnectivityChecker* first = InternetConnectivityChecker::instent.get();
    ASSERT_TRUE(first);
    engine.loadScene(0);
    run(2);
    // The same address together with a count of one shows that the reload kept the first checker
    // and left no second one.
    EXPECT_EQ(InternetConnectivityChecker::instent.get(), first);
    int checkers = 0;
    for (rl::Behaviour* b : engine.liveBehaviours())
        checkers += dynamic_cast<InternetConnectivityChecker*>(b) != nullptr;
    EXPECT_EQ(checkers, 1);
    const rl::TypeInfo* type = rl::registry().find("InternetConnectivityChecker");
    // Looks the operation up by its registered name, and stops here if the type or operation is
    // absent, before the next line would dereference null.
    ASSERT_TRUE(type && type->operation("CheckInternetConnection"));
    type->operation("CheckInternetConnection")->call(first, rl::Value());
    EXPECT_EQ(rl::log::last(), "Internet connection available");
}

}  // namespace
}  // namespace game::test
