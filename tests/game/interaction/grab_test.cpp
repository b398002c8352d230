/*
 * Runs vendle::GrabStep on two hands in a world without gravity and checks two results that can
 * differ: the identity left in handId, which both hands share, and the body each hand's joint
 * holds. A test makes objects, lists them as contacts with Touch, then calls Step, which runs the
 * grab and one physics tick. Hands, contact lists and handId keep their state between steps, so a
 * test that runs several cases has to let go with Step(false) in between. The last test leaves the
 * grab out and feeds the trigger handlers of a bare hand directly.
 */
#include "game/interaction/grab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/interaction/hand.h"
#include "game/interaction/interactable.h"
#include "tests/support/quiet_world.h"

namespace {

// The smallest interactable a hand can find. Its usable flag can be switched off to show that such
// an object is passed over; Interact stays empty because these tests only look at gripping.
struct UsableThing final : engine::Component, vendle::IInteractable {
  bool usable = true;
  bool Usable() const override { return usable; }
  void Interact(vendle::Player&) override {}
};

// Each kind adds to the one before: a body with a collider, then a network identity, then a
// UsableThing on top.
enum class Kind { kPlain, kNetworked, kInteractable };

// Hands and things to grab, side by side in the air; the tests fill the hands' contact lists
// themselves, in the order that the contacts would have arrived.
class GrabTest : public ::testing::Test {
 protected:
  GrabTest() : world(testing_support::Quiet()), scope(world) {
    // Without gravity the bodies stay where they were placed over the ticks, so distances to the
    // hands hold.
    world.Get<engine::Physics2D>().SetGravity({0, 0});
    world.Build([&] {
      left = &MakeHand("Left Hand", {-5, 0});
      right = &MakeHand("Right Hand", {5, 0});
    });
  }

  vendle::Hand& MakeHand(const char* name, engine::Vec2 at) {
    engine::GameObject& object = world.CreateObject(name);
    object.transform().SetPosition(at);
    auto& hand = object.AddComponent<vendle::Hand>();
    hand.rigidbody2d = &object.AddComponent<engine::Rigidbody2D>();
    auto& joint = object.AddComponent<engine::RelativeJoint2D>();
    // The joint starts switched off because Held reads an enabled joint as a grip.
    joint.SetEnabled(false);
    hand.relativeJoint2d = &joint;
    return hand;
  }

  engine::GameObject& Thing(Kind kind) {
    engine::GameObject* made = nullptr;
    world.Build([&] {
      made = &world.CreateObject("Thing " + std::to_string(things++));
      // The name above has already raised the counter, so the first thing stands at x = 2, the
      // next at x = 4, all 3 above the hands and out of their reach.
      made->transform().SetPosition({static_cast<float>(things) * 2, 3});
      made->AddComponent<engine::Rigidbody2D>();
      made->AddComponent<engine::CircleCollider2D>();
      if (kind != Kind::kPlain) made->AddComponent<engine::NetworkIdentity>();
      if (kind == Kind::kInteractable) made->AddComponent<UsableThing>();
    });
    return *made;
  }

  // A usable ball of radius 0.1 whose edge lies `gap` right of the left hand's centre.
  engine::GameObject& UsableBeside(float gap, bool usable = true) {
    engine::GameObject* made = nullptr;
    world.Build([&] {
      made = &world.CreateObject("Usable " + std::to_string(things++));
      // The centre lies one radius beyond the gap: a gap of 0.3 puts it at x = -4.6 and its near
      // edge at -4.7, 0.3 from the hand at -5.
      made->transform().SetPosition(left->transform().position().xy() + engine::Vec2{gap + 0.1f, 0});
      made->AddComponent<engine::Rigidbody2D>();
      made->AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
      made->AddComponent<engine::NetworkIdentity>();
      made->AddComponent<UsableThing>().usable = usable;
    });
    world.Tick(0.02f);  // the physics places it
    return *made;
  }

  // Appends to the list without clearing it, so contacts from an earlier call stay in front.
  static void Touch(vendle::Hand& hand, std::vector<engine::GameObject*> objects) {
    for (engine::GameObject* object : objects) {
      hand.colliders.emplace_back(object->GetComponent<engine::Collider2D>());
    }
  }

  void Step(bool use) {
    vendle::GrabStep(left, right, use, handId);
    world.Tick(0.02f);
  }

  // Null while the joint is off, whatever body it may still be connected to.
  static engine::Rigidbody2D* Held(vendle::Hand& hand) {
    return hand.relativeJoint2d->enabled() ? hand.relativeJoint2d->connectedBody() : nullptr;
  }

  static engine::NetworkIdentity* Id(engine::GameObject& object) {
    return object.GetComponent<engine::NetworkIdentity>();
  }

  engine::World world;
  // Declared after the world, so it is built once the world exists and ends before the world is
  // destroyed.
  engine::World::Scope scope;
  vendle::Hand* left = nullptr;
  vendle::Hand* right = nullptr;
  engine::Ref<engine::NetworkIdentity> handId;
  int things = 0;
};

TEST_F(GrabTest, TheHeldObjectIsChosenByListOrderAndInteractability) {
  struct Case {
    const char* name;
    std::vector<Kind> leftTouches;
    std::vector<Kind> rightTouches;
    int chosen;  // index into left then right touches; -1: none
  };
  // Walking left then right, an interactable replaces the choice so far, a plain networked object
  // only fills an empty one, and an object without identity is never chosen. With a plain left
  // object and a networked right one, index 1 is the first right touch.
  const std::vector<Case> cases = {
      {"plain networked, then interactable", {Kind::kNetworked, Kind::kInteractable}, {}, 1},
      {"interactable, then plain networked", {Kind::kInteractable, Kind::kNetworked}, {}, 0},
      {"two interactables: the later", {Kind::kInteractable, Kind::kInteractable}, {}, 1},
      {"two plain networked: the first", {Kind::kNetworked, Kind::kNetworked}, {}, 0},
      {"right interactable replaces left plain", {Kind::kNetworked}, {Kind::kInteractable}, 1},
      {"right plain keeps left plain", {Kind::kNetworked}, {Kind::kNetworked}, 0},
      {"right plain fills in for a left level object", {Kind::kPlain}, {Kind::kNetworked}, 1},
      {"right plain keeps left interactable", {Kind::kInteractable}, {Kind::kNetworked}, 0},
      {"only objects without identity", {Kind::kPlain, Kind::kPlain}, {Kind::kPlain}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    left->colliders.clear();
    right->colliders.clear();
    // Drops the grips of the previous case; a hand that still holds would not walk its new list.
    Step(false);
    std::vector<engine::GameObject*> all, lefts, rights;
    for (Kind kind : c.leftTouches) lefts.push_back(&Thing(kind));
    for (Kind kind : c.rightTouches) rights.push_back(&Thing(kind));
    all = lefts;
    all.insert(all.end(), rights.begin(), rights.end());
    Touch(*left, lefts);
    Touch(*right, rights);

    Step(true);
    // The choice need not be the held body: with two plain networked objects handId names index 0
    // while the left hand holds index 1.
    EXPECT_EQ(handId.get(), c.chosen < 0 ? nullptr : Id(*all[c.chosen]));
    // Each hand holds the last body of its list.
    EXPECT_EQ(Held(*left), lefts.back()->GetComponent<engine::Rigidbody2D>());
    // An empty right hand finds nothing nearby either, although the objects of earlier cases still
    // exist.
    EXPECT_EQ(Held(*right),
              rights.empty() ? nullptr : rights.back()->GetComponent<engine::Rigidbody2D>());
  }
}

TEST_F(GrabTest, AHoldingHandIsNotWalkedAgainUntilTheFlagGoesOffAndOn) {
  engine::GameObject& first = Thing(Kind::kNetworked);
  engine::GameObject& second = Thing(Kind::kInteractable);
  Touch(*left, {&first});
  Step(true);
  ASSERT_EQ(handId.get(), Id(first));

  Touch(*left, {&second});  // a later contact while holding changes nothing
  Step(true);
  EXPECT_EQ(handId.get(), Id(first));
  EXPECT_EQ(Held(*left), first.GetComponent<engine::Rigidbody2D>());

  Step(false);  // let go at once
  EXPECT_FALSE(handId);
  EXPECT_EQ(Held(*left), nullptr);
  // Asked of the joint itself, since Held would give null for a disabled joint that kept its body.
  EXPECT_EQ(left->relativeJoint2d->connectedBody(), nullptr);

  // The list is still first, then second: the interactable second replaces first as the choice
  // and, being last, is also the body held.
  Step(true);  // grips again: the whole current list
  EXPECT_EQ(handId.get(), Id(second));
  EXPECT_EQ(Held(*left), second.GetComponent<engine::Rigidbody2D>());
}

TEST_F(GrabTest, AnAimingHandGripsTheNearestUsableBodyWithinReach) {
  struct Case {
    const char* name;
    std::vector<float> gaps;  // edge distances from the hand of usable balls
    bool usable;
    int gripped;  // index into gaps; -1: none
  };
  // No contacts are listed here, so nearness alone decides. The cases place the reach between 0.3
  // and 0.4 from the edge, and the nearer of two balls is made second so that creation order
  // cannot give the right answer.
  const std::vector<Case> cases = {
      {"touching", {0}, true, 0},
      {"a little away", {0.3f}, true, 0},
      {"beyond reach", {0.4f}, true, -1},
      {"nearest first", {0.3f, 0.05f}, true, 1},
      {"not usable", {0.1f}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<engine::GameObject*> made;
    for (float gap : c.gaps) made.push_back(&UsableBeside(gap, c.usable));
    Step(true);
    engine::GameObject* expected = c.gripped < 0 ? nullptr : made[c.gripped];
    EXPECT_EQ(handId.get(), expected ? Id(*expected) : nullptr);
    EXPECT_EQ(Held(*left), expected ? expected->GetComponent<engine::Rigidbody2D>() : nullptr);
    Step(false);
    EXPECT_EQ(Held(*left), nullptr);
    // The cases share one spot beside the hand. A ball left over from the gap of 0 would be
    // gripped in the case beyond reach.
    for (engine::GameObject* object : made) world.Destroy(*object);
    world.Tick(0.02f);
  }
}

TEST_F(GrabTest, WhatTheHandTouchesComesBeforeWhatIsMerelyNear) {
  // Near enough to be gripped if the hand touched nothing, and interactable as well, yet the plain
  // object in the contact list wins.
  engine::GameObject& near = UsableBeside(0.05f);
  engine::GameObject& touched = Thing(Kind::kNetworked);
  Touch(*left, {&touched});
  Step(true);
  EXPECT_EQ(Held(*left), touched.GetComponent<engine::Rigidbody2D>());
  EXPECT_EQ(handId.get(), Id(touched));
  EXPECT_NE(Held(*right), near.GetComponent<engine::Rigidbody2D>());
}

TEST(HandContacts, ALeavingColliderTakesOutOnlyItsFirstOccurrence) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  vendle::Hand* hand = nullptr;
  engine::Collider2D* a = nullptr;
  engine::Collider2D* b = nullptr;
  world.Build([&] {
    hand = &world.CreateObject("Hand").AddComponent<vendle::Hand>();
    a = &world.CreateObject("A").AddComponent<engine::CircleCollider2D>();
    b = &world.CreateObject("B").AddComponent<engine::CircleCollider2D>();
  });
  // The handler keeps duplicates, giving a, b, a. One exit of a removes the front entry and leaves
  // b, a, so a collider that entered twice is still listed after leaving once.
  for (engine::Collider2D* arriving : {a, b, a}) hand->OnTriggerEnter2D(*arriving);
  hand->OnTriggerExit2D(*a);
  ASSERT_EQ(hand->colliders.size(), 2u);
  EXPECT_EQ(hand->colliders[0].get(), b);
  EXPECT_EQ(hand->colliders[1].get(), a);
}

}  // namespace
