/*
 * Runs app::DumpState on a world built in memory, with no game process, and reads the file back to
 * check that a nickname holding invalid UTF-8 still gives JSON that parses.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/lib/session.h"
#include "engine/core/world.h"
#include "game/player/player.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_folder.h"

namespace {

// A name another peer chose is outside text: the state file is still written, and parses.
TEST(DumpState, NicknameThatIsNotUtf8IsWrittenWithReplacementMarks) {
  testing_support::TempFolder folder;
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  auto& player = world.CreateObject("Player").AddComponent<vendle::Player>();
  // In UTF-8, 0xFF and 0xFE never occur, and 0xC3 needs a continuation byte, which 0x28, a plain
  // "(", is not.
  player.nickname = std::optional<std::string>("\xff\xfe\xc3\x28");

  const std::string file = (folder.path() / "state.json").string();
  std::string error;
  ASSERT_TRUE(app::DumpState(world, file, error)) << error;

  std::ifstream in(file);
  nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  const std::string written = state["players"][0]["nickname"];
  EXPECT_EQ(written.rfind("\xEF\xBF\xBD", 0), 0u) << "U+FFFD stands for the first stray byte";
}

}  // namespace
