/*
 * Plays the consent service from scripted values, posting each outcome to the main-thread queue;
 * showing a form needs one that forms_ still counts as loaded.
 */
#include "engine/platform/HeadlessConsent.h"

namespace rl {

void HeadlessConsent::requestInfoUpdate(const ConsentRequest& request, ConsentCallback done) {
    ++updates_;
    lastRequest_ = request;
    poster_.post([done = std::move(done), error = updateError_] { callHandler(done, error); });
}

void HeadlessConsent::loadForm(std::function<void(const ConsentFormResult& result)> done) {
    poster_.post([done = std::move(done), result = forms_.load()] { callHandler(done, result); });
}

void HeadlessConsent::showForm(ConsentForm form, ConsentCallback done) {
    if (!forms_.loaded(form)) {
        poster_.post([done = std::move(done)] {
            callHandler(done, std::optional<std::string>("The consent form is not loaded."));
        });
        return;
    }
    forms_.shown(form);
    ++shown_;
    poster_.post([this, done = std::move(done)] {
        // Changed at the drain, so status() read right after showForm is still the old one, while
        // done already sees the new one.
        status_ = answer_;  // the scripted user has answered
        callHandler(done, std::optional<std::string>());
    });
}

}  // namespace rl
