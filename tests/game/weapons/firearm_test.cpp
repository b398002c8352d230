/*
 * Checks bullets, guns and rockets from the shot to the hit: which limbs break, which way a shot
 * leaves the barrel, and where rockets explode. Most tests run a networked session, act in the
 * host's world and step until the expected object or state appears. The bullet's lifetime and the
 * fire interval are measured in bare worlds ticked by hand. Objects that may vanish while a test
 * waits are held in an engine::Ref and tested before they are read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/weapons/bullet.h"
#include "game/weapons/dynamite.h"
#include "game/weapons/gun.h"
#include "game/weapons/rocket.h"
#include "game/weapons/server_gun.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using vendle::Player;

// A bullet without gravity, so that it hits with exactly the speed it was given.
engine::GameObject& Shoot(Peer& peer, engine::Vec2 from, engine::Vec2 velocity) {
  engine::World& world = *peer.world;
  engine::World::Scope scope(world);
  engine::GameObject* made = nullptr;
  world.Build([&] {
    made = &world.CreateObject("Test Bullet");
    made->transform().SetPosition(from);
    auto& body = made->AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0);
    // At 40 units a second the bullet covers about 0.67 units in a 60th of a second, far more than
    // its radius of 0.03, and could otherwise pass through a limb between two steps.
    body.SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    body.SetVelocity(velocity);
    auto& collider = made->AddComponent<engine::CircleCollider2D>();
    collider.SetRadius(0.03f);
    made->AddComponent<vendle::Bullet>();
  });
  return *made;
}

engine::Vec2 PartPosition(Player& player, const char* part) {
  return BodyPart(player, part)->transform().position().xy();
}

TEST(Bullets, AHitBreaksTheLimbOfTheLocalFigureOnlyWhenFasterThanTwenty) {
  Session session;
  Peer& host = session.StartHost();
  Peer& other = session.Join("Other");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  // Moves the other figure away from the host's, so that a shot at one doesn't strike the other.
  MoveFigure(session, other, {6, 0});
  session.Run(1);

  struct Case {
    const char* name;
    float speed;
    bool othersFigure;  // the host shoots the copy of the other player's figure
    const char* target;
    bool breaks;
  };
  // The case that breaks the head comes last, because the same figures serve all cases and a lost
  // head would leave nothing to hit.
  const Case cases[] = {
      {"exactly 20", 20.0f, false, "Head", false},
      {"a piece without a hinge", 40.0f, false, "Pelvis", false},
      {"another player's figure", 40.0f, true, "Head", false},
      {"just above 20", 20.01f, false, "Head", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player& target = c.othersFigure ? *host.CopyOf(other) : *host.local();
    size_t lostBefore = LostLimbs(target).size();
    // From above for the head; from the side for the pelvis, with the arms raised out of the
    // way.
    bool fromAbove = std::string(c.target) == "Head";
    host.input().SetStick(1, fromAbove ? engine::Vec2{} : engine::Vec2{0, 1});
    session.Run(0.5f);
    // Read after the arms have moved, because the pose shifts the body and the bullet starts just
    // 0.4 units from the part.
    engine::Vec2 at = PartPosition(target, c.target);
    engine::Vec2 direction = fromAbove ? engine::Vec2{0, -1} : engine::Vec2{1, 0};
    engine::GameObject& bullet = Shoot(host, at - direction * 0.4f, direction * c.speed);
    session.Run(0.3f);
    // Removes the bullet so that it can't hit anything in the next case.
    host.world->Destroy(bullet);
    std::set<std::string> lost = LostLimbs(target);
    EXPECT_EQ(lost.size() > lostBefore, c.breaks);
    EXPECT_EQ(lost.count(c.target) > 0, c.breaks);
    // The host shot at its own copy of this figure; the limbs its owner simulates must stay whole
    // in all the cases.
    EXPECT_TRUE(LostLimbs(*other.local()).empty()) << "the owner broke a limb it was not hit on";
  }
}

TEST(Guns, TheBulletStartsTurnedAndFliesAlongTheBarrel) {
  Session session;
  Peer& host = session.StartHost();
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  struct Case {
    float angle;
    engine::Vec2 direction;
  };
  // The directions are the cosine and sine of the angle: -135 degrees gives -0.7071 for both.
  for (const Case& c : {Case{0, {1, 0}}, Case{90, {0, 1}}, Case{-135, {-0.7071f, -0.7071f}}}) {
    SCOPED_TRACE(c.angle);
    engine::GameObject& pistol = SpawnOnHost(host, content::kPistolPrefab, {-15, 8}, c.angle);
    {
      engine::World::Scope scope(*host.world);
      // Without gravity the pistol doesn't fall, and the velocity checked below comes from its
      // kick.
      pistol.GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
      pistol.GetComponent<vendle::Gun>()->Interact(*host.local());
    }
    ASSERT_TRUE(RunUntil(session,
                         [&] { return !host.world->FindObjectsOfType<vendle::Bullet>().empty(); }));
    engine::GameObject& bullet =
        host.world->FindObjectsOfType<vendle::Bullet>().back()->gameObject();
    engine::Vec2 velocity = bullet.GetComponent<engine::Rigidbody2D>()->velocity();
    // The remainder folds full turns away, so a rotation read as 225 still matches -135.
    EXPECT_NEAR(std::remainder(bullet.transform().rotation() - c.angle, 360.0f), 0, 0.5f);
    // A bullet has to be faster than 20 to break a limb, so a slower shot would be harmless.
    EXPECT_GT(velocity.Length(), 20);
    EXPECT_NEAR(engine::Dot(velocity.Normalized(), c.direction), 1, 0.01f);
    // The gun kicks back against the shot.
    EXPECT_LT(engine::Dot(pistol.GetComponent<engine::Rigidbody2D>()->velocity(), c.direction), 0);
    engine::World::Scope scope(*host.world);
    host.world->Destroy(bullet);
    host.world->Destroy(pistol);
    // Lets the removals take effect, or the next case could find this bullet and take it for its
    // own.
    session.Run(0.05f);
  }
}

TEST(Rockets, ARocketPointedLeftFliesRightAndExplodesAtItsFirstContactOnEveryPeer) {
  Session session;
  Peer& host = session.StartHost();
  Peer& client = session.Join("Client");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  engine::GameObject& rocket = SpawnOnHost(host, content::kRocketPrefab, {10, 6}, 180);
  session.Run(0.3f);
  auto* body = rocket.GetComponent<engine::Rigidbody2D>();
  EXPECT_GT(body->velocity().x, 0.5f);
  // Still level after 0.3 seconds, so gravity has not pulled it down.
  EXPECT_NEAR(body->velocity().y, 0, 0.01f);

  // It meets the arena's right wall: the server's copy explodes, then the client's.
  engine::Ref<vendle::Dynamite> onHost = rocket.GetComponent<vendle::Dynamite>();
  engine::Ref<vendle::Dynamite> onClient = CopyOn<vendle::Dynamite>(client, rocket);
  ASSERT_TRUE(onClient);
  ASSERT_TRUE(RunUntil(
      session, [&] { return onHost->detonated; }, 8));
  // It started at x = 10, so this shows that it crossed the arena before exploding rather than
  // going off on the way.
  EXPECT_GT(onHost->transform().position().x, 25);
  EXPECT_TRUE(RunUntil(
      session, [&] { return onClient && onClient->detonated; }, 0.2f));
}

TEST(Rockets, TheLauncherFiresARocketThatFliesClearOfItAndExplodesOnTheServer) {
  Session session;
  Peer& host = session.StartHost();
  Peer& client = session.Join("Client");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  engine::GameObject& launcher = SpawnOnHost(host, content::kRocketLauncherPrefab, {10, 6});
  session.Run(0.1f);
  {
    engine::World::Scope scope(*host.world);
    launcher.GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    launcher.GetComponent<vendle::ServerGun>()->Interact(*host.local());
  }
  ASSERT_TRUE(RunUntil(session, [&] { return host.world->FindObjectOfType<vendle::Rocket>(); }));
  engine::GameObject& rocket = host.world->FindObjectOfType<vendle::Rocket>()->gameObject();
  engine::Ref<vendle::Dynamite> onHost = rocket.GetComponent<vendle::Dynamite>();
  // Taken as soon as the rocket exists, as the mark from which its flight out of the launcher is
  // measured.
  float leftAt = rocket.transform().position().x;
  // The client's copy arrives some frames after the host's, so it is waited for before a reference
  // is taken.
  ASSERT_TRUE(RunUntil(session, [&] { return CopyOn<vendle::Dynamite>(client, rocket); }));
  engine::Ref<vendle::Dynamite> onClient = CopyOn<vendle::Dynamite>(client, rocket);
  session.Run(0.4f);
  // The rocket explodes at its first contact, so touching the launcher that fired it would show
  // here.
  ASSERT_FALSE(onHost->detonated) << "it went off in the tube";
  EXPECT_GT(rocket.transform().position().x, leftAt + 1);

  ASSERT_TRUE(RunUntil(
      session, [&] { return onHost->detonated; }, 8));
  EXPECT_GT(onHost->transform().position().x, 25) << "it did not reach the far wall";
  EXPECT_TRUE(RunUntil(
      session, [&] { return onClient && onClient->detonated; }, 0.2f));
}

}  // namespace

namespace {

TEST(Bullets, ABulletIsGoneFiveSecondsAfterItWasMade) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  content::Install(world);
  engine::Ref<engine::GameObject> bullet =
      world.Instantiate(*world.resources().Load(content::kBulletPrefab), {0, 100, 0}, 0);
  float lived = 0;
  // The reference turns empty when the bullet is destroyed. The bound of 6 ends the loop if that
  // never happens, and the check below then fails because 6 is too far from 5.
  for (; bullet && lived < 6; lived += 0.05f) world.Tick(0.05f);
  EXPECT_NEAR(lived, vendle::Bullet::kLifetime, 0.06f);
}

}  // namespace

namespace {

// A firearm whose only business is its fire interval.
class Trigger final : public vendle::Firearm {
 public:
  // Using it does nothing; the test pulls through TakeShot, which the declaration below makes
  // public.
  void Interact(vendle::Player& /*player*/) override {}
  using Firearm::TakeShot;
};

// Shots granted in `seconds` of 60 Hz frames from game time `from`, pulling every frame.
int ShotsFrom(double from, float seconds) {
  engine::World world(testing_support::Quiet());
  Trigger* trigger = nullptr;
  world.Build([&] {
    trigger = &world.CreateObject("Gun").AddComponent<Trigger>();
    trigger->fireRate = 0.1f;
  });
  // Both clocks are moved before the first tick, so the whole run happens at the late time.
  world.time().time = world.time().fixedTime = from;
  int shots = 0;
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    world.Tick(1.0f / 60);
    if (trigger->TakeShot()) ++shots;
  }
  return shots;
}

// Twelve days are 1,036,800 seconds, where neighbouring single-precision values lie 0.0625 apart.
// A frame of 1/60 second would be lost in that, so the interval holds only if game time is kept
// and compared in double precision.
TEST(Guns, TheFireIntervalHoldsAfterTwelveDaysOfUptime) {
  int fresh = ShotsFrom(400, 3);
  // An interval of 0.1 is six frames, which allows 30 shots in 180 frames. If rounding delays each
  // shot to the seventh frame, 25 full intervals still fit.
  EXPECT_GE(fresh, 25);
  EXPECT_EQ(ShotsFrom(400 + 12 * 24 * 3600.0, 3), fresh);
}

}  // namespace
