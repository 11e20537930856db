#pragma once
// Reachability as the script sets it (default: a local area network).
#include "engine/platform/Reachability.h"

namespace rl {

class HeadlessReachability final : public Reachability {
  public:
    NetworkReachability current() const override { return current_; }
    void set(NetworkReachability reachability) { current_ = reachability; }

  private:
    NetworkReachability current_ = NetworkReachability::LocalAreaNetwork;
};

}  // namespace rl
