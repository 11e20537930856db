/*
 * Answers cloud calls from scripted state. Each call copies the answer of that moment into a
 * callback posted to the main-thread queue, so a script change made before the drain does not
 * touch an answer already under way. Subscribers sit in lists that only grow, and a push walks its
 * list at the drain, so a handler added between the push and the drain is called too.
 */
#include "engine/platform/HeadlessCloud.h"

#include "engine/platform/CloudValue.h"

namespace rl {

void HeadlessCloud::checkDependencies(std::function<void(const CloudCheck& check)> done) {
    poster_.post([done = std::move(done), check = check_] { callHandler(done, check); });
}

void HeadlessCloud::getDocument(const std::string& collection, const std::string& id,
                                std::function<void(const CloudDocument& document)> done) {
    // Counted and recorded at the call, so the queries already show a read whose answer has not
    // been drained.
    ++reads_;
    lastCollection_ = collection;
    lastId_ = id;
    poster_.post([done = std::move(done), document = document_] { callHandler(done, document); });
}

void HeadlessCloud::subscribeTokenReceived(std::function<void(const std::string& token)> handler) {
    if (handler) tokenHandlers_.push_back(std::move(handler));
}

void HeadlessCloud::subscribeMessageReceived(
    std::function<void(const PushMessage& message)> handler) {
    if (handler) messageHandlers_.push_back(std::move(handler));
}

void HeadlessCloud::setDependenciesAvailable(bool available) {
    if (available) {
        check_.missing.reset();
    } else {
        check_.missing = "cloud services unavailable on this device";
    }
}

bool HeadlessCloud::setDocument(const nlohmann::json& shortForm) {
    std::optional<nlohmann::json> fields = cloudFieldsFromShortForm(shortForm);
    if (!fields) return false;
    document_ = CloudDocument{std::nullopt, true, std::move(*fields)};
    return true;
}

void HeadlessCloud::setDocumentMissing() {
    document_ = CloudDocument{};
}

void HeadlessCloud::setDocumentFailure(std::string error) {
    // Starting from an empty document drops the fields of an earlier setDocument, so the failure
    // carries no old data.
    document_ = CloudDocument{};
    document_.error = std::move(error);
}

// Handlers are called by index: one may subscribe another while the event is delivered.
void HeadlessCloud::pushToken() {
    // The number is taken at the command, not at the drain: two pushes before one drain deliver
    // tokens ending in 1 and 2, in that order.
    std::string token = "headless-token-" + std::to_string(++tokens_);
    poster_.post([this, token] {
        for (std::size_t i = 0; i < tokenHandlers_.size(); ++i) {
            callHandler(tokenHandlers_[i], token);
        }
    });
}

void HeadlessCloud::pushMessage(std::string sender) {
    poster_.post([this, message = PushMessage{std::move(sender)}] {
        for (std::size_t i = 0; i < messageHandlers_.size(); ++i) {
            callHandler(messageHandlers_[i], message);
        }
    });
}

}  // namespace rl
