#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/game/player/session_fixture.h"
#include "tests/support/delay_proxy.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// Ticks every peer at 60 frames a real second (the relay's delay is real time) until `done`
// holds, at most `patience`; whether it held.
template <class F>
bool RunInRealTime(Session& session, F done, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  auto next = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    session.Run(1.0f / 60);
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  return true;
}

// A client 100 ms away in each direction (and up to 30 ms more at random) plays with the host
// and a near client: its figure walks, both other peers' copies follow it, and nobody is
// dropped over a stretch longer than the silence timeout.
TEST(SlowLink, AClientAHundredMillisecondsAwayPlaysAndIsFollowed) {
  Session session(true);
  Peer& host = session.StartHost("Host");
  DelayProxy relay(host.tcp->boundPort(), 100ms, 30ms);
  Peer& far = session.Join("Far", relay.port());
  Peer& near = session.Join("Near");
  ASSERT_TRUE(RunInRealTime(session, [&] { return session.EveryoneHasABody(); }, 30s));

  // Left, the way with no step in it.
  const float start = BodyPosition(*far.local()).x;
  far.input().SetKey(engine::Key::kLeft, true);
  ASSERT_TRUE(RunInRealTime(session, [&] { return BodyPosition(*far.local()).x < start - 3; }, 10s));
  far.input().SetKey(engine::Key::kLeft, false);
  auto copiesFollow = [&] {
    engine::Vec2 at = BodyPosition(*far.local());
    for (Peer* on : {&host, &near}) {
      vendle::Player* copy = on->CopyOf(far);
      if (!copy || (BodyPosition(*copy) - at).Length() > 0.3f) return false;
    }
    return true;
  };
  EXPECT_TRUE(RunInRealTime(session, copiesFollow, 5s));

  // Longer than the silence timeout: the far client is never taken for a silent one.
  const auto playOn = std::chrono::steady_clock::now() + 8s;
  RunInRealTime(session, [&] { return std::chrono::steady_clock::now() >= playOn; }, 9s);
  EXPECT_TRUE(far.world->Get<engine::NetworkClient>().isConnected());
  EXPECT_GE(far.world->Get<engine::NetworkClient>().rtt(), 0.2);  // the relay did hold it back
  EXPECT_EQ(host.playerCount(), 3);
  EXPECT_EQ(near.playerCount(), 3);
  EXPECT_EQ(far.playerCount(), 3);
  EXPECT_TRUE(copiesFollow());
}

}  // namespace
