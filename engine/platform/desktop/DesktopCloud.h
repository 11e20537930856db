#pragma once
// The cloud services of the desktop build.
// - Document store: GET {documents_url}/{collection}/{id}, answered in the store's REST form
//   {"fields": {"Ads": {"booleanValue": true}, ...}}; HTTP 404 means the document does not
//   exist, any other failure is a request failure with its text. documents_url may instead
//   be a local folder holding {collection}/{id}.json in the same form (relative folders are
//   read from the content directory): the switches shipped with the game.
// - Dependency check: available when documents_url names a usable store; otherwise the
//   check says what is missing.
// - Push messaging: there is no push service on the desktop, so no event ever arrives.
// - Analytics: a local switch; nothing is collected or sent.
// Folder reads run on the service's worker thread, web reads through a DocumentFetch (the
// build's own web client); every answer comes on the main thread.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/platform/Cloud.h"
#include "engine/platform/GuardedPoster.h"
#include "engine/platform/desktop/WebRequest.h"
#include "engine/platform/desktop/Worker.h"

namespace rl {

// An asynchronous GET of a document's web address within the read limits; `done` gets the
// outcome, later, on the main thread.
using DocumentFetch =
    std::function<void(const std::string& url, std::function<void(const HttpResult&)> done)>;

// The build's own document reads, through a web client of their own that lives as long as
// the fetch: libcurl on a worker thread on the desktop (DesktopWebClient.cpp), the browser's
// fetch in the page (BrowserWebClient.cpp).
DocumentFetch webDocumentFetch(MainThreadQueue& queue, HttpDef def);

struct DesktopCloudDef {
    std::string documentsUrl;          // https address of the documents, or a local folder
    std::filesystem::path contentDir;  // where a relative folder is looked up
    HttpDef http;                      // timeouts and the size cap of reads
    DocumentFetch fetch;  // empty: webDocumentFetch, for a web address; released by stop()
};

// documents_url from the settings (empty when absent), the web timeouts, the content folder.
DesktopCloudDef cloudDefFromSettings(const Settings& settings,
                                     const std::filesystem::path& contentDir);

// A document body in the REST form. Not JSON, nested deeper than kMaxJsonDepth, not an
// object, or "fields" that are not an object: a request failure "malformed document: ...".
// No "fields" at all: an empty document.
CloudDocument documentFromBody(std::string_view body);

// The answer to a document's GET: a transfer failure or a status other than 2xx is a request
// failure, 404 a document that does not exist, else the body as above.
CloudDocument documentFromAnswer(const HttpResult& result);

class DesktopCloud final : public Cloud {
  public:
    DesktopCloud(MainThreadQueue& queue, DesktopCloudDef def);
    ~DesktopCloud() override;  // cancels a running read; pending answers are dropped
    void stop() override;      // cancels the running request and joins the worker

    void checkDependencies(std::function<void(const CloudCheck& check)> done) override;
    void getDocument(const std::string& collection, const std::string& id,
                     std::function<void(const CloudDocument& document)> done) override;
    void subscribeTokenReceived(std::function<void(const std::string& token)> handler) override;
    void subscribeMessageReceived(std::function<void(const PushMessage& message)> handler) override;
    void setAnalyticsCollectionEnabled(bool enabled) override { analytics_ = enabled; }

    bool analyticsEnabled() const { return analytics_; }

  private:
    enum class SourceKind { Missing, Web, Folder };
    struct Source {
        SourceKind kind = SourceKind::Missing;
        std::string address;           // Web: the documents address, no trailing slash
        std::filesystem::path folder;  // Folder
        std::string problem;           // Missing: what is wrong
    };
    Source source() const;
    // Why a read of collection/id from `source` cannot start, or none.
    std::optional<std::string> refusal(const Source& source, const std::string& collection,
                                       const std::string& id) const;
    CloudDocument read(const Source& source, const std::string& collection, const std::string& id);

    DesktopCloudDef def_;
    GuardedPoster poster_;
    bool analytics_ = false;
    // Kept for the life of the service, as a push service would; nothing calls them.
    std::vector<std::function<void(const std::string&)>> tokenHandlers_;
    std::vector<std::function<void(const PushMessage&)>> messageHandlers_;
    Worker worker_;  // folder reads; last: stopped before what its jobs use goes away
};

}  // namespace rl
