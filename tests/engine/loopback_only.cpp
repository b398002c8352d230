#include "tests/support/loopback_only.h"

namespace {
// Set before any test runs.
[[maybe_unused]] const bool kOnLoopback = testing_support::KeepDiscoveryOnLoopback();
}  // namespace
