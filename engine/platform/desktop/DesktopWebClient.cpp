/*
 * Runs blocking GETs on a worker thread and brings each outcome back through the main-thread
 * queue: read posts a job to the worker, the job calls the session, and a second post carries the
 * result to the handler. get is read with the result turned into a WebResponse.
 */
#include "engine/platform/desktop/DesktopWebClient.h"

#include <memory>

#include "engine/platform/desktop/DesktopCloud.h"

namespace rl {

DesktopWebClient::DesktopWebClient(MainThreadQueue& queue, HttpDef def)
    : poster_(queue), session_(def) {}

DesktopWebClient::~DesktopWebClient() {
    stop();
}

void DesktopWebClient::stop() {
    // Cancel comes first: joining the worker during a transfer would otherwise wait until that
    // transfer ended.
    session_.cancel();
    worker_.stop();
}

void DesktopWebClient::get(const std::string& url,
                           std::function<void(const WebResponse& response)> done) {
    read(url, [done = std::move(done)](const HttpResult& result) {
        callHandler(done, webResponseOf(result));
    });
}

void DesktopWebClient::read(const std::string& url,
                            std::function<void(const HttpResult& result)> done) {
    // shared_ptr: std::function wants copyable captures.
    auto handler = std::make_shared<std::function<void(const HttpResult&)>>(std::move(done));
    worker_.post([this, url, handler]() mutable {
        HttpResult result = session_.get(url);
        // Moved on, so the handler is released on the main thread.
        poster_.post([handler = std::move(handler), result = std::move(result)] {
            callHandler(*handler, result);
        });
    });
}

DocumentFetch webDocumentFetch(MainThreadQueue& queue, HttpDef def) {
    // The returned function shares ownership of the client, so worker and session live as long as
    // a copy of it does.
    auto client = std::make_shared<DesktopWebClient>(queue, def);
    return [client](const std::string& url, std::function<void(const HttpResult&)> done) {
        client->read(url, std::move(done));
    };
}

}  // namespace rl
