#pragma once
// Reachability from the machine's network interfaces: an interface that is up and carries an
// address other than loopback or link-local means a local area network (cable or Wi-Fi).
// A desktop has no carrier data network. Nothing is sent.
#include <string>
#include <vector>

#include "engine/platform/Reachability.h"

namespace rl {

struct InterfaceAddress {
    std::string name;              // "eth0", "wlan0", "lo"
    bool up = false;               // IFF_UP
    bool loopback = false;         // IFF_LOOPBACK
    int family = 0;                // AF_INET or AF_INET6; others are ignored
    unsigned char bytes[16] = {};  // the address, network order (4 bytes for AF_INET)
};

// The machine's interface addresses now (empty when they cannot be read; logged once).
std::vector<InterfaceAddress> interfaceAddresses();

NetworkReachability reachabilityFrom(const std::vector<InterfaceAddress>& addresses);

class DesktopReachability final : public Reachability {
  public:
    NetworkReachability current() const override;
};

}  // namespace rl
