/*
 * Settles each request's outcome from the address and the online switch, then posts it.
 */
#include "engine/platform/HeadlessWebClient.h"

#include "engine/platform/UrlOpener.h"

namespace rl {

void HeadlessWebClient::get(const std::string& url,
                            std::function<void(const WebResponse& response)> done) {
    ++requests_;
    lastUrl_ = url;
    WebResponse response;
    // The address is checked first, so a bad one gives the same error online or offline; both
    // errors leave the status at 0.
    if (!isWebAddress(url)) {
        response.error = "Unsupported address: " + url;
    } else if (!online_) {
        response.error = "Cannot resolve destination host";
    } else {
        response.status = 200;
    }
    poster_.post([done = std::move(done), response] { callHandler(done, response); });
}

}  // namespace rl
