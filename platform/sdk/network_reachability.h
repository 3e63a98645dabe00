#pragma once
// Network reachability as the platform reports it. On a desktop: a network interface other than
// loopback that is up and has an address means a local network; a mobile-broadband interface
// (wwan*, ppp*, rmnet*, wwp*) alone means the carrier. The answer is cached for a second, since the
// game asks every frame. A test or the setting device.reachability ("none", "carrier", "local";
// "auto" for the real check) fixes the answer.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/settings.h"

namespace el {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

struct NetworkInterfaceInfo {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false;
};

class NetworkReachability {
public:
    explicit NetworkReachability(const Settings& settings);

    Reachability Current();
    void SetOverride(std::optional<Reachability> reachability) { override_ = reachability; }

    // The rule applied to the machine's interfaces; exposed so it can be tested on any machine.
    static Reachability FromInterfaces(const std::vector<NetworkInterfaceInfo>& interfaces);
    static std::vector<NetworkInterfaceInfo> ReadInterfaces();

private:
    std::optional<Reachability> override_;
    Reachability cached_ = Reachability::NotReachable;
    std::chrono::steady_clock::time_point checkedAt_{};
    bool checked_ = false;
};

}  // namespace el
