#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/network_writer.h"
#include "game/player/player.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_folder.h"

namespace {

using vendle::Player;

std::vector<uint8_t> Float(float value) {
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &value, 4);  // the machine is little-endian, as the wire is
  return bytes;
}

TEST(PlayerState, SyncVarsHaveBitsOneTwoFourEightAndAFullStateInThatOrder) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  Player& player = world.CreateObject("Player").AddComponent<Player>();
  EXPECT_EQ(player.team.changeBit(), 1u);
  EXPECT_EQ(player.nickname.changeBit(), 2u);
  EXPECT_EQ(player.lastSpawnpoint.changeBit(), 4u);
  EXPECT_EQ(player.ragdollCount.changeBit(), 8u);
  EXPECT_EQ(player.lostLimbs.changeBit(), 16u);

  player.ragdollCount = 2;
  player.team = 0;  // equal to the current value: no change
  EXPECT_EQ(player.syncVarDirtyBits(), 8u);
  player.team = -3;
  player.nickname = std::optional<std::string>("Al");
  player.lastSpawnpoint = engine::Vec3{1, 2, 0};
  EXPECT_EQ(player.syncVarDirtyBits(), 15u);

  engine::NetworkWriter full;
  player.SerializeFull(full);
  std::vector<uint8_t> expected = {5, 3, 0, 'A', 'l'};  // zig-zag -3, then the string
  for (float v : {1.0f, 2.0f, 0.0f}) {
    auto bytes = Float(v);
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  expected.push_back(4);  // zig-zag 2
  expected.push_back(0);  // no lost limbs
  expected.push_back(0);  // joinSlot 0
  EXPECT_EQ(full.data(), expected);

  player.ClearSyncVarDirtyBits();
  player.nickname = std::optional<std::string>();
  engine::NetworkWriter delta;
  player.SerializeDelta(delta);
  EXPECT_EQ(delta.data(), (std::vector<uint8_t>{2, 0, 0}));  // mask 2, then "no string"
}

}  // namespace

namespace {

// Two peers in one process, reached from outside any tick (as menu callbacks are): each
// keeps its own nickname preference.
TEST(PlayerState, NicknameFormsTakingAWorldActOnThatWorldOnly) {
  testing_support::TempFolder hostData, clientData;
  engine::WorldSettings hostSettings = testing_support::Quiet();
  hostSettings.dataFolder = hostData.path();
  engine::WorldSettings clientSettings = testing_support::Quiet();
  clientSettings.dataFolder = clientData.path();
  engine::World host(hostSettings);
  engine::World client(clientSettings);

  Player::SetMyNickname(client, "Bea");
  EXPECT_EQ(Player::MyNickname(client), "Bea");
  EXPECT_EQ(Player::MyNickname(host), std::nullopt);
  Player::SetMyNickname(host, "Al");
  EXPECT_EQ(Player::MyNickname(client), "Bea");
  EXPECT_FALSE(engine::World::HasCurrent());
}

}  // namespace
