/*
 * Tells whether the machine is offline, on a carrier network or on a local one. A fixed setting
 * decides outright; otherwise the system's interfaces are read, merged by name and classified, and
 * the answer is kept for a second.
 */
#include "platform/sdk/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <map>

#include "platform/core/log.h"

namespace el {
namespace {

bool IsMobileInterface(const std::string& name) {
    // rfind with start 0 matches only at the beginning: "rmnet0" counts as mobile, "wlan0" does
    // not.
    for (const char* prefix : {"wwan", "wwp", "ppp", "rmnet"})
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

}  // namespace

NetworkReachability::NetworkReachability(const Settings& settings) {
    std::string fixed = settings.GetString("device.reachability", "auto");
    if (fixed == "none")
        override_ = Reachability::NotReachable;
    else if (fixed == "carrier")
        override_ = Reachability::ViaCarrierDataNetwork;
    else if (fixed == "local")
        override_ = Reachability::ViaLocalAreaNetwork;
    else if (fixed != "auto")
        Log::Error("Unknown reachability setting: " + fixed);
}

Reachability NetworkReachability::FromInterfaces(const std::vector<NetworkInterfaceInfo>& interfaces) {
    bool carrier = false;
    for (auto& info : interfaces) {
        if (!info.up || info.loopback || !info.hasAddress)
            continue;
        // One usable non-mobile interface settles the answer, whatever the order: rmnet0 with
        // wlan0 gives local, rmnet0 alone gives carrier, and loopback alone gives not reachable.
        if (!IsMobileInterface(info.name))
            return Reachability::ViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? Reachability::ViaCarrierDataNetwork : Reachability::NotReachable;
}

std::vector<NetworkInterfaceInfo> NetworkReachability::ReadInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning("Network interfaces cannot be read: treated as offline");
        return {};
    }
    // getifaddrs lists an interface once per address, so eth0 with IPv4 and IPv6 appears several
    // times. Merging by name joins those entries' flags and addresses.
    std::map<std::string, NetworkInterfaceInfo> byName;
    for (ifaddrs* item = list; item; item = item->ifa_next) {
        if (!item->ifa_name)
            continue;
        auto& info = byName[item->ifa_name];
        info.name = item->ifa_name;
        info.up = info.up || ((item->ifa_flags & IFF_UP) && (item->ifa_flags & IFF_RUNNING));
        info.loopback = info.loopback || (item->ifa_flags & IFF_LOOPBACK);
        // ifa_addr may be null, so it is tested before its family is read.
        if (item->ifa_addr && (item->ifa_addr->sa_family == AF_INET || item->ifa_addr->sa_family == AF_INET6))
            info.hasAddress = true;
    }
    freeifaddrs(list);
    std::vector<NetworkInterfaceInfo> out;
    for (auto& [name, info] : byName)
        out.push_back(info);
    return out;
}

Reachability NetworkReachability::Current() {
    if (override_)
        return *override_;
    auto now = std::chrono::steady_clock::now();
    // A read at 0.0 s serves calls until 1.0 s, failed reads included. The steady clock keeps this
    // right when the system time is changed, and checked_ forces the first read.
    if (!checked_ || now - checkedAt_ >= std::chrono::seconds(1)) {
        cached_ = FromInterfaces(ReadInterfaces());
        checkedAt_ = now;
        checked_ = true;
    }
    return cached_;
}

}  // namespace el
