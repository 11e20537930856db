#pragma once
// The device's network reachability: a local look at the network state that sends nothing.
namespace rl {

enum class NetworkReachability {
    NotReachable,      // no network at all (aeroplane mode)
    CarrierData,       // the carrier's data network
    LocalAreaNetwork,  // Wi-Fi or cable
};

class Reachability {
  public:
    virtual ~Reachability() = default;
    virtual NetworkReachability current() const = 0;
};

}  // namespace rl
