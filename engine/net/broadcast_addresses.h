#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One IPv4 interface as the system lists it (addresses in host byte order).
struct InterfaceAddress {
  uint32_t address = 0;
  uint32_t netmask = 0;
  bool up = false;
  bool broadcast = false;  // the interface can broadcast
};

/// The directed broadcast address of every interface that is up and can broadcast, each
/// once, in the order given (for 192.168.1.20/24: 192.168.1.255).
std::vector<std::string> DirectedBroadcasts(const std::vector<InterfaceAddress>& interfaces);

/// The address of every interface that is up and can broadcast (a network others share, not
/// loopback), each once, in the order given: where players on the same network reach this one.
std::vector<std::string> NetworkAddresses(const std::vector<InterfaceAddress>& interfaces);

/// The system's IPv4 interfaces (empty when they cannot be listed).
std::vector<InterfaceAddress> SystemInterfaces();

/// Where a discovery request goes: `forced` alone when it is not empty, `limited` alone when it
/// is a loopback address, else `limited` followed by the directed broadcast of every interface
/// of the system.
std::vector<std::string> DiscoveryTargets(const std::string& forced, const std::string& limited);

}  // namespace engine
