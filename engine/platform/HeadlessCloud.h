#pragma once
// Cloud services as the script sets them: whether the dependency check passes, the one
// answer the document store gives to every read, and push events on command.
//
// Timing: every callback and push event arrives on the next drain of the MainThreadQueue
// after the call or command. An answer is fixed when the call is made.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Cloud.h"
#include "engine/platform/GuardedPoster.h"

namespace rl {

class HeadlessCloud final : public Cloud {
  public:
    explicit HeadlessCloud(MainThreadQueue& queue) : poster_(queue) {}

    void checkDependencies(std::function<void(const CloudCheck& check)> done) override;
    void getDocument(const std::string& collection, const std::string& id,
                     std::function<void(const CloudDocument& document)> done) override;
    void subscribeTokenReceived(std::function<void(const std::string& token)> handler) override;
    void subscribeMessageReceived(std::function<void(const PushMessage& message)> handler) override;
    void setAnalyticsCollectionEnabled(bool enabled) override { analytics_ = enabled; }

    // Script.
    void setDependenciesAvailable(bool available);  // cloud ok|fail (default ok)
    // doc JSON: the fields in short form ({"Ads": true}); false (state unchanged) unless an object.
    bool setDocument(const nlohmann::json& shortForm);
    void setDocumentMissing();                   // doc missing (the default)
    void setDocumentFailure(std::string error);  // doc fail TEXT
    void pushToken();                            // push token: a new registration token
    void pushMessage(std::string sender);        // push message SENDER

    // Queries.
    bool analyticsEnabled() const { return analytics_; }
    int documentReads() const { return reads_; }
    const std::string& lastCollection() const { return lastCollection_; }
    const std::string& lastDocumentId() const { return lastId_; }

  private:
    GuardedPoster poster_;
    CloudCheck check_;
    CloudDocument document_;
    bool analytics_ = false;
    int reads_ = 0;
    int tokens_ = 0;
    std::string lastCollection_;
    std::string lastId_;
    std::vector<std::function<void(const std::string&)>> tokenHandlers_;
    std::vector<std::function<void(const PushMessage&)>> messageHandlers_;
};

}  // namespace rl
