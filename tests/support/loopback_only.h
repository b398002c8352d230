#pragma once

#include <cstdlib>

namespace testing_support {

/// Keeps every discovery search of the test program on loopback, also when the program runs
/// outside CTest (which sets the same variable).
inline bool KeepDiscoveryOnLoopback() {
  return ::setenv("VENDLE_DISCOVERY_BROADCAST", "127.255.255.255", 1) == 0;
}

}  // namespace testing_support
