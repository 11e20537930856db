#pragma once
// The consent service: whether the user must consent to personalised ads, and its form.
// Callbacks are delivered on the main thread through the MainThreadQueue, never from inside
// the call that asked for them.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace rl {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// "unknown", "notrequired", "required", "obtained".
std::string_view consentStatusName(ConsentStatus status);
std::optional<ConsentStatus> consentStatusFromName(std::string_view name);

struct ConsentRequest {
    bool underAgeOfConsent = false;  // tags the user as under the age of consent
};

// A loaded consent form; it can be shown once.
struct ConsentForm {
    std::uint32_t value = 0;  // 0 is the empty handle
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ConsentForm, ConsentForm) = default;
};

struct ConsentFormResult {
    ConsentForm form;                  // set exactly when the load succeeded
    std::optional<std::string> error;  // why it failed, when it did
};

// The forms a consent service has loaded and not shown yet: while a form is available each
// load hands out a new one, and each shows once.
class ConsentForms {
  public:
    bool available = false;

    ConsentFormResult load() {
        ConsentFormResult result;
        if (available) {
            result.form = ConsentForm{next_++};
            loaded_.insert(result.form.value);
        } else {
            result.error = "No consent form is available.";
        }
        return result;
    }
    bool loaded(ConsentForm form) const { return loaded_.contains(form.value); }
    void shown(ConsentForm form) { loaded_.erase(form.value); }

  private:
    std::set<std::uint32_t> loaded_;
    std::uint32_t next_ = 1;
};

// Receives the error text, or none when the step succeeded.
using ConsentCallback = std::function<void(const std::optional<std::string>& error)>;

class ConsentService {
  public:
    virtual ~ConsentService() = default;

    virtual void requestInfoUpdate(const ConsentRequest& request, ConsentCallback done) = 0;
    virtual bool isFormAvailable() const = 0;
    virtual ConsentStatus status() const = 0;
    virtual void loadForm(std::function<void(const ConsentFormResult& result)> done) = 0;
    // `done` runs once the user has dismissed the form, or with the error that kept it away.
    virtual void showForm(ConsentForm form, ConsentCallback done) = 0;
};

}  // namespace rl
