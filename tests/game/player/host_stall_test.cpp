#include <gtest/gtest.h>

#include "engine/net/network_server.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::BodyPosition;
using testing_support::Peer;
using testing_support::Session;

// A host that stops for a while (a level loading on a busy machine) and then reads in one
// frame everything its client sent meanwhile keeps that client: a figure's syncs of those
// seconds are an honest pace, however many of them arrive at once.
TEST(HostStall, AClientThatPlayedThroughAHostStallStaysAndIsFollowed) {
  struct Case {
    const char* what;
    float seconds;
  };
  const Case cases[] = {
      {"a host stalled for a second", 1},
      {"a host stalled for just under the silence timeout", 5.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session session;
    Peer& host = session.StartHost("Host");
    Peer& ann = session.Join("Ann");
    ASSERT_TRUE(session.RunUntilEveryoneHasABody());
    ASSERT_LT(c.seconds, host.world->Get<engine::NetworkServer>().silenceTimeout);

    // Ann's game plays on while the host stands still, then the host's next frame is the stall.
    for (int frame = 0; frame < static_cast<int>(c.seconds * 60); ++frame) {
      ann.world->Tick(1.0f / 60);
    }
    host.world->Tick(c.seconds);

    // Ann walks off, and the host's copy follows.
    session.Run(0.5f);
    ASSERT_TRUE(ann.local() && host.CopyOf(ann)) << "Ann is still in the game";
    const float start = BodyPosition(*ann.local()).x;
    ann.input().SetKey(engine::Key::kLeft, true);
    session.Run(1);
    ann.input().SetKey(engine::Key::kLeft, false);
    ASSERT_LT(BodyPosition(*ann.local()).x, start - 1) << "Ann walked";
    auto followed = [&] {
      vendle::Player* copy = host.CopyOf(ann);
      return copy && engine::Distance(BodyPosition(*copy), BodyPosition(*ann.local())) < 0.3f;
    };
    for (int frame = 0; frame < 180 && !followed(); ++frame) session.Run(1.0f / 60);
    EXPECT_TRUE(followed());
    EXPECT_TRUE(ann.world->Get<engine::NetworkClient>().isConnected());
    EXPECT_EQ(host.playerCount(), 2);
    EXPECT_FALSE(host.world->log().Contains(engine::LogLevel::kError, "disconnecting"));
  }
}

}  // namespace
