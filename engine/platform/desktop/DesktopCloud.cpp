/*
 * Answers document reads from the place documents_url names, either a web store or a local folder.
 * Each request classifies that address afresh through source(). A web read that passes the refusal
 * check goes to def_.fetch, while folder reads and refused requests become jobs of worker_. Both
 * routes parse a body with documentFromBody, so a shipped file and a served document obey the same
 * format rules. Answers leave through poster_, and stop() ends both routes.
 */
#include "engine/platform/desktop/DesktopCloud.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/core/InputLimits.h"
#include "engine/platform/UrlOpener.h"

namespace rl {
namespace {

using nlohmann::json;

std::string lowered(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which non-ASCII bytes can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The host of an http address, lower case, without user info or port.
std::string hostOf(std::string_view url) {
    std::string_view rest = url.substr(url.find("://") + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    // A bracketed IPv6 host contains colons itself, so it ends at ']': "[::1]:8080" gives "[::1]".
    // Without a ']' the length npos + 1 wraps to 0 and the host is empty, which is not loopback.
    if (!rest.empty() && rest.front() == '[') return lowered(rest.substr(0, rest.find(']') + 1));
    return lowered(rest.substr(0, rest.find(':')));
}

// Plain http is for a store on this machine only (a local test server); anything that
// leaves the machine goes over verified TLS.
bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

// Collection and document names become path segments: keep them to plain names.
bool isPlainName(const std::string& name) {
    // Dots are allowed within names, so "." and ".." would pass the character test below, yet as
    // path segments they mean a folder and its parent.
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

CloudDocument failed(std::string error) {
    CloudDocument document;
    document.error = std::move(error);
    return document;
}

}  // namespace

DesktopCloudDef cloudDefFromSettings(const Settings& settings,
                                     const std::filesystem::path& contentDir) {
    DesktopCloudDef def;
    def.documentsUrl = settings.get("documents_url");
    def.contentDir = contentDir;
    def.http = httpDefFromSettings(settings);
    return def;
}

// The members of "fields" keep their typed wrappers: {"fields": {"Ads": {"booleanValue": true}}}
// yields {"Ads": {"booleanValue": true}}. Unwrapping the values is left to the reader of the
// document.
CloudDocument documentFromBody(std::string_view body) {
    json root;
    switch (parseBoundedJson(body, root)) {
        case JsonRead::Ok:
            break;
        case JsonRead::NotJson:
            return failed("malformed document: not JSON");
        case JsonRead::TooDeep:
            return failed("malformed document: " + tooDeepMessage());
    }
    if (!root.is_object()) return failed("malformed document: not a JSON object");
    CloudDocument document;
    document.exists = true;
    auto fields = root.find("fields");
    if (fields == root.end()) return document;  // a document without fields
    if (!fields->is_object()) return failed("malformed document: \"fields\" is not an object");
    document.fields = std::move(*fields);
    return document;
}

CloudDocument documentFromAnswer(const HttpResult& result) {
    if (result.error) return failed(*result.error);
    // Tested before the 2xx range, which would otherwise turn a missing document into a request
    // failure.
    if (result.status == 404) return CloudDocument{};
    if (result.status < 200 || result.status >= 300) return failed(httpStatusError(result.status));
    return documentFromBody(result.body);
}

DesktopCloud::DesktopCloud(MainThreadQueue& queue, DesktopCloudDef def)
    : def_(std::move(def)), poster_(queue) {
    // source() reads def_, so this relies on def_ being initialised already. A fetch supplied by
    // the caller is kept; a folder or unusable address gets none.
    if (!def_.fetch && source().kind == SourceKind::Web)
        def_.fetch = webDocumentFetch(queue, def_.http);
}

DesktopCloud::~DesktopCloud() {
    stop();
}

void DesktopCloud::stop() {
    worker_.stop();
    // The empty fetch also marks the service as stopped: getDocument tests it before starting a
    // web read.
    def_.fetch = nullptr;  // a fetch still running is dropped with it
}

DesktopCloud::Source DesktopCloud::source() const {
    Source s;
    const std::string& url = def_.documentsUrl;
    // Without "://" the sum npos + 3 wraps to 2, so "content/docs" gives the scheme "co", which
    // matches none of the schemes below and falls through to the folder branch.
    const std::string scheme = lowered(url.substr(0, url.find("://") + 3));
    if (url.empty()) {
        s.problem = "documents_url is not set";
    } else if (scheme == "https://" || scheme == "http://") {
        if (!isWebAddress(url)) {
            s.problem = "documents_url is not a usable web address: " + url;
        } else if (scheme == "http://" && !isLoopbackHost(hostOf(url))) {
            s.problem = "documents_url must use https (plain http only to this machine): " + url;
        } else {
            s.kind = SourceKind::Web;
            s.address = url;
            while (!s.address.empty() && s.address.back() == '/') s.address.pop_back();
        }
    } else {
        std::filesystem::path folder = scheme == "file://" ? url.substr(7) : url;
        if (url.find("://") != std::string::npos && scheme != "file://") {
            s.problem = "documents_url has an unsupported scheme: " + url;
            return s;
        }
        if (folder.is_relative()) folder = def_.contentDir / folder;
        std::error_code ec;
        // The error_code overload reports an unreachable path as false instead of throwing, so it
        // ends up as a problem text.
        if (!std::filesystem::is_directory(folder, ec)) {
            s.problem = "documents_url folder does not exist: " + folder.string();
        } else {
            s.kind = SourceKind::Folder;
            s.folder = folder;
        }
    }
    return s;
}

// Judges the configuration only: a web address counts as available once its form is accepted,
// without contacting the store.
void DesktopCloud::checkDependencies(std::function<void(const CloudCheck& check)> done) {
    CloudCheck check;
    Source s = source();
    if (s.kind == SourceKind::Missing) check.missing = s.problem;
    poster_.post([done = std::move(done), check] { callHandler(done, check); });
}

void DesktopCloud::getDocument(const std::string& collection, const std::string& id,
                               std::function<void(const CloudDocument& document)> done) {
    // Shared so that the callbacks passed along below refer to one handler instead of copying the
    // function and its captures.
    auto handler = std::make_shared<std::function<void(const CloudDocument&)>>(std::move(done));
    Source s = source();
    // A refused web request deliberately falls through to the worker, where read() meets the same
    // refusal and returns before touching the folder, which is empty for a web source.
    if (s.kind == SourceKind::Web && !refusal(s, collection, id)) {
        // After stop() the handler is dropped without being called.
        if (!def_.fetch) return;  // stopped
        def_.fetch(s.address + "/" + collection + "/" + id,
                   [this, handler](const HttpResult& result) {
                       poster_.post([handler, document = documentFromAnswer(result)] {
                           callHandler(*handler, document);
                       });
                   });
        return;
    }
    // The job owns its source and names, because the caller's references may be gone when it runs.
    // It still uses def_ and poster_ through this, so the worker must be stopped before they are
    // destroyed.
    worker_.post([this, s = std::move(s), collection, id, handler]() mutable {
        CloudDocument document = read(s, collection, id);
        // Moved on, so the handler is released on the main thread.
        poster_.post([handler = std::move(handler), document = std::move(document)] {
            callHandler(*handler, document);
        });
    });
}

std::optional<std::string> DesktopCloud::refusal(const Source& s, const std::string& collection,
                                                 const std::string& id) const {
    if (s.kind == SourceKind::Missing) return "cloud services unavailable: " + s.problem;
    if (!isPlainName(collection) || !isPlainName(id))
        return "invalid document path: " + collection + "/" + id;
    return std::nullopt;
}

// Worker thread: a read refused, or one from a folder.
CloudDocument DesktopCloud::read(const Source& s, const std::string& collection,
                                 const std::string& id) {
    if (auto why = refusal(s, collection, id)) return failed(std::move(*why));
    std::filesystem::path file = s.folder / collection / (id + ".json");
    std::error_code ec;
    // The folder's counterpart of a 404: no error text, just a document that does not exist.
    if (!std::filesystem::exists(file, ec)) return CloudDocument{};
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return failed("cannot read " + file.string() + ": " + ec.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly maxBytes is accepted.
    if (size > def_.http.maxBytes)
        return failed("document larger than " + std::to_string(def_.http.maxBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    std::string body(static_cast<std::size_t>(size), '\0');
    // Asks for the full measured size; a file that shrank since then fails here instead of being
    // parsed with trailing zero bytes.
    if (!in.read(body.data(), static_cast<std::streamsize>(body.size())))
        return failed("cannot read " + file.string());
    return documentFromBody(body);
}

void DesktopCloud::subscribeTokenReceived(std::function<void(const std::string& token)> handler) {
    // Empty handlers are skipped, so the list holds callable ones only.
    if (handler) tokenHandlers_.push_back(std::move(handler));
}

void DesktopCloud::subscribeMessageReceived(
    std::function<void(const PushMessage& message)> handler) {
    if (handler) messageHandlers_.push_back(std::move(handler));
}

}  // namespace rl
