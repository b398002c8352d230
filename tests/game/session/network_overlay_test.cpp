/*
 * Puts an overlay on a host and on its client and compares the figures the two gather from one
 * running session. The overlays are added before the level is up and are read after a few seconds
 * of play, when their measuring windows have filled. The text is tested apart from this, on
 * figures written by hand.
 */
#include "game/session/network_overlay.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/net/network_server.h"
#include "game/session/host_stats.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::Peer;
using testing_support::Session;
using vendle::NetworkOverlay;

// The object is kept across scene loads, so the returned reference stays good when the session
// changes scene afterwards.
NetworkOverlay& OverlayOn(Peer& peer) {
  engine::World::Scope scope(*peer.world);
  NetworkOverlay* overlay = nullptr;
  peer.world->Build([&] {
    engine::GameObject& object = peer.world->CreateObject("Overlay");
    peer.world->DontDestroyOnLoad(object);
    overlay = &object.AddComponent<NetworkOverlay>();
  });
  return *overlay;
}

TEST(NetworkOverlay, ShowsTheSessionAsBothPeersHaveIt) {
  Session session;
  Peer& host = session.StartHost("Host");
  Peer& client = session.Join("Bo");
  NetworkOverlay& onHost = OverlayOn(host);
  NetworkOverlay& onClient = OverlayOn(client);
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  // Long enough for a ping (every 2 s), a published step time and two full windows.
  session.Run(3.5f);

  for (NetworkOverlay* overlay : {&onHost, &onClient}) {
    const vendle::OverlayFigures& figures = overlay->figures();
    // 60 frames a second of game time, whatever the machine.
    EXPECT_NEAR(figures.fps, 60, 1);
    EXPECT_NEAR(figures.frameMs, 1000.0f / 60, 0.3f);
    EXPECT_EQ(figures.players, 2);
    EXPECT_GT(figures.bytesInPerSecond, 0);
    EXPECT_GT(figures.bytesOutPerSecond, 0);
    ASSERT_TRUE(figures.hostStepMs);
  }
  EXPECT_FALSE(onHost.figures().pingMs) << "the host has no host to ping";
  ASSERT_TRUE(onClient.figures().pingMs);
  EXPECT_GE(*onClient.figures().pingMs, 0);
  // What the host sends is what the client takes in, within the second they are measured in.
  EXPECT_NEAR(onClient.figures().bytesInPerSecond, onHost.figures().bytesOutPerSecond,
              0.5f * onHost.figures().bytesOutPerSecond);
  // The host's step time reached the client.
  float hostStep = vendle::HostStats::Of(*host.world)->physicsStepMs;
  EXPECT_GT(hostStep, 0);
  EXPECT_FLOAT_EQ(*onHost.figures().hostStepMs, hostStep);
  // Only a range for the client: it holds the last published value, which may lag behind the
  // host's present one.
  EXPECT_GT(*onClient.figures().hostStepMs, 0);
  EXPECT_LE(*onClient.figures().hostStepMs, vendle::HostStats::kLongestStepMs);
}

TEST(NetworkOverlay, TextNamesEveryFigure) {
  // Frame rate and ping are rounded to whole numbers, 59.6 to 60 and 23.4 to 23, and a KB is 1000
  // bytes, so 2500 reads 2.5.
  vendle::OverlayFigures figures{59.6f, 16.8f, 23.4f, 2500, 1200, 3, 0.42f};
  EXPECT_EQ(vendle::OverlayText(figures),
            "60 fps, 16.8 ms a frame\nPing 23 ms\nIn 2.5 KB/s, out 1.2 KB/s\nPlayers 3\n"
            "Host physics 0.42 ms a step");
  // A missing ping means this peer is the host; a missing step time means no level is running.
  // Both keep their line in the text.
  figures.pingMs.reset();
  figures.hostStepMs.reset();
  EXPECT_EQ(vendle::OverlayText(figures),
            "60 fps, 16.8 ms a frame\nPing: host\nIn 2.5 KB/s, out 1.2 KB/s\nPlayers 3\n"
            "Host physics: no level");
}

}  // namespace
