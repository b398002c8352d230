/*
 * Checks how long the camera stays with a falling ball and what it looks at meanwhile. A new
 * session per case drops a ball with the follow component and steps frame by frame until that
 * component is gone, comparing the player's camera target before and after the hit.
 */
#include <gtest/gtest.h>

#include "game/weapons/camera_follow_until_hit.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;

// A ball dropped from a height at which it lands about 1 second later, with the follow
// added at run time.
TEST(CameraFollowUntilHit, FollowsUntilTheHitThenWatchesUntilTheTimeLimitOrThreeSeconds) {
  struct Case {
    float maxTime;
    float ends;  // seconds after the follow began
  };
  // The follow ends at maxTime or 3 seconds after the hit, whichever is first: with the hit at 1,
  // a limit of 7 gives 4 and a limit of 2 gives 2.
  for (const Case& c : {Case{2, 2}, Case{7, 4}, Case{0.5f, 0.5f}}) {
    SCOPED_TRACE(c.maxTime);
    Session session;
    Peer& host = session.StartHost();
    ASSERT_TRUE(session.RunUntilEveryoneHasABody());
    vendle::Player& me = *host.local();
    engine::GameObject* ball = nullptr;
    {
      engine::World::Scope scope(*host.world);
      host.world->Build([&] {
        ball = &host.world->CreateObject("Ball");
        ball->transform().SetPosition({-24, 4.9f + 0.1f});  // clear of the platforms
        ball->AddComponent<engine::Rigidbody2D>();
        ball->AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
        ball->AddComponent<vendle::CameraFollowUntilHit>().maxTime = c.maxTime;
      });
    }
    engine::Ref<vendle::CameraFollowUntilHit> follow =
        ball->GetComponent<vendle::CameraFollowUntilHit>();
    float flying = 0;
    float elapsed = 0;
    engine::Vec3 lastTarget;
    for (; follow && elapsed < 10; elapsed += 1.0f / 60) {
      session.Run(1.0f / 60);
      // The component may have gone during this frame, so it is tested again before it is read.
      if (!follow) break;
      if (!follow->hit) {
        flying = elapsed;
        EXPECT_LT(engine::Distance(me.cameraTargetPosition.xy(), ball->transform().position().xy()),
                  0.01f);
      } else {
        // Skips the first frame after the hit, when no earlier target has been stored.
        if (lastTarget.Length() > 0) {
          EXPECT_EQ(me.cameraTargetPosition.xy(), lastTarget.xy()) << "moved after the hit";
        }
        lastTarget = me.cameraTargetPosition;
      }
    }
    EXPECT_NEAR(elapsed, c.ends, 0.05f);
    // With a limit of 0.5 the follow ends before the ball lands, so there is no full flight to
    // measure.
    if (c.maxTime > 1) {
      EXPECT_NEAR(flying, 1, 0.1f);
    }
    EXPECT_EQ(me.cameraTargetPosition.Length(), 0) << "the camera did not return to the figure";
  }
}

}  // namespace
