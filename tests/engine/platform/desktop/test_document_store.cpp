/*
 * Checks how documents are read through the desktop cloud service from a loopback web server, a
 * local folder and a supplied fetch function, and how the service judges its configured address.
 * Requests answer through a main-thread queue, so the helpers pump that queue until the callback
 * has filled an optional, then hand the result back as a plain value. Results keep two questions
 * apart: whether the document exists, and whether the read failed. The last tests feed bodies
 * straight to the parser, without a store or a queue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/InputLimits.h"
#include "engine/core/Log.h"
#include "engine/platform/CloudValue.h"
#include "engine/platform/desktop/DesktopCloud.h"
#include "tests/engine/platform/desktop/LoopbackServer.h"
#include "tests/engine/platform/desktop/Pump.h"

namespace rl {
namespace {

using nlohmann::json;
using test::LoopbackServer;
using Connection = LoopbackServer::Connection;

// Each field wraps its value in an object whose key names the type. "TRUE" is therefore a string
// and not a boolean, and the integer 1 travels as the text "1".
constexpr const char* kSwitches =
    R"({"name": "projects/p/databases/(default)/documents/Games/vantorel",
        "fields": {"Ads": {"booleanValue": true}, "IsHollow": {"stringValue": "TRUE"},
                   "IsGoogleAds": {"integerValue": "1"}}})";

class DocumentStore : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEcho(false);
        log::reset();
    }
    // Reads Games/vantorel through a store at `documentsUrl`.
    CloudDocument read(const std::string& documentsUrl, const std::string& collection = "Games",
                       const std::string& id = "vantorel") {
        DesktopCloud cloud(queue,
                           DesktopCloudDef{documentsUrl, RL_CONTENT_DIR, {1, 0.5f, 1 << 20}});
        // Filled by reference from the callback. The queue is pumped before this function returns,
        // so the answer is delivered while the variable still exists.
        std::optional<CloudDocument> document;
        cloud.getDocument(collection, id, [&](const CloudDocument& d) { document = d; });
        EXPECT_FALSE(document) << "the answer comes on a later drain";
        EXPECT_TRUE(test::pumpUntil(queue, document));
        // If pumping gave up, the failure is already recorded, and an empty document lets the
        // caller go on without dereferencing an empty optional.
        return document.value_or(CloudDocument{});
    }
    CloudCheck check(const std::string& documentsUrl) {
        DesktopCloud cloud(queue, DesktopCloudDef{documentsUrl, RL_CONTENT_DIR, {}});
        std::optional<CloudCheck> result;
        cloud.checkDependencies([&](const CloudCheck& c) { result = c; });
        EXPECT_TRUE(test::pumpUntil(queue, result));
        // The fallback carries a text of its own, so a check that never answered cannot pass for
        // an available store.
        return result.value_or(CloudCheck{"no answer"});
    }
    // Shared by the stores of one test. Each store created by the helpers is gone by the time its
    // helper returns, while the queue lives on.
    MainThreadQueue queue;
};

TEST_F(DocumentStore, ReadsTheDocumentOverHttpInItsRestForm) {
    LoopbackServer server([](Connection& c) {
        // A wrong path gets the same body but status 404, so the document would be reported as
        // absent. For the expected path, the base ends in a slash and still joins to
        // "Games/vantorel" without a double one.
        c.respond(c.path() == "/v1/documents/Games/vantorel" ? 200 : 404, kSwitches);
    });
    CloudDocument document = read(server.url("/v1/documents/"));
    EXPECT_FALSE(document.error);
    EXPECT_TRUE(document.exists);
    EXPECT_EQ(cloudValueText(document.fields["Ads"]), "true");
    EXPECT_EQ(cloudValueTypeName(document.fields["IsHollow"]), "String");
    EXPECT_EQ(cloudValueText(document.fields["IsGoogleAds"]), "1");
    // Comparing the whole list also proves that one read makes exactly one request.
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/v1/documents/Games/vantorel"});
}

struct StoreCase {
    const char* name;
    std::function<void(Connection&)> answer;
    bool exists;
    const char* error;  // part of the failure text; nullptr when the read did not fail
    // Lets GoogleTest print the case by its name, since the struct holds a std::function that has
    // no readable form.
    friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
};

class DocumentStoreAnswers : public DocumentStore,
                             public ::testing::WithParamInterface<StoreCase> {};

// Runs one scripted server answer through a full read. Cases without an error text must leave
// error empty, whether or not the document exists.
TEST_P(DocumentStoreAnswers, FailuresAndMissingDocumentsAreTold) {
    const StoreCase& c = GetParam();
    LoopbackServer server(c.answer);
    CloudDocument document = read(server.url("/docs"));
    EXPECT_EQ(document.exists, c.exists);
    if (c.error) {
        // Must stop the test when there is no error, because the next line dereferences it.
        ASSERT_TRUE(document.error);
        EXPECT_NE(document.error->find(c.error), std::string::npos) << *document.error;
    } else {
        // The streamed message is evaluated only when the expectation fails, which is exactly when
        // error holds a text, so the dereference is valid.
        EXPECT_FALSE(document.error) << *document.error;
    }
}

// A 404 counts as a missing document and not as a failure, while a 200 without "fields" counts as
// a document that exists. Other statuses, unusable bodies and broken transfers are failures, and a
// failed read reports exists as false.
INSTANTIATE_TEST_SUITE_P(
    Loopback, DocumentStoreAnswers,
    ::testing::Values(
        StoreCase{"NotFound", [](Connection& c) { c.respond(404, R"({"error": {}})"); }, false,
                  nullptr},
        StoreCase{"NoFields", [](Connection& c) { c.respond(200, R"({"name": "x"})"); }, true,
                  nullptr},
        StoreCase{"NotJson", [](Connection& c) { c.respond(200, "{\"fields\": {\"Ads\": "); },
                  false, "malformed document: not JSON"},
        StoreCase{"NotAnObject", [](Connection& c) { c.respond(200, "[1, 2]"); }, false,
                  "malformed document: not a JSON object"},
        StoreCase{"FieldsNotAnObject", [](Connection& c) { c.respond(200, R"({"fields": 3})"); },
                  false, "\"fields\" is not an object"},
        StoreCase{"Forbidden", [](Connection& c) { c.respond(403, "{}"); }, false, "HTTP 403"},
        StoreCase{"Redirect",
                  [](Connection& c) { c.respond(301, "", "Location: https://elsewhere/\r\n"); },
                  false, "redirects are not followed"},
        StoreCase{"Slow", [](Connection& c) { c.hang(); }, false, "Timeout"},
        StoreCase{"Huge", [](Connection& c) { c.promise(std::size_t{1} << 30); }, false,
                  "response larger than"},
        StoreCase{"Reset", [](Connection& c) { c.reset(); }, false, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DocumentStore, ReadsALocalFolder) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("rl-docs-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "Games");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is read. The layout is collection as folder and id as file name plus ".json".
    std::ofstream(folder / "Games" / "vantorel.json") << kSwitches;
    std::ofstream(folder / "Games" / "broken.json") << "{\"fields\": ";

    CloudDocument found = read(folder.string());
    EXPECT_TRUE(found.exists);
    EXPECT_EQ(cloudValueText(found.fields["Ads"]), "true");
    EXPECT_EQ(read("file://" + folder.string()).exists, true);

    // A file that is not there is treated like a 404: the document does not exist and no error is
    // set.
    CloudDocument missing = read(folder.string(), "Games", "other");
    EXPECT_FALSE(missing.exists);
    EXPECT_FALSE(missing.error);

    CloudDocument broken = read(folder.string(), "Games", "broken");
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(*broken.error, "malformed document: not JSON");

    // Ids are checked as names before they become part of a path. "../Games/vantorel" shows this
    // best: joined to the folder it would lead back to the file written above, so its refusal
    // cannot come from a missing file.
    for (const char* id : {"..", "../Games/vantorel", "a/b", ""}) {
        CloudDocument escaped = read(folder.string(), "Games", id);
        ASSERT_TRUE(escaped.error) << id;
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // rest of the message is left open.
        EXPECT_EQ(escaped.error->rfind("invalid document path", 0), 0u) << *escaped.error;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(DocumentStore, TheShippedSwitchesKeepAdsOff) {
    CloudDocument document = read("cloud");  // relative: inside the content folder
    ASSERT_FALSE(document.error) << *document.error;
    ASSERT_TRUE(document.exists);
    for (const char* field : {"Ads", "IsHollow", "IsGoogleAds"}) {
        EXPECT_EQ(cloudValueText(document.fields[field]), "false") << field;
        // The type is checked as well because the string "false" would give the same text as the
        // boolean.
        EXPECT_EQ(cloudValueTypeName(document.fields[field]), "Boolean") << field;
    }
}

struct CheckCase {
    const char* documentsUrl;
    const char* missing;  // part of the text; nullptr when available
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.documentsUrl; }
};

class DependencyCheck : public DocumentStore, public ::testing::WithParamInterface<CheckCase> {};

// Works on the text that explains what is missing; a case without such a text expects the store to
// be available.
TEST_P(DependencyCheck, AvailableOnlyWithAUsableStore) {
    const CheckCase& c = GetParam();
    CloudCheck result = check(c.documentsUrl);
    if (!c.missing) {
        EXPECT_TRUE(result.available()) << *result.missing;
        // Leaves before the search below, which must not be given a null pointer.
        return;
    }
    ASSERT_FALSE(result.available());
    EXPECT_NE(result.missing->find(c.missing), std::string::npos) << *result.missing;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DependencyCheck,
    ::testing::Values(
        CheckCase{"https://firestore.example.com/v1/projects/p/databases/(default)/documents",
                  nullptr},
        CheckCase{"http://127.0.0.1:8080/docs", nullptr},
        CheckCase{"http://localhost/docs", nullptr}, CheckCase{"cloud", nullptr},
        CheckCase{"", "documents_url is not set"},
        CheckCase{"http://firestore.example.com/docs", "must use https"},
        CheckCase{"ftp://example.com/docs", "unsupported scheme"},
        CheckCase{"https://", "not a usable web address"},
        CheckCase{"no-such-folder", "folder does not exist"}));

// The read fails with the same reason that the dependency check gives, behind a prefix of its own.
TEST_F(DocumentStore, AnUnconfiguredStoreFailsItsReads) {
    CloudDocument document = read("");
    ASSERT_TRUE(document.error);
    EXPECT_EQ(*document.error, "cloud services unavailable: documents_url is not set");
}

// A build with a fetch of its own (the page's browser) reads the same address and keeps the
// same rules: names checked before anything is asked, statuses and bodies read alike.
TEST_F(DocumentStore, AFetchOfItsOwnAnswersByTheSameRules) {
    struct FetchCase {
        HttpResult answer;
        bool exists;
        std::optional<std::string> error;
    };
    // Each answer lists the transport error, the status and the body. "timed out" comes with
    // status 0, and its text must reach the document unchanged.
    const FetchCase cases[] = {
        {{std::nullopt, 200, kSwitches}, true, std::nullopt},
        {{std::nullopt, 404, "{}"}, false, std::nullopt},
        {{std::nullopt, 403, "{}"}, false, "HTTP 403"},
        {{"timed out", 0, ""}, false, "timed out"},
        {{std::nullopt, 200, "[1, 2]"}, false, "malformed document: not a JSON object"},
    };
    for (const FetchCase& c : cases) {
        std::vector<std::string> asked;
        DesktopCloudDef def{"https://store.example.org/v1/documents/", RL_CONTENT_DIR, {}};
        def.fetch = [&](const std::string& url, std::function<void(const HttpResult&)> done) {
            asked.push_back(url);
            // Answers at once, inside the call. The document must still be empty when getDocument
            // returns, so the store has to pass even an immediate answer through the queue.
            done(c.answer);
        };
        DesktopCloud cloud(queue, def);
        std::optional<CloudDocument> document;
        cloud.getDocument("Games", "vantorel", [&](const CloudDocument& d) { document = d; });
        EXPECT_FALSE(document) << "the answer comes on a later drain";
        ASSERT_TRUE(test::pumpUntil(queue, document));
        // One request, with the trailing slash of the base not doubled.
        EXPECT_EQ(asked, std::vector<std::string>{
                             "https://store.example.org/v1/documents/Games/vantorel"});
        EXPECT_EQ(document->exists, c.exists);
        EXPECT_EQ(document->error, c.error);
        if (c.exists) {
            EXPECT_EQ(cloudValueText(document->fields["Ads"]), "true");
        }

        asked.clear();
        // Without this the old answer would still fill the optional, and pumping would end before
        // the new one arrived.
        document.reset();
        cloud.getDocument("..", "vantorel", [&](const CloudDocument& d) { document = d; });
        ASSERT_TRUE(test::pumpUntil(queue, document));
        EXPECT_TRUE(asked.empty()) << "a path that is no plain name is never asked for";
        // The refusal names the path as collection, slash and id, so ".." and "vantorel" give
        // "../vantorel".
        EXPECT_EQ(document->error, "invalid document path: ../vantorel");
    }
}

TEST(DocumentBody, ParsesTheRestForm) {
    CloudDocument document = documentFromBody(kSwitches);
    EXPECT_TRUE(document.exists);
    EXPECT_EQ(document.fields.size(), 3u);
    EXPECT_EQ(documentFromBody("").error, "malformed document: not JSON");
    EXPECT_EQ(documentFromBody("\"text\"").error, "malformed document: not a JSON object");
}

TEST(DocumentBody, ADocumentNestedPastTheLimitIsMalformedNotACrash) {
    // A megabyte of nesting overflowed the worker's stack when the fields were copied.
    const std::size_t levels = 500000;
    std::string body =
        "{\"fields\": {\"Ads\": " + std::string(levels, '[') + std::string(levels, ']') + "}}";
    EXPECT_EQ(documentFromBody(body).error, "malformed document: " + tooDeepMessage());
    // The outer object and the "fields" object take two levels, so kMaxJsonDepth - 2 arrays bring
    // the total to exactly kMaxJsonDepth, which must still be accepted. Together with the case
    // above this pins the limit as inclusive.
    std::string deepest = "{\"fields\": {\"Ads\": " + std::string(kMaxJsonDepth - 2, '[') +
                          std::string(kMaxJsonDepth - 2, ']') + "}}";
    EXPECT_FALSE(documentFromBody(deepest).error);
}

}  // namespace
}  // namespace rl
