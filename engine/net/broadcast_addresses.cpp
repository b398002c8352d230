/*
 * Works out which IPv4 addresses a discovery request should be sent to. SystemInterfaces copies
 * the system's interface list into plain values, DirectedBroadcasts and NetworkAddresses derive
 * address strings from such a list without touching the system, and DiscoveryTargets combines the
 * results with the caller's settings. Addresses stay in host byte order until Dotted formats them.
 */
#include "engine/net/broadcast_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace engine {

namespace {

std::string Dotted(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xff) + "." +
         std::to_string((address >> 8) & 0xff) + "." + std::to_string(address & 0xff);
}

uint32_t HostOrder(const sockaddr* address) {
  // The cast is valid only for AF_INET addresses, which SystemInterfaces checks first. Dotted's
  // shifts need the host order.
  return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

std::vector<std::string> DirectedBroadcasts(const std::vector<InterfaceAddress>& interfaces) {
  std::vector<std::string> targets;
  for (const InterfaceAddress& entry : interfaces) {
    if (!entry.up || !entry.broadcast) continue;
    // Sets all host bits: a netmask of 0xffffff00 inverts to 0xff, so the last part becomes 255.
    std::string target = Dotted(entry.address | ~entry.netmask);
    // Two interfaces on one network, such as cable and wireless, share a broadcast address, which
    // is listed once.
    if (std::find(targets.begin(), targets.end(), target) == targets.end())
      targets.push_back(target);
  }
  return targets;
}

std::vector<std::string> NetworkAddresses(const std::vector<InterfaceAddress>& interfaces) {
  std::vector<std::string> addresses;
  for (const InterfaceAddress& entry : interfaces) {
    if (!entry.up || !entry.broadcast) continue;
    std::string address = Dotted(entry.address);
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
      addresses.push_back(address);
  }
  return addresses;
}

std::vector<InterfaceAddress> SystemInterfaces() {
  std::vector<InterfaceAddress> interfaces;
  ifaddrs* list = nullptr;
  // On failure the list is empty, and DiscoveryTargets falls back to limited alone.
  if (getifaddrs(&list) != 0) return interfaces;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // getifaddrs may leave the address null, so that test comes before the family is read.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_netmask) continue;
    interfaces.push_back({HostOrder(entry->ifa_addr), HostOrder(entry->ifa_netmask),
                          (entry->ifa_flags & IFF_UP) != 0,
                          (entry->ifa_flags & IFF_BROADCAST) != 0});
  }
  freeifaddrs(list);
  return interfaces;
}

std::vector<std::string> DiscoveryTargets(const std::string& forced, const std::string& limited) {
  if (!forced.empty()) return {forced};
  // A component set to a loopback address stays on loopback.
  if (limited.rfind("127.", 0) == 0) return {limited};
  std::vector<std::string> targets{limited};
  for (std::string& directed : DirectedBroadcasts(SystemInterfaces())) {
    // limited is already the first target and must not be listed twice.
    if (directed != limited) targets.push_back(std::move(directed));
  }
  return targets;
}

}  // namespace engine
