// A figure standing still on a moving platform rides along with it instead of being left
// behind as the platform slides away under its feet.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/levels/level_catalogue.h"
#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/level_door.h"
#include "game/mechanisms/level_mover.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::Peer;
using testing_support::Session;

struct Ride {
  const char* platform;  // the piece in Clockwork
  // When to step on: the platform is at the start of its run.
  std::function<bool(engine::Rigidbody2D&)> boardWhen;
};

engine::Rigidbody2D* Pelvis(Peer& peer) {
  return testing_support::BodyPart(*peer.local(), "Pelvis")->GetComponent<engine::Rigidbody2D>();
}

// Puts the figure upright on the platform's middle, at rest.
void StandOn(Peer& peer, engine::Rigidbody2D& platform) {
  constexpr float kPelvisOverDeck = 1.1f;
  engine::Vec2 shift = platform.position() + engine::Vec2{0, kPelvisOverDeck} - Pelvis(peer)->position();
  for (auto* part : peer.local()->rag->GetComponentsInChildren<engine::Rigidbody2D>()) {
    part->SetPosition(part->position() + shift);
    part->SetVelocity({});
  }
}

TEST(Ride, AFigureStandingOnAMovingPlatformIsCarriedAcross) {
  const Ride rides[] = {
      {"Clock Platform",
       [](engine::Rigidbody2D& body) {
         auto* door = body.GetComponent<vendle::LevelDoor>();
         return !door->active &&
                engine::Distance(body.position(), door->start->position().xy()) < 0.05f;
       }},
      {"Swinging Platform",
       [](engine::Rigidbody2D& body) {
         auto* mover = body.GetComponent<vendle::LevelMover>();
         return body.velocity().x > 0 &&
                body.position().x < mover->origin.x - 0.9f * mover->direction.x;
       }},
  };
  for (const Ride& ride : rides) {
    SCOPED_TRACE(ride.platform);
    Session session(false, {content::kClockworkLevel, false, false});
    Peer& host = session.StartHost();
    ASSERT_TRUE(session.RunUntilEveryoneHasABody());
    engine::World::Scope scope(*host.world);
    engine::GameObject* piece = host.world->Find(ride.platform);
    ASSERT_NE(piece, nullptr);
    engine::Rigidbody2D& platform = *piece->GetComponentInChildren<engine::Rigidbody2D>();
    for (float t = 0; t < 15 && !ride.boardWhen(platform); t += 0.02f) session.Run(0.02f);
    ASSERT_TRUE(ride.boardWhen(platform)) << "the platform never came to its start";
    StandOn(host, platform);
    const float boarded = platform.position().x;
    for (float t = 0; t < 10 && platform.position().x - boarded < 4; t += 0.02f) session.Run(0.02f);
    ASSERT_GE(platform.position().x - boarded, 4) << "the platform did not move";
    EXPECT_NEAR(Pelvis(host)->position().x, platform.position().x, 1) << "left behind";
    EXPECT_GT(Pelvis(host)->position().y, platform.position().y + 0.5f) << "fell off";
  }
}

}  // namespace
