#include "engine/platform/HeadlessConsent.h"

namespace rl {

void HeadlessConsent::requestInfoUpdate(const ConsentRequest& request, ConsentCallback done) {
    ++updates_;
    lastRequest_ = request;
    poster_.post([done = std::move(done), error = updateError_] { callHandler(done, error); });
}

void HeadlessConsent::loadForm(std::function<void(const ConsentFormResult& result)> done) {
    ConsentFormResult result;
    if (formAvailable_) {
        result.form = ConsentForm{nextForm_++};
        loadedForms_.insert(result.form.value);
    } else {
        result.error = "No consent form is available.";
    }
    poster_.post([done = std::move(done), result] { callHandler(done, result); });
}

void HeadlessConsent::showForm(ConsentForm form, ConsentCallback done) {
    if (loadedForms_.erase(form.value) == 0) {
        poster_.post([done = std::move(done)] {
            callHandler(done, std::optional<std::string>("The consent form is not loaded."));
        });
        return;
    }
    ++shown_;
    poster_.post([this, done = std::move(done)] {
        status_ = answer_;  // the scripted user has answered
        callHandler(done, std::optional<std::string>());
    });
}

}  // namespace rl
