#pragma once
// The consent service as the script sets it: the status it reports, whether a form is
// available, and whether the information update fails. The scripted user answers every
// shown form at once; the answer turns the status into the answer status (default obtained).
//
// Timing: every callback arrives on the next drain of the MainThreadQueue after the call.
// What a call returns (update error, form or no form) is fixed when the call is made.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/ConsentService.h"
#include "engine/platform/GuardedPoster.h"

namespace rl {

class HeadlessConsent final : public ConsentService {
  public:
    explicit HeadlessConsent(MainThreadQueue& queue) : poster_(queue) {}

    void requestInfoUpdate(const ConsentRequest& request, ConsentCallback done) override;
    bool isFormAvailable() const override { return forms_.available; }
    ConsentStatus status() const override { return status_; }
    void loadForm(std::function<void(const ConsentFormResult& result)> done) override;
    void showForm(ConsentForm form, ConsentCallback done) override;

    // Script.
    void setStatus(ConsentStatus status) { status_ = status; }               // consent STATUS
    void setFormAvailable(bool available) { forms_.available = available; }  // consent form on|off
    void setUpdateError(std::optional<std::string> error) {
        updateError_ = std::move(error);
    }                                                           // consent fail TEXT
    void setAnswer(ConsentStatus status) { answer_ = status; }  // status after an answer

    // Queries.
    int formsShown() const { return shown_; }  // consent.shown
    int updateCount() const { return updates_; }
    std::optional<ConsentRequest> lastRequest() const { return lastRequest_; }

  private:
    GuardedPoster poster_;
    ConsentStatus status_ = ConsentStatus::NotRequired;
    ConsentStatus answer_ = ConsentStatus::Obtained;
    ConsentForms forms_;
    std::optional<std::string> updateError_;
    int shown_ = 0;
    int updates_ = 0;
    std::optional<ConsentRequest> lastRequest_;
};

}  // namespace rl
