#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Under CTest every variable of the tests' environment reaches them, not only the first: the
// programs the tests start find the game binary and keep discovery on loopback.
TEST(TestEnvironment, CTestPassesEveryVariable) {
  const char* binary = std::getenv("VENDLE_BINARY");
  if (!binary) GTEST_SKIP() << "not run by CTest";
  EXPECT_FALSE(std::string(binary).empty());
  const char* broadcast = std::getenv("VENDLE_DISCOVERY_BROADCAST");
  ASSERT_NE(broadcast, nullptr);
  EXPECT_STREQ(broadcast, "127.255.255.255");
}

}  // namespace
