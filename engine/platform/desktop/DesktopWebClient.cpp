#include "engine/platform/desktop/DesktopWebClient.h"

#include <memory>

namespace rl {

std::string httpStatusError(int status) {
    std::string text = "HTTP " + std::to_string(status);
    if (status >= 300 && status < 400) text += ": redirects are not followed";
    return text;
}

DesktopWebClient::DesktopWebClient(MainThreadQueue& queue, HttpDef def)
    : poster_(queue), session_(def) {}

DesktopWebClient::~DesktopWebClient() {
    stop();
}

void DesktopWebClient::stop() {
    session_.cancel();
    worker_.stop();
}

void DesktopWebClient::get(const std::string& url,
                           std::function<void(const WebResponse& response)> done) {
    // shared_ptr: std::function wants copyable captures.
    auto handler = std::make_shared<std::function<void(const WebResponse&)>>(std::move(done));
    worker_.post([this, url, handler]() mutable {
        HttpResult result = session_.get(url);
        WebResponse response;
        response.status = result.status;
        if (result.error) {
            response.error = result.error;
        } else if (result.status < 200 || result.status >= 300) {
            response.error = httpStatusError(result.status);
        }
        // Moved on, so the handler is released on the main thread.
        poster_.post([handler = std::move(handler), response] { callHandler(*handler, response); });
    });
}

}  // namespace rl
