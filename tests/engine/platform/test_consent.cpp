/*
 * Drives a headless consent service through a main-thread queue and checks when its answers
 * arrive. A request, a form load and a shown form deliver their callbacks from the queue, so a
 * case scripts the service, makes the call, drains, then reads what the callback stored. A form
 * has to be loaded before it is shown. The status-name test at the end stands apart and needs no
 * queue.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/HeadlessConsent.h"

namespace rl {
namespace {

class HeadlessConsentTest : public ::testing::Test {
  protected:
    // The callback writes to a local by reference, so the drain has to happen before the return.
    // It also runs whatever else was already queued.
    ConsentFormResult loadForm() {
        ConsentFormResult result;
        consent.loadForm([&](const ConsentFormResult& r) { result = r; });
        queue.drain();
        return result;
    }

    MainThreadQueue queue;
    // Declared after the queue: members are built in order and destroyed in reverse, so the
    // service gets a finished queue and goes away before it.
    HeadlessConsent consent{queue};
};

TEST_F(HeadlessConsentTest, InfoUpdateReportsTheScriptedErrorOnTheNextDrain) {
    consent.setUpdateError("No network");
    // The outer optional says whether the callback ran, the inner one carries its error. Empty
    // outside means not called yet; a held nullopt means called without an error.
    std::optional<std::optional<std::string>> outcome;
    consent.requestInfoUpdate({.underAgeOfConsent = false},
                              [&](const std::optional<std::string>& error) { outcome = error; });
    EXPECT_FALSE(outcome);
    queue.drain();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, "No network");
    ASSERT_TRUE(consent.lastRequest());
    EXPECT_FALSE(consent.lastRequest()->underAgeOfConsent);

    // outcome still holds "No network" here, so the nullopt check below also proves that the
    // second callback ran.
    consent.setUpdateError(std::nullopt);
    consent.requestInfoUpdate({},
                              [&](const std::optional<std::string>& error) { outcome = error; });
    queue.drain();
    EXPECT_EQ(*outcome, std::nullopt);
    EXPECT_EQ(consent.updateCount(), 2);
}

TEST_F(HeadlessConsentTest, ShownFormIsAnsweredOnTheNextDrainAndTurnsTheStatusObtained) {
    consent.setStatus(ConsentStatus::Required);
    consent.setFormAvailable(true);
    ConsentForm form = loadForm().form;
    ASSERT_TRUE(form);

    std::optional<std::optional<std::string>> dismissed;
    consent.showForm(form, [&](const std::optional<std::string>& error) { dismissed = error; });
    EXPECT_EQ(consent.formsShown(), 1);
    EXPECT_EQ(consent.status(), ConsentStatus::Required);  // the user has not answered yet
    EXPECT_FALSE(dismissed);
    queue.drain();
    ASSERT_TRUE(dismissed);
    EXPECT_EQ(*dismissed, std::nullopt);
    EXPECT_EQ(consent.status(), ConsentStatus::Obtained);

    // A form shows once.
    consent.showForm(form, [&](const std::optional<std::string>& error) { dismissed = error; });
    queue.drain();
    EXPECT_EQ(*dismissed, "The consent form is not loaded.");
    EXPECT_EQ(consent.formsShown(), 1);
}

TEST_F(HeadlessConsentTest, AnswerStatusCanKeepTheFormRequired) {
    consent.setStatus(ConsentStatus::Required);
    consent.setFormAvailable(true);
    consent.setAnswer(ConsentStatus::Required);
    for (int i = 0; i < 2; ++i) {
        // Each round loads a new form because a form shows once. The answer keeps the status at
        // Required, so the second load still yields a form. The empty callback checks that showing
        // works without a listener.
        consent.showForm(loadForm().form, {});
        queue.drain();
    }
    EXPECT_EQ(consent.formsShown(), 2);
    EXPECT_EQ(consent.status(), ConsentStatus::Required);
}

TEST_F(HeadlessConsentTest, LoadWithoutAvailableFormFails) {
    ConsentFormResult result = loadForm();
    EXPECT_FALSE(result.form);
    EXPECT_EQ(result.error, "No consent form is available.");
    EXPECT_FALSE(consent.isFormAvailable());
}

TEST(ConsentStatusNames, RoundTripAndRejectUnknownWords) {
    for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired,
                            ConsentStatus::Required, ConsentStatus::Obtained}) {
        EXPECT_EQ(consentStatusFromName(consentStatusName(s)), s);
    }
    EXPECT_EQ(consentStatusName(ConsentStatus::NotRequired), "notrequired");
    // Lookup takes the exact lower-case word: neither a capital nor an inner space is forgiven.
    EXPECT_EQ(consentStatusFromName("Required"), std::nullopt);
    EXPECT_EQ(consentStatusFromName("not required"), std::nullopt);
}

}  // namespace
}  // namespace rl
