/*
 * Cloud values and a scripted cloud service are tested here. The value tests turn plain JSON into
 * the typed form, where a key such as booleanValue names the type, and read text and type name
 * back from it. The service tests script a document, a failure, a dependency result or a push
 * message on HeadlessCloud, and receive it through a callback on the next queue drain. Scripting
 * again replaces the earlier document answer, and the log is reset for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/CloudValue.h"
#include "engine/platform/HeadlessCloud.h"

namespace rl {
namespace {

using nlohmann::json;

// The first two fields are JSON source and are parsed in the test; the other two are compared as
// plain text.
struct ValueCase {
    const char* shortForm;
    const char* typed;
    const char* text;
    const char* typeName;
};

class CloudValueForms : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CloudValueForms, ShortFormConvertsToTypedValueWithItsTextAndType) {
    const ValueCase c = GetParam();
    json typed = cloudValueFromShortForm(json::parse(c.shortForm));
    EXPECT_EQ(typed, json::parse(c.typed));
    EXPECT_EQ(cloudValueText(typed), c.text);
    EXPECT_EQ(cloudValueTypeName(typed), c.typeName);
}

// Integers become strings in the typed form, so large values keep their digits:
// 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit number, yet its type name is still
// Int64. The quoted "TRUE" stays a string and is not read as a Boolean. 1.0 stays a Double because
// the parser tells it from 1, though its text is "1". Arrays and maps give their inner object as
// compact JSON, and null gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Values, CloudValueForms,
    ::testing::Values(ValueCase{"true", R"({"booleanValue": true})", "true", "Boolean"},
                      ValueCase{"false", R"({"booleanValue": false})", "false", "Boolean"},
                      ValueCase{R"("TRUE")", R"({"stringValue": "TRUE"})", "TRUE", "String"},
                      ValueCase{R"("")", R"({"stringValue": ""})", "", "String"},
                      ValueCase{"1", R"({"integerValue": "1"})", "1", "Int64"},
                      ValueCase{"-42", R"({"integerValue": "-42"})", "-42", "Int64"},
                      ValueCase{"18446744073709551615",
                                R"({"integerValue": "18446744073709551615"})",
                                "18446744073709551615", "Int64"},
                      ValueCase{"2.5", R"({"doubleValue": 2.5})", "2.5", "Double"},
                      ValueCase{"1.0", R"({"doubleValue": 1.0})", "1", "Double"},
                      ValueCase{"null", R"({"nullValue": null})", "", "Null"},
                      ValueCase{"[true]", R"({"arrayValue": {"values": [{"booleanValue": true}]}})",
                                R"({"values":[{"booleanValue":true}]})", "Array"},
                      ValueCase{R"({"a": 1})",
                                R"({"mapValue": {"fields": {"a": {"integerValue": "1"}}}})",
                                R"({"fields":{"a":{"integerValue":"1"}}})", "Map"}));

// Cases that start from the typed form, for values the short-form conversion is not shown to
// produce, such as timestamps and references.
struct WireCase {
    const char* typed;
    const char* text;
    const char* typeName;
};

class CloudWireValues : public ::testing::TestWithParam<WireCase> {};

TEST_P(CloudWireValues, TextAndTypeOfValuesAsTheStoreSendsThem) {
    const WireCase c = GetParam();
    json typed = json::parse(c.typed);
    EXPECT_EQ(cloudValueText(typed), c.text);
    EXPECT_EQ(cloudValueTypeName(typed), c.typeName);
}

// An integer may also come as a JSON number, and NaN comes as a string because JSON has no number
// for it. A known key with a value of the wrong kind, booleanValue with "yes", keeps its type name
// but has no text. No key, two keys, an unfamiliar key or a value that is not an object gives
// Unknown and empty text.
INSTANTIATE_TEST_SUITE_P(Values, CloudWireValues,
                         ::testing::Values(WireCase{R"({"integerValue": 7})", "7", "Int64"},
                                           WireCase{R"({"doubleValue": "NaN"})", "NaN", "Double"},
                                           WireCase{R"({"timestampValue": "2024-05-01T10:00:00Z"})",
                                                    "2024-05-01T10:00:00Z", "Timestamp"},
                                           WireCase{R"({"referenceValue": "projects/p/doc"})",
                                                    "projects/p/doc", "Reference"},
                                           WireCase{R"({"booleanValue": "yes"})", "", "Boolean"},
                                           WireCase{R"({})", "", "Unknown"},
                                           WireCase{R"({"booleanValue": true, "stringValue": "x"})",
                                                    "", "Unknown"},
                                           WireCase{R"("plain")", "", "Unknown"},
                                           WireCase{R"({"colourValue": "red"})", "", "Unknown"}));

class HeadlessCloudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEcho(false);
        log::reset();
    }

    CloudDocument read() {
        CloudDocument result;
        // Set before the request, so a callback that never runs shows up as an error and not as a
        // missing document, which would look like an ordinary answer.
        result.error = "not delivered";
        cloud.getDocument("Games", "vantorel", [&](const CloudDocument& d) { result = d; });
        queue.drain();
        return result;
    }

    // The service is built from the queue, so the queue is declared first and destroyed last.
    MainThreadQueue queue;
    HeadlessCloud cloud{queue};
};

TEST_F(HeadlessCloudTest, DocumentIsMissingUntilScripted) {
    CloudDocument doc = read();
    // A missing document is a valid answer: exists is false and no error is set.
    EXPECT_FALSE(doc.error);
    EXPECT_FALSE(doc.exists);
}

TEST_F(HeadlessCloudTest, ScriptedDocumentArrivesTypedOnTheNextDrain) {
    ASSERT_TRUE(
        cloud.setDocument(json::parse(R"({"Ads": true, "IsGoogleAds": "TRUE", "IsHollow": 1})")));
    bool called = false;
    CloudDocument doc;
    cloud.getDocument("Games", "vantorel", [&](const CloudDocument& d) {
        called = true;
        doc = d;
    });
    EXPECT_FALSE(called);
    queue.drain();
    ASSERT_TRUE(called);
    EXPECT_FALSE(doc.error);
    EXPECT_TRUE(doc.exists);
    // The three values look alike as switches but keep different types: a Boolean, a string and an
    // integer, the last stored as "1".
    EXPECT_EQ(doc.fields, json::parse(R"({"Ads": {"booleanValue": true},
        "IsGoogleAds": {"stringValue": "TRUE"}, "IsHollow": {"integerValue": "1"}})"));
    EXPECT_EQ(cloud.documentReads(), 1);
    EXPECT_EQ(cloud.lastCollection(), "Games");
    EXPECT_EQ(cloud.lastDocumentId(), "vantorel");
}

TEST_F(HeadlessCloudTest, DocumentFailureAndMissingReplaceEachOther) {
    cloud.setDocument(json::parse(R"({"Ads": true})"));
    // The failure replaces the document set just before it, so the answer carries the error and no
    // fields left over from that document.
    cloud.setDocumentFailure("PERMISSION_DENIED");
    CloudDocument doc = read();
    EXPECT_EQ(doc.error, "PERMISSION_DENIED");
    EXPECT_FALSE(doc.exists);
    EXPECT_TRUE(doc.fields.empty());

    // Replacing works the other way too: marking the document missing clears the error.
    cloud.setDocumentMissing();
    doc = read();
    EXPECT_FALSE(doc.error);
    EXPECT_FALSE(doc.exists);
}

TEST_F(HeadlessCloudTest, NonObjectDocumentIsRefusedAndLeavesTheAnswerUnchanged) {
    cloud.setDocument(json::parse(R"({"Ads": false})"));
    // An array has no field names, so the call returns false and logs the value in compact form.
    // The document set before it remains the answer.
    EXPECT_FALSE(cloud.setDocument(json::parse("[1, 2]")));
    EXPECT_EQ(log::errorCount("Cloud document fields must be a JSON object, got: [1,2]"), 1u);
    EXPECT_EQ(read().fields, json::parse(R"({"Ads": {"booleanValue": false}})"));
}

TEST_F(HeadlessCloudTest, DependencyCheckFollowsTheScript) {
    std::vector<CloudCheck> checks;
    auto done = [&](const CloudCheck& c) { checks.push_back(c); };
    cloud.checkDependencies(done);
    // The switch falls between two requests that are both still waiting. The first keeps the
    // result it was made under, so the drain delivers available and then unavailable.
    cloud.setDependenciesAvailable(false);
    cloud.checkDependencies(done);
    EXPECT_TRUE(checks.empty());
    queue.drain();
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_TRUE(checks[0].available());
    EXPECT_FALSE(checks[1].available());
    // When the check fails, missing holds a value, and its text must not be empty.
    EXPECT_FALSE(checks[1].missing->empty());
}

TEST_F(HeadlessCloudTest, PushEventsReachSubscribersOnTheNextDrain) {
    std::vector<std::string> seen;
    // The drain comes before any subscription, so this token is lost and not saved up for a later
    // subscriber. That is why two entries are expected below and not three.
    cloud.pushToken();  // nobody listens yet: dropped
    queue.drain();
    cloud.subscribeTokenReceived(
        [&](const std::string& token) { seen.push_back("token:" + token); });
    cloud.subscribeMessageReceived(
        [&](const PushMessage& m) { seen.push_back("message:" + m.from); });
    cloud.pushMessage("sender-7");
    cloud.pushToken();
    EXPECT_TRUE(seen.empty());
    queue.drain();
    ASSERT_EQ(seen.size(), 2u);
    // Delivery follows the order of the pushes, message first, and not the order in which the
    // handlers subscribed.
    EXPECT_EQ(seen[0], "message:sender-7");
    EXPECT_EQ(seen[1].rfind("token:", 0), 0u);
    // The token's content is left open; it just has to be longer than the bare prefix, so an empty
    // token fails.
    EXPECT_GT(seen[1].size(), std::string("token:").size());
}

TEST_F(HeadlessCloudTest, AnalyticsRemembersTheSwitch) {
    // Collection is off until it is switched on, and the change can be read back without a drain.
    EXPECT_FALSE(cloud.analyticsEnabled());
    cloud.setAnalyticsCollectionEnabled(true);
    EXPECT_TRUE(cloud.analyticsEnabled());
}

}  // namespace
}  // namespace rl
