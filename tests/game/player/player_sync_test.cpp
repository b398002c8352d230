/*
 * Covers the sync of a figure from its wire format to what players see. A sync carries position,
 * optional limb angles and inputs; the owner sends it with CmdSync, the host checks it and relays
 * it with RpcSync, and owner and copies act on the relayed inputs. The first tests pin the byte
 * layout with a bare writer. The others share a fixture of a host and two clients and look at
 * refused syncs, relaying, limp figures, jumps, the camera, name labels and a scene reload.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "engine/net/network_server.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/common/format.h"
#include "game/player/joysticks.h"
#include "game/player/name_labels.h"
#include "game/player/stickman_controller.h"
#include "game/player/stickman_limb.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::BodyPosition;
using testing_support::Peer;
using testing_support::Session;
using vendle::Player;

// Writes the values in tuple order, each through the serializer of its own type, so the size is
// that of the arguments alone, without any message header.
template <class Tuple>
size_t EncodedSize(const Tuple& values) {
  engine::NetworkWriter writer;
  std::apply(
      [&](const auto&... value) {
        (engine::NetSerializer<std::decay_t<decltype(value)>>::Write(writer, value), ...);
      },
      values);
  return writer.size();
}

TEST(SyncMessage, CarriesSeventyEightBytesWithElevenAngles) {
  using Arguments = engine::detail::MethodTraits<decltype(&Player::CmdSync)>::Arguments;
  static_assert(std::is_same_v<Arguments,
                               engine::detail::MethodTraits<decltype(&Player::RpcSync)>::Arguments>,
                "CmdSync and RpcSync carry the same fields");
  Arguments sync;
  std::get<1>(sync) = std::vector<float>(vendle::kLimbCount, 0.0f);
  // Position takes 12 bytes, the angles 1 + 11 * 4 = 45 with their packed count, and the inputs 12
  // + 4 + 5 = 21, which makes 78. Without the array 12 + 1 + 21 = 34 remain.
  EXPECT_EQ(EncodedSize(sync), 78u);
  std::get<1>(sync).reset();  // no array: the count -1 packs to one byte
  EXPECT_EQ(EncodedSize(sync), 34u);
}

TEST(SyncMessage, WritesTheInputsAimFirstThenWalkThenOneByteForEachFlag) {
  engine::NetworkWriter writer;
  // The flags alternate so that swapping two neighbours would change the bytes.
  vendle::PlayerInput sent{{1, -2, 0}, 0.5f, true, false, true, false, true};
  engine::NetSerializer<vendle::PlayerInput>::Write(writer, sent);
  const std::vector<uint8_t> expected = {
      0x00, 0x00, 0x80, 0x3f,     // aim x 1.0
      0x00, 0x00, 0x00, 0xc0,     // aim y -2.0
      0x00, 0x00, 0x00, 0x00,     // aim z 0
      0x00, 0x00, 0x00, 0x3f,     // walking input 0.5
      1,    0,    1,    0,    1,  // left arm, right arm, sprint, limp, use
  };
  EXPECT_EQ(writer.data(), expected);
  engine::NetworkReader reader(writer.data());
  EXPECT_EQ(engine::NetSerializer<vendle::PlayerInput>::Read(reader), sent);
}

// The session is declared first because the peer references are initialised from it, in
// declaration order. The assertion sits in SetUp because a fatal failure there keeps the test body
// from running on figures without bodies.
struct TwoClients : ::testing::Test {
  Session session;
  Peer& host = session.StartHost("Host");
  Peer& ann = session.Join("Ann");
  Peer& bob = session.Join("Bob");
  void SetUp() override { ASSERT_TRUE(session.RunUntilEveryoneHasABody()); }
};

TEST_F(TwoClients, ASyncWithANonFiniteValueOrAnOversizedPoseIsDroppedAndNotRelayed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    engine::Vec3 position;
    std::vector<float> angles;
    engine::Vec3 aim;
  };
  std::vector<float> badAngles(11, 0.0f);
  badAngles[4] = inf;
  for (const Case& c :
       {Case{{nan, 1, 0}, std::vector<float>(11, 0.0f), {}}, Case{{0, 1, 0}, badAngles, {}},
        Case{{0, 1, 0}, std::vector<float>(5000, 0.0f), {}},
        Case{{0, 1, 0}, std::vector<float>(11, 0.0f), {0, -inf, 0}}}) {
    const engine::MalformedTally& refused =
        host.CopyOf(ann)->netIdentity()->connectionToClient()->malformed();
    int before = refused.refused();
    {
      engine::World::Scope scope(*ann.world);
      // The walking input and the flags are valid, so the one bad field is what gets the sync
      // refused. A sync is taken whole or not at all: the valid walk of 1 must not be applied
      // either.
      Player::cmdSync(*ann.local(), c.position, std::optional<std::vector<float>>(c.angles),
                      vendle::PlayerInput{c.aim, 1.0f, true, true, true, false, true});
    }
    session.Run(0.1f);
    // Exactly one more, so the ordinary syncs Ann's figure sends meanwhile must still be accepted.
    EXPECT_EQ(refused.refused(), before + 1);
    for (Peer* peer : {&host, &bob}) {
      Player& copy = *peer->CopyOf(ann);
      EXPECT_EQ(copy.inputs.input, 0);
      EXPECT_FALSE(copy.inputs.sprint);
      EXPECT_TRUE(std::isfinite(BodyPosition(copy).x));
      EXPECT_EQ(copy.limbAngles.size(), 11u);
      for (float angle : copy.limbAngles) EXPECT_TRUE(std::isfinite(angle));
    }
  }
}

TEST_F(TwoClients, ASyncToAFiniteButAbsurdPositionLeavesEveryFigureStanding) {
  {
    engine::World::Scope scope(*ann.world);
    // 3e38 is below the largest float, so it passes a finiteness check and has to be stopped by
    // the position range. Squared, as in a length, it would overflow to infinity.
    Player::cmdSync(*ann.local(), engine::Vec3{3e38f, -3e38f, 0},
                    std::optional<std::vector<float>>(std::vector<float>(11, 0.0f)),
                    vendle::PlayerInput{});
  }
  session.Run(1);
  for (Peer* peer : {&host, &bob}) {
    engine::Vec2 copy = BodyPosition(*peer->CopyOf(ann));
    EXPECT_TRUE(std::isfinite(copy.x) && std::isfinite(copy.y));
    EXPECT_LT(copy.Length(), 100.0f) << "Ann's figure stays in the level";
    EXPECT_TRUE(peer->CopyOf(ann)->HasBody());
  }
  EXPECT_TRUE(host.world->Get<engine::NetworkServer>().active());
}

TEST_F(TwoClients, TheHostsOwnFigureIsRelayedLikeAnyOther) {
  engine::Vec2 start = BodyPosition(*host.local());
  host.input().SetKey(engine::Key::kLeft, true);
  session.Run(1);
  host.input().SetKey(engine::Key::kLeft, false);
  session.Run(1.5f);
  engine::Vec2 owner = BodyPosition(*host.local());
  EXPECT_LT(owner.x - start.x, -1.5f);
  for (Peer* peer : {&ann, &bob}) {
    EXPECT_LT(engine::Distance(BodyPosition(*peer->CopyOf(host)), owner), 0.5f);
    EXPECT_TRUE(peer->CopyOf(host)->controller->inverted);  // faces left on every peer
  }
}

TEST_F(TwoClients, LimpWhileTheStickIsPulledDownOnOwnerAndCopies) {
  ann.input().SetKey(engine::Key::kDown, true);
  // Long enough for the input to reach the host and come back, as the owner too goes limp by the
  // relayed input.
  session.Run(0.3f);
  for (Peer* peer : {&ann, &host, &bob}) {
    Player& copy = *peer->CopyOf(ann);
    EXPECT_TRUE(copy.inputs.ragdoll);
    for (const auto& limb : copy.controller->limbs) EXPECT_FALSE(limb->enabled());
  }
  ann.input().SetKey(engine::Key::kDown, false);
  session.Run(0.3f);
  for (const auto& limb : bob.CopyOf(ann)->controller->limbs) EXPECT_TRUE(limb->enabled());
}

TEST_F(TwoClients, AJumpStartsAtMostOncePerJumpDelayWhileGrounded) {
  Player& me = *ann.local();
  float standing = BodyPosition(me).y;
  ann.input().SetKey(engine::Key::kUp, true);
  // nextJumpTime changes when a jump is granted, so its distinct values count the jumps. The set
  // also sorts them, which makes neighbours consecutive jumps.
  std::set<double> jumps;
  float highest = standing;
  for (int frame = 0; frame < 180; ++frame) {
    session.Run(1.0f / 60);
    if (me.nextJumpTime > 0) jumps.insert(me.nextJumpTime);
    highest = std::max(highest, BodyPosition(me).y);
  }
  // Fatal, because std::next below must not step past the end of an empty set. With jumps at 0,
  // 1.2 and 2.4 s, three fit into 3 s and a fourth does not.
  ASSERT_GE(jumps.size(), 2u);
  EXPECT_LE(jumps.size(), 3u);  // 3 s with a delay of 1.2 s
  for (auto it = std::next(jumps.begin()); it != jumps.end(); ++it) {
    EXPECT_GE(*it - *std::prev(it), me.jumpDelay - 1e-3f);
  }
  EXPECT_GT(highest - standing, 1.0f) << "the jump should clear about the figure's height";
  EXPECT_LT(highest - standing, 3.0f);
  // No limb came off from the take-off or the landings.
  EXPECT_FLOAT_EQ(me.Health(), 1);
}

TEST_F(TwoClients, TheCameraFollowsTheBodyAndTheCameraButtonZoomsOut) {
  Player& me = *ann.local();
  ASSERT_TRUE(me.cameraHolder);
  ASSERT_TRUE(me.ppc);
  engine::Vec3 before = me.cameraHolder->position();
  // One tick closes 45 percent of the gap: from x 0 towards a target at 2, the holder moves to
  // 0.9. The target is read after the tick, since the figure may move during it.
  ann.world->Tick(0.02f);
  engine::Vec3 target = me.rag->mouseOffset->position();
  engine::Vec3 after = me.cameraHolder->position();
  EXPECT_NEAR(after.x, before.x + (target.x - before.x) * 0.45f, 0.05f);
  EXPECT_FLOAT_EQ(after.z, -10);
  EXPECT_EQ(me.ppc->assetsPPU, 16);

  engine::World::Scope scope(*ann.world);
  vendle::Joysticks& overlay = *vendle::Joysticks::Instance(*ann.world);
  // The zoom takes effect in two stages: the first tick changes cameraPixelSize, and assetsPPU is
  // checked after a second one.
  overlay.camButton->pressed = true;
  ann.world->Tick(0.02f);
  EXPECT_EQ(me.cameraPixelSize, 6);
  ann.world->Tick(0.02f);
  EXPECT_EQ(me.ppc->assetsPPU, 6);
  overlay.camButton->pressed = false;
  ann.world->Tick(0.02f);
  EXPECT_EQ(me.cameraPixelSize, 16);

  me.cameraTargetPosition = {20, 5, 0};
  // Each tick leaves 0.55 of the gap, and 0.55 to the power of 40 is about 4e-11, so the camera
  // has practically arrived.
  for (int i = 0; i < 40; ++i) ann.world->Tick(0.02f);
  EXPECT_NEAR(me.cameraHolder->position().x, 20, 0.01f);
  me.cameraTargetPosition = {};
  for (int i = 0; i < 40; ++i) ann.world->Tick(0.02f);
  EXPECT_NEAR(me.cameraHolder->position().x, me.rag->mouseOffset->position().x, 0.05f);
  EXPECT_EQ(overlay.time->text,
            vendle::Format::Time(ann.world->time().time -
                                 vendle::LevelManager::Instance(*ann.world)->startTime));
}

TEST_F(TwoClients, AnEventThirtyUnitsAwayShakesTheLocalCameraAThirdAsHardAfterATenthSecond) {
  engine::World::Scope scope(*ann.world);
  engine::Transform& camera = ann.local()->mainCamera->transform();
  engine::Vec3 at = camera.position() + engine::Vec3{30, 0, 0};
  Player::ShakeCameraAtPoint(*ann.world, at, 0.3f, 0.9f);
  float largest = 0;
  for (double start = ann.world->time().time; ann.world->time().time - start < 0.5;) {
    ann.world->Tick(1.0f / 60);
    // Measured from the camera's parent, so that movement of the parent does not count as shaking.
    engine::Vec3 offset = camera.localPosition();
    float shaken = std::max(std::fabs(offset.x), std::fabs(offset.y));
    // The sixth frame lands on 0.1 s; the margin of 1e-4 keeps rounding from counting it as too
    // early.
    if (ann.world->time().time - start < 0.1 - 1e-4) {
      EXPECT_EQ(shaken, 0) << "before the shake reached the camera";
    }
    largest = std::max(largest, shaken);
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_LE(largest, 0.3f + 1e-5f);
  EXPECT_EQ(camera.localPosition(), engine::Vec3{});
  // Only this peer's camera shook.
  EXPECT_EQ(host.local()->mainCamera->transform().localPosition(), engine::Vec3{});
}

// Three figures in a row a step apart: each label over its head, none overlapping another.
TEST_F(TwoClients, NameLabelsFloatOverTheHeadsAndStackWhereTheyWouldOverlap) {
  for (Peer* on : {&ann, &host, &bob}) {
    SCOPED_TRACE(on->world->settings().logPrefix);
    std::vector<vendle::NameLabel> shown;
    for (Peer* whose : {&ann, &host, &bob}) {
      Player& copy = *on->CopyOf(*whose);
      engine::Vec3 head = copy.rag->head->transform().position();
      engine::Vec3 label = copy.nicknameMesh->transform().position();
      float line = copy.nicknameMesh->fontSize;
      EXPECT_NEAR(label.x, head.x, 1e-4f);
      EXPECT_GT(label.y, head.y + 0.3f);
      EXPECT_LT(label.y, head.y + 0.3f + 3 * line) << "at most two labels below it";
      shown.push_back({label.xy(), vendle::NameWidth(copy.nicknameMesh->text.size(), line)});
    }
    EXPECT_EQ(on->CopyOf(ann)->nicknameMesh->text, "Ann");
    float line = on->CopyOf(ann)->nicknameMesh->fontSize;
    for (size_t i = 0; i < shown.size(); ++i) {
      for (size_t j = i + 1; j < shown.size(); ++j) {
        // Two labels are clear of each other when their centres are at least half the summed
        // widths apart sideways (1.5 for widths 2 and 1) or about one line apart in height. The
        // factor 0.99 absorbs rounding between labels stacked one line apart.
        bool apart = std::fabs(shown[i].at.x - shown[j].at.x) >=
                         (shown[i].width + shown[j].width) / 2 ||
                     std::fabs(shown[i].at.y - shown[j].at.y) >= line * 0.99f;
        EXPECT_TRUE(apart) << i << " and " << j;
      }
    }
  }
}

TEST_F(TwoClients, ASceneReloadGivesNewLocalPlayersAndPurgesTheRegistry) {
  // A Ref turns false once its object is destroyed. A raw pointer could not show that, and the new
  // Player might even get the old address.
  engine::Ref<Player> first;
  first = ann.local();
  {
    engine::World::Scope scope(*host.world);
    host.manager->ServerChangeScene(content::kSandboxArena);
  }
  session.Run(0.5f);
  engine::World::Scope scope(*ann.world);
  Player* second = Player::Local(*ann.world);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first) << "the first local player outlived the reload";
  // Three and not six: the entries from before the reload must be gone, and those left must refer
  // to living players.
  EXPECT_EQ(Player::Players(*ann.world).size(), 3u);
  for (const auto& entry : Player::Players(*ann.world)) EXPECT_TRUE(entry);
  EXPECT_TRUE(second->HasBody());
}

}  // namespace
