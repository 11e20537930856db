/*
 * Runs GETs through the page's fetch and brings each outcome back to its handler. get() and read()
 * both go through start(), which files the handler in running_ and the client in owners() under a
 * new id, then starts the script. The script ends in rl_fetch_finished, and finished() uses the id
 * to find the client, takes the handler out and posts it with the result. The two maps must change
 * together: stop() removes a client's ids from both, so a late answer is dropped.
 */
#include "engine/platform/web/BrowserWebClient.h"

#include <emscripten.h>

#include <memory>

#include "engine/platform/UrlOpener.h"
#include "engine/platform/desktop/DesktopCloud.h"

namespace {

// Every live client, by the ids of its requests, so an answer after the client is gone
// finds nobody.
std::map<std::int32_t, rl::BrowserWebClient*>& owners() {
    static std::map<std::int32_t, rl::BrowserWebClient*> map;
    return map;
}
// Shared by all clients, because owners() is one map for all of them.
std::int32_t nextId = 1;

}  // namespace

// clang-format off
// keepBody: the body is read and handed over, so the address must allow the page to read it
// (no second, unread request).
EM_JS(void, rl_fetch_start, (int id, const char* url, double totalMs, double maxBytes,
                             int keepBody), {
    const address = UTF8ToString(url);
    const done = (status, error, parts, size) => {
        const text = allocateUTF8(error);
        const body = size > 0 ? _malloc(size) : 0;
        let at = body;
        for (const part of parts || []) { HEAPU8.set(part, at); at += part.length; }
        Module._rl_fetch_finished(id, status, text, body, size || 0);
        _free(body);
        _free(text);
    };
    const read = async (mode) => {
        const abort = new AbortController();
        const timer = setTimeout(() => abort.abort(), totalMs);
        try {
            const response = await fetch(address, {mode, redirect: "manual", cache: "no-store",
                                                   signal: abort.signal});
            if (response.type === "opaqueredirect") return done(0, "redirects are not followed");
            if (response.type === "opaque") return done(0, "");
            let size = 0;
            const parts = [];
            // A response without a body, such as a 204, has no reader; the loop is skipped and the
            // size stays 0.
            const reader = response.body ? response.body.getReader() : null;
            while (reader) {
                const part = await reader.read();
                if (part.done) break;
                size += part.value.length;
                // Checked before the part is kept, so a body of exactly maxBytes still passes and
                // no more than that is held.
                if (size > maxBytes) {
                    abort.abort();
                    return done(response.status, "response larger than " + maxBytes + " bytes");
                }
                // Without keepBody the body is still read to its end, so the cap and the timeout
                // apply to it, but its bytes are dropped.
                if (keepBody) parts.push(part.value);
            }
            keepBody ? done(response.status, "", parts, size) : done(response.status, "");
        } catch (e) {
            // Comes before the second attempt, so a request that ran out of time is not sent
            // again.
            if (abort.signal.aborted) return done(0, "timed out");
            if (mode === "cors" && !keepBody) return read("no-cors");
            done(0, "transfer failed: " + e.message);
        } finally {
            clearTimeout(timer);
        }
    };
    read("cors");
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void rl_fetch_finished(int id, int status, const char* error,
                                                       const char* body, int size) {
    // The script frees both buffers as soon as this returns, so finished() has to copy what it
    // keeps.
    rl::BrowserWebClient::finished(id, status, error, std::string_view(body ? body : "", size));
}

namespace rl {

BrowserWebClient::BrowserWebClient(MainThreadQueue& queue, HttpDef def)
    : poster_(queue), def_(def) {}

BrowserWebClient::~BrowserWebClient() {
    stop();
}

// The fetches themselves run on in the page; only their ids are forgotten. The handlers still in
// running_ are destroyed without being called.
void BrowserWebClient::stop() {
    stopped_ = true;
    for (const auto& [id, handler] : running_) owners().erase(id);
    running_.clear();
}

void BrowserWebClient::get(const std::string& url,
                           std::function<void(const WebResponse& response)> done) {
    start(url, false, [done = std::move(done)](const HttpResult& result) {
        callHandler(done, webResponseOf(result));
    });
}

void BrowserWebClient::read(const std::string& url,
                            std::function<void(const HttpResult& result)> done) {
    start(url, true, std::move(done));
}

void BrowserWebClient::start(const std::string& url, bool keepBody,
                             std::function<void(const HttpResult&)> done) {
    // After stop() a request is dropped silently: `done` is not called.
    if (stopped_) return;
    if (!isWebAddress(url)) {
        poster_.post([done = std::move(done), url] {
            callHandler(done, HttpResult{.error = "unsupported address: " + url});
        });
        return;
    }
    const std::int32_t id = nextId++;
    running_[id] = std::move(done);
    owners()[id] = this;
    // Seconds become milliseconds: the default of 10 is passed as 10000. The script copies the
    // address before this call returns, so `url` need not outlive it.
    rl_fetch_start(id, url.c_str(), def_.totalTimeout * 1000.0, static_cast<double>(def_.maxBytes),
                   keepBody ? 1 : 0);
}

void BrowserWebClient::finished(std::int32_t id, int status, const char* error,
                                std::string_view body) {
    auto owner = owners().find(id);
    if (owner == owners().end()) return;
    BrowserWebClient& client = *owner->second;
    owners().erase(owner);
    // extract() takes the handler out of the map together with its node, so it can be moved into
    // the posted job.
    auto handler = client.running_.extract(id);
    HttpResult result;
    result.status = status;
    if (*error) result.error = error;
    result.body = body;
    client.poster_.post(
        [handler = std::move(handler.mapped()), result] { callHandler(handler, result); });
}

// The returned function shares ownership of the client, so the client lives as long as some copy
// of the function does. A running request does not keep it alive: when the last copy goes, the
// destructor stops it and the answer is dropped.
DocumentFetch webDocumentFetch(MainThreadQueue& queue, HttpDef def) {
    auto client = std::make_shared<BrowserWebClient>(queue, def);
    return [client](const std::string& url, std::function<void(const HttpResult&)> done) {
        client->read(url, std::move(done));
    };
}

}  // namespace rl
