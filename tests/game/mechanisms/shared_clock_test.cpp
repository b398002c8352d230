/*
 * Checks that peers agree on the shared time and on a spinner's angle. The clock tests compare
 * what SharedClock::Now returns for two worlds, or for one world without a clock; the spinner test
 * turns a body on the host and waits for the client's copy to report that angle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/net/network_rigidbody2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/level_spinner.h"
#include "game/mechanisms/shared_clock.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace {

using testing_support::MechanismSession;
using testing_support::NetworkedObject;
using testing_support::Peer;

double Now(Peer& peer) {
  return vendle::SharedClock::Now(*peer.world);
}

bool InStep(Peer& peer) {
  auto* clock = MechanismSession::Find<vendle::SharedClock>(peer);
  return clock && clock->inStep();
}

TEST(SharedClockTest, ALateJoinerReadsTheServersTimeFromItsFirstState) {
  MechanismSession session([](engine::World&) {});
  Peer& host = session.StartHost();
  ASSERT_TRUE(session.StepUntil([&] { return MechanismSession::Spawned(host); }));
  session.Step(170);  // the last refresh lies most of a second back

  Peer& late = session.Join("Late");
  ASSERT_TRUE(session.StepUntil([&] { return InStep(late); }));
  EXPECT_NEAR(Now(late), Now(host), 0.05);
  // The 170 steps alone make 3.4 s, so a clock that had stayed near zero on both peers would fail
  // here.
  EXPECT_GT(Now(host), 3);

  // It keeps in step from then on, also where its own frames run at another rate.
  for (int i = 0; i < 200; ++i) {
    host.world->Tick(0.02f);
    // The late peer alternates 0.025 and 0.015 s, which averages the host's 0.02. Both worlds
    // advance 4 s over the 200 rounds, so any larger gap is drift.
    late.world->Tick(i % 2 ? 0.015f : 0.025f);
  }
  EXPECT_NEAR(Now(late), Now(host), 0.05);
}

TEST(SharedClockTest, WithoutAClockTheWorldsOwnGameClockCounts) {
  engine::World world(testing_support::Quiet());
  world.Build([&] { world.CreateObject("Nothing"); });
  for (int i = 0; i < 10; ++i) world.Tick(0.1f);
  EXPECT_DOUBLE_EQ(vendle::SharedClock::Now(world), world.time().time);
}

TEST(LevelSpinnerTest, AClientReadsTheHostsTurnOffTheWheelsReplicatedBody) {
  MechanismSession session([](engine::World& world) {
    engine::GameObject& wheel = NetworkedObject(world, "Wheel", {10, 3});
    wheel.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
    wheel.AddComponent<vendle::LevelSpinner>();
    wheel.AddComponent<engine::NetworkRigidbody2D>().syncInterval = 0.05f;
  });
  Peer& host = session.StartHost();
  Peer& client = session.Join("Client");
  ASSERT_TRUE(session.StepUntil(
      [&] { return MechanismSession::Spawned(host) && MechanismSession::Spawned(client); }));
  auto* turned = MechanismSession::Find<vendle::LevelSpinner>(host);
  auto* copy = MechanismSession::Find<vendle::LevelSpinner>(client);
  // Turned on the host only; the client has to get the angle through the replicated body.
  turned->GetComponent<engine::Rigidbody2D>()->SetRotation(200);
  EXPECT_TRUE(session.StepUntil([&] { return std::fabs(copy->value - 200) < 1; }, 2))
      << "the client reads " << copy->value;
  EXPECT_NEAR(turned->value, 200, 1e-3f);
}

}  // namespace
