/*
 * Lists the machine's interface addresses and boils them down to one reachability value. The
 * listing copies what it needs out of the system's list, and reachabilityFrom works on those
 * copies alone, so it can be fed a hand-made list. Each query reads the interfaces afresh and
 * keeps no result between calls.
 */
#include "engine/platform/desktop/DesktopReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace rl {
namespace {

// 127.0.0.0/8, 169.254.0.0/16 (link-local), 0.0.0.0.
bool usableV4(const unsigned char* b) {
    if (b[0] == 127 || b[0] == 0) return false;
    return !(b[0] == 169 && b[1] == 254);
}

// ::1, fe80::/10 (link-local), ::.
bool usableV6(const unsigned char* b) {
    static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const unsigned char any[16] = {};
    if (std::memcmp(b, loopback, 16) == 0 || std::memcmp(b, any, 16) == 0) return false;
    // The mask keeps the top two bits of the second byte, so fe80 to febf match: 0xbf & 0xc0 is
    // 0x80, while 0xc0 & 0xc0 is 0xc0 and fec0 counts as usable.
    return !(b[0] == 0xfe && (b[1] & 0xc0) == 0x80);
}

}  // namespace

std::vector<InterfaceAddress> interfaceAddresses() {
    std::vector<InterfaceAddress> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        static bool reported = false;
        if (!reported) log::error(std::string("getifaddrs failed: ") + std::strerror(errno));
        reported = true;
        return result;
    }
    for (ifaddrs* at = list; at; at = at->ifa_next) {
        // An interface without an address has a null pointer here, and its family cannot be read.
        if (!at->ifa_addr) continue;
        InterfaceAddress a;
        a.name = at->ifa_name ? at->ifa_name : "";
        a.up = (at->ifa_flags & IFF_UP) != 0;
        a.loopback = (at->ifa_flags & IFF_LOOPBACK) != 0;
        a.family = at->ifa_addr->sa_family;
        if (a.family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(at->ifa_addr);
            std::memcpy(a.bytes, &in->sin_addr, 4);
        } else if (a.family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(at->ifa_addr);
            std::memcpy(a.bytes, &in6->sin6_addr, 16);
        } else {
            continue;
        }
        result.push_back(std::move(a));
    }
    freeifaddrs(list);
    return result;
}

// The first usable address decides; an empty list, as after a failed read, gives NotReachable.
NetworkReachability reachabilityFrom(const std::vector<InterfaceAddress>& addresses) {
    for (const InterfaceAddress& a : addresses) {
        if (!a.up || a.loopback) continue;
        if ((a.family == AF_INET && usableV4(a.bytes)) ||
            (a.family == AF_INET6 && usableV6(a.bytes)))
            return NetworkReachability::LocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability DesktopReachability::current() const {
    return reachabilityFrom(interfaceAddresses());
}

}  // namespace rl
