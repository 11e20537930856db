#pragma once
// Cloud services: app initialisation with its dependency check, a document store, push
// messaging and usage analytics. Callbacks and push events are delivered on the main thread
// through the MainThreadQueue, never from inside the call that asked for them.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace rl {

struct CloudCheck {
    std::optional<std::string> missing;  // what is missing or unusable; none when available
    bool available() const { return !missing; }
};

struct CloudDocument {
    std::optional<std::string> error;                  // the request failed, and why
    bool exists = false;                               // the document is there
    nlohmann::json fields = nlohmann::json::object();  // name -> typed value (CloudValue.h)
};

struct PushMessage {
    std::string from;  // sender id
};

class Cloud {
  public:
    virtual ~Cloud() = default;
    // Stops the background work: a running request is cancelled, later ones are dropped,
    // and once this returns nothing more is posted to the main-thread queue. The app calls
    // it before that queue goes away; services without threads have nothing to stop.
    virtual void stop() {}

    // Checks (and where it can, fixes) what the cloud services need on this device.
    virtual void checkDependencies(std::function<void(const CloudCheck& check)> done) = 0;

    // Reads document `id` of `collection` from the default store.
    virtual void getDocument(const std::string& collection, const std::string& id,
                             std::function<void(const CloudDocument& document)> done) = 0;

    // Push messaging. Subscriptions last for the app process; events that arrive while
    // nobody is subscribed are dropped.
    virtual void subscribeTokenReceived(std::function<void(const std::string& token)> handler) = 0;
    virtual void subscribeMessageReceived(
        std::function<void(const PushMessage& message)> handler) = 0;

    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace rl
