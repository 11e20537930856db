/*
 * Follows the start-up chain that probes the network, connects Firebase, reads one document and
 * applies its Ads, IsHollow and IsGoogleAds switches before the ad manager starts. Tests prepare
 * the document or a failing service first, call startAndSettle(), and then compare the logged
 * lines, the static switches, the reward button and the ad network. The failure table shows where
 * the chain stops for each fault and which switches were already stored by then. The remaining
 * tests cover scene reloads, push events and the probe address setting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/services/LogLines.h"
#include "tests/game/services/ServicesFixture.h"

namespace game::test {
namespace {

using Lines = std::vector<std::string>;

// The lines logged from the probe up to the point where the document's content is judged. Tests
// compare them literally, so spelling, dashes and order all count.
const Lines kUpToTheDocument = {
    "--------------------------- Interner Available",
    "------------------------------------Connecting Firebase...",
    "------------------------------------- Firebase init done",
    "-----------------------000000000000000",
    "-----------------------111111111111111111",
};

// Works on a copy, so the shared prefix stays the same for the other tests and table rows.
Lines upToTheDocumentAnd(const Lines& more) {
    Lines all = kUpToTheDocument;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

class RemoteSwitches : public ServicesGame {
  protected:
    // Runs the app start until the chain has nothing more to do.
    void startAndSettle() {
        start();
        run(30);
    }
    LogLines log;
};

TEST_F(RemoteSwitches, AdsOnShowTheRewardButtonAndStartTheAdManager) {
    // Starting with a hidden button makes the later activeSelf() check prove that the chain
    // switched it on. This has to be set before start().
    adsButtonShownByScene = false;
    setDocument(R"({"Ads": true, "IsGoogleAds": true, "IsHollow": false, "Other": 3})");
    startAndSettle();

    // The whole sequence is compared, so an extra, missing or reordered line fails. The sixth line
    // joins the value of Ads and its type name: true and Boolean give "trueBoolean".
    EXPECT_EQ(log.serviceLines(),
              upToTheDocumentAnd({"-----------------------trueBoolean", "Ads Initialised !!",
                                  "Loading the rewarded ad.",
                                  "Rewarded ad loaded with response : headless ad network, unit "
                                  "ca-app-pub-3940256099942544/5224354917",
                                  "Interstitial ad loaded !!headless ad network, unit "
                                  "ca-app-pub-3940256099942544/1033173712"}));
    EXPECT_TRUE(FireBaseCheck::IsAdsOn);
    EXPECT_TRUE(FireBaseCheck::IsGoogleAds);
    EXPECT_FALSE(FireBaseCheck::IsHollow);
    EXPECT_TRUE(FireBaseCheck::instance->isFirebasInit);
    EXPECT_TRUE(adsButton()->activeSelf());
    EXPECT_EQ(net.cloud->lastCollection(), "Games");
    EXPECT_EQ(net.cloud->lastDocumentId(), "vantorel");
    EXPECT_TRUE(net.cloud->analyticsEnabled());
    EXPECT_TRUE(network().initialized());
    EXPECT_TRUE(ads().interstitialReady());
    EXPECT_TRUE(ads().rewardedReady());
    // No probe_url is set in this test, so this is the address used by default.
    EXPECT_EQ(net.web->lastUrl(), "https://www.wikipedia.org/");
}

TEST_F(RemoteSwitches, AdsOffHideTheRewardButtonButTheOtherFieldsStillCount) {
    setDocument(R"({"Ads": false, "IsHollow": true, "IsGoogleAds": true})");
    startAndSettle();
    EXPECT_FALSE(FireBaseCheck::IsAdsOn);
    EXPECT_TRUE(FireBaseCheck::IsHollow);
    EXPECT_TRUE(FireBaseCheck::IsGoogleAds);
    // The scene shows the button by default, as the failure table relies on, so finding it hidden
    // means the switch was applied.
    EXPECT_FALSE(adsButton()->activeSelf());
    EXPECT_FALSE(network().initialized());
    EXPECT_EQ(network().loadCount(rl::AdKind::Interstitial), 0);
}

TEST_F(RemoteSwitches, BooleanWordsInTextCountInAnyLetterCase) {
    setDocument(R"({"Ads": "TRUE", "IsHollow": "fAlSe", "IsGoogleAds": "True"})");
    startAndSettle();
    // Index 5 is the first line after the five of kUpToTheDocument. It keeps the text's own letter
    // case and names the type String, though the switch still reads as true.
    EXPECT_EQ(log.serviceLines()[5], "-----------------------TRUEString");
    EXPECT_TRUE(FireBaseCheck::IsAdsOn);
    EXPECT_FALSE(FireBaseCheck::IsHollow);
    EXPECT_TRUE(FireBaseCheck::IsGoogleAds);
    EXPECT_TRUE(network().initialized());
}

TEST(BooleanWord, OnlyTrueAndFalse) {
    EXPECT_EQ(parseBooleanWord("true"), true);
    EXPECT_EQ(parseBooleanWord("FALSE"), false);
    EXPECT_EQ(parseBooleanWord("tRUE"), true);
    // These give nullopt rather than false, so a caller can tell an unusable value from a real
    // "false". Spaces aren't trimmed, and digits or "yes" don't count.
    for (const char* text : {"", "1", "0", "yes", "on", " true", "true ", "truee", "t"})
        EXPECT_EQ(parseBooleanWord(text), std::nullopt) << '"' << text << '"';
}

// What a failed step leaves: the lines logged, and switches, button and ad manager untouched.
struct FailureCase {
    const char* name;
    // Called before start(), with the fixture for changes such as dropCloud() and with the
    // headless services for the rest.
    std::function<void(ServicesGame&, rl::HeadlessServices&)> arrange;
    Lines lines;
    // Rows that leave these out get false from aggregate initialisation. A trailing "true" sets
    // adsOn alone, and "true, true" sets adsOn and hollow.
    bool adsOn, hollow, googleAds;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchFailures : public RemoteSwitches, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SwitchFailures, TheChainEndsWhereItFailsAndAdsStayOff) {
    const FailureCase& c = GetParam();
    c.arrange(*this, net);
    startAndSettle();
    EXPECT_EQ(log.serviceLines(), c.lines);
    // IsAdsOn may be true here even though no ads start: a switch stored before the failing field
    // keeps its value.
    EXPECT_EQ(FireBaseCheck::IsAdsOn, c.adsOn);
    EXPECT_EQ(FireBaseCheck::IsHollow, c.hollow);
    EXPECT_EQ(FireBaseCheck::IsGoogleAds, c.googleAds);
    EXPECT_TRUE(adsButton()->activeSelf()) << "the button keeps the scene's visibility";
    EXPECT_FALSE(network().initialized()) << "the ad manager is never started";
}

// Shared by the DependencyFails and NoCloudAtAll rows, which end with the same three lines.
const char* const kSorry = "-----------------------------------Sorry, can't go further,";

INSTANTIATE_TEST_SUITE_P(
    Table, SwitchFailures,
    ::testing::Values(
        FailureCase{"ProbeFails",
                    [](auto&, auto& n) { n.setNetwork(false); },
                    {"--------------------------- Interner Not available"}},
        FailureCase{"DependencyFails",
                    [](auto&, auto& n) { n.cloud->setDependenciesAvailable(false); },
                    {"--------------------------- Interner Available",
                     "------------------------------------Connecting Firebase...", kSorry,
                     "F. dependency not resolved.", "Please restart the game."}},
        FailureCase{"RequestFails",
                    [](auto&, auto& n) { n.cloud->setDocumentFailure("deadline exceeded"); },
                    upToTheDocumentAnd({"ERROR: Failed to get document: deadline exceeded"})},
        FailureCase{"DocumentMissing", [](auto&, auto& n) { n.cloud->setDocumentMissing(); },
                    upToTheDocumentAnd({"Document does not exist."})},
        FailureCase{"AdsMissing",
                    [](auto&, auto& n) {
                        // Without Ads the chain ends without logging a value line, and the two
                        // valid switches that are present stay off.
                        n.cloud->setDocument(
                            nlohmann::json::parse(R"({"IsHollow": true, "IsGoogleAds": true})"));
                    },
                    kUpToTheDocument},
        FailureCase{"AdsTheNumberOne",
                    [](auto&, auto& n) {
                        // The number 1 isn't taken as true. Its value and type are logged as
                        // "1Int64", then the chain ends before IsHollow is stored.
                        n.cloud->setDocument(nlohmann::json::parse(
                            R"({"Ads": 1, "IsHollow": true, "IsGoogleAds": true})"));
                    },
                    upToTheDocumentAnd({"-----------------------1Int64"})},
        FailureCase{"HollowNotAWord",
                    [](auto&, auto& n) {
                        // Ads is stored first and stays true. "yes" is no boolean word, so the
                        // chain stops at IsHollow and IsGoogleAds stays false although the
                        // document says true.
                        n.cloud->setDocument(nlohmann::json::parse(
                            R"({"Ads": true, "IsHollow": "yes", "IsGoogleAds": true})"));
                    },
                    upToTheDocumentAnd({"-----------------------trueBoolean"}), true},
        FailureCase{"GoogleAdsMissing",
                    [](auto&, auto& n) {
                        // The chain gets one field further than in the row above: Ads and IsHollow
                        // are stored, and the missing IsGoogleAds still keeps the ad manager from
                        // starting.
                        n.cloud->setDocument(
                            nlohmann::json::parse(R"({"Ads": true, "IsHollow": true})"));
                    },
                    upToTheDocumentAnd({"-----------------------trueBoolean"}), true, true},
        FailureCase{"NoCloudAtAll",
                    [](ServicesGame& game, auto&) { game.dropCloud(); },
                    {"ERROR: Firebase initialization failed!",
                     "--------------------------- Interner Available",
                     "------------------------------------Connecting Firebase...", kSorry,
                     "F. dependency not resolved.", "Please restart the game."}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RemoteSwitches, OneProbeForTheWholeAppProcess) {
    net.setNetwork(false);
    startAndSettle();
    FireBaseCheck* first = FireBaseCheck::instance.get();
    net.setNetwork(true);  // the network comes back: nothing is fetched until a restart
    for (int load = 0; load < 3; ++load) {
        engine.loadScene(0);
        run(10);
    }
    // One load from start() and three from the loop.
    EXPECT_EQ(engine.sceneLoads(), 4);
    EXPECT_EQ(net.web->requestCount(), 1);
    // The failed probe ended the chain before Firebase, so no document was ever read.
    EXPECT_EQ(net.cloud->documentReads(), 0);
    EXPECT_EQ(FireBaseCheck::instance.get(), first);
    int checks = 0;
    for (rl::Behaviour* b : engine.liveBehaviours())
        checks += dynamic_cast<FireBaseCheck*>(b) != nullptr;
    EXPECT_EQ(checks, 1) << "the copies of later loads remove themselves";
    EXPECT_EQ(rl::log::count("--------------------------- Interner Not available"), 1u);
}

TEST_F(RemoteSwitches, SwitchesSurviveReloadsAndAreNotFetchedAgain) {
    setDocument(R"({"Ads": true, "IsGoogleAds": true, "IsHollow": true})");
    startAndSettle();
    // The new document reverses all three switches, so a second fetch after the reload would show
    // up in the values as well as in the read count.
    setDocument(R"({"Ads": false, "IsGoogleAds": false, "IsHollow": false})");
    engine.loadScene(0);
    run(30);
    EXPECT_TRUE(FireBaseCheck::IsAdsOn && FireBaseCheck::IsGoogleAds && FireBaseCheck::IsHollow);
    EXPECT_EQ(net.cloud->documentReads(), 1);
    EXPECT_EQ(rl::log::count("Ads Initialised !!"), 1u);
}

TEST_F(RemoteSwitches, PushEventsAreLoggedWithoutTheToken) {
    startAndSettle();
    net.cloud->pushToken();
    net.cloud->pushMessage("sender-42");
    run(2);
    EXPECT_EQ(rl::log::count("Received Registration Token: (withheld)"), 1u);
    EXPECT_EQ(rl::log::count("Received a new message from: sender-42"), 1u);
    // Searches the whole log text, not just the expected line, so the token may not turn up in any
    // other message either.
    EXPECT_EQ(log.text().find("headless-token"), std::string::npos) << log.text();
}

TEST_F(RemoteSwitches, TheProbeAddressIsASetting) {
    // Set before start(), because the probe is sent during start-up and isn't repeated later.
    settings.set("probe_url", "https://probe.example.net/ok");
    startAndSettle();
    EXPECT_EQ(net.web->lastUrl(), "https://probe.example.net/ok");
}

}  // namespace
}  // namespace game::test
