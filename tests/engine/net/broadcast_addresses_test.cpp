/*
 * Checks how a list of network interfaces becomes the addresses used for discovery on the local
 * network. The tests pass the list in by hand, so the results do not depend on the machine they
 * run on.
 */
#include "engine/net/broadcast_addresses.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Puts the first part of the address in the highest byte, the order in which the masks below are
// written too.
constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return a << 24 | b << 16 | c << 8 | d;
}

TEST(BroadcastAddresses, EveryInterfaceThatIsUpGivesItsDirectedBroadcastOnce) {
  std::vector<InterfaceAddress> interfaces{
      {Ip(127, 1, 2, 20), Ip(255, 255, 255, 0), true, true},
      {Ip(127, 2, 0, 3), Ip(255, 255, 0, 0), true, true},
      {Ip(127, 16, 5, 9), Ip(255, 255, 240, 0), false, true},   // down
      {Ip(127, 0, 0, 1), Ip(255, 0, 0, 0), true, false},        // loopback cannot broadcast
      {Ip(127, 1, 2, 77), Ip(255, 255, 255, 0), true, true},    // same network again
      {Ip(127, 64, 7, 1), Ip(255, 255, 255, 252), true, true}};
  // The broadcast address is the address with all host bits set: a last part of 1 under a mask
  // part of 252 becomes 3. Two interfaces on the same network give the same result, which is
  // listed once.
  EXPECT_EQ(DirectedBroadcasts(interfaces),
            (std::vector<std::string>{"127.1.2.255", "127.2.255.255", "127.64.7.3"}));
}

TEST(BroadcastAddresses, PlayersOnTheNetworkReachEveryInterfaceThatIsUpAndCanBroadcast) {
  std::vector<InterfaceAddress> interfaces{
      {Ip(127, 1, 2, 20), Ip(255, 255, 255, 0), true, true},
      {Ip(127, 16, 5, 9), Ip(255, 255, 240, 0), false, true},  // down
      {Ip(127, 0, 0, 1), Ip(255, 0, 0, 0), true, false},       // loopback: this machine only
      {Ip(127, 1, 2, 20), Ip(255, 255, 255, 0), true, true},   // listed twice
      {Ip(127, 64, 7, 1), Ip(255, 255, 255, 252), true, true}};
  EXPECT_EQ(NetworkAddresses(interfaces),
            (std::vector<std::string>{"127.1.2.20", "127.64.7.1"}));
  EXPECT_TRUE(NetworkAddresses({}).empty());
}

TEST(BroadcastAddresses, AForcedOrLoopbackAddressReplacesTheWholeList) {
  // A forced address wins over the one given second, and it is the only target returned.
  EXPECT_EQ(DiscoveryTargets("127.255.255.255", "255.255.255.255"),
            (std::vector<std::string>{"127.255.255.255"}));
  EXPECT_EQ(DiscoveryTargets("", "127.255.255.255"), (std::vector<std::string>{"127.255.255.255"}));
}

}  // namespace
}  // namespace engine
