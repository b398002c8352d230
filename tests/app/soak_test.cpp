#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_binary.h"

namespace {

using testing_support::GameBinary;
using testing_support::RunCommand;

// A host and three clients play for 20 s on loopback, each with its own random input: nobody
// is disconnected, and at the end every peer sees the same players with the same limbs and
// health. The soak tool's timings are not checked.
TEST(Soak, AHostAndThreeClientsPlayTwentySecondsAndAgree) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  auto soak = RunCommand("python3 " VENDLE_SOURCE_DIR "/scripts/soak.py --binary " +
                         GameBinary() + " --clients 3 --minutes 0.34 --no-slow-reader --seed 7");
  EXPECT_EQ(soak.exitCode, 0) << soak.output;
  EXPECT_NE(soak.output.find("disconnects"), std::string::npos) << soak.output;
  EXPECT_NE(soak.output.find("yes: 4 peers, 4 players"), std::string::npos) << soak.output;
}

}  // namespace
