#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/levels/level_catalogue.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/mechanisms/level_button.h"
#include "game/mechanisms/level_door.h"
#include "game/mechanisms/level_lever.h"
#include "game/mechanisms/logic.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::Peer;
using testing_support::Session;

// One assembly of the Workshop as a peer sees it.
struct Assembly {
  engine::GameObject* root = nullptr;

  template <class T>
  T* Get() const {
    return root ? root->GetComponentInChildren<T>() : nullptr;
  }
  bool spawned() const {
    auto* identity = root ? root->GetComponent<engine::NetworkIdentity>() : nullptr;
    return identity && identity->netId() != 0;
  }
  // The door has reached its open mark.
  bool open() const {
    auto* door = Get<vendle::LevelDoor>();
    return door && door->active &&
           engine::Distance(door->transform().position().xy(), door->end->position().xy()) < 0.05f;
  }
};

Assembly Find(Peer& peer, const char* name) {
  return {peer.world->Find(std::string(name) + "(Clone)")};
}

class WorkshopSession : public ::testing::Test {
 protected:
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) {
      if (done()) return true;
      session.Run(0.05f);
    }
    return done();
  }

  Session session{false, {content::kWorkshop, false, false}};
};

TEST_F(WorkshopSession, AClientStandingOnTheButtonOpensTheDoorOnEveryPeer) {
  Peer& host = session.StartHost();
  Peer& walker = session.Join("Walker");
  Peer& watcher = session.Join("Watcher");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  std::vector<Peer*> peers = {&host, &walker, &watcher};
  for (Peer* peer : peers) {
    ASSERT_FALSE(Find(*peer, "Button Door").open()) << peer->world->settings().logPrefix;
  }

  // The walker goes right until the server sees its button pressed, then stands there.
  vendle::LevelButton* button = Find(host, "Button Door").Get<vendle::LevelButton>();
  walker.input().SetKey(engine::Key::kRight, true);
  ASSERT_TRUE(RunUntil([&] { return button->value.value(); }, 6))
      << "walker at x=" << testing_support::BodyPosition(*walker.local()).x;
  walker.input().SetKey(engine::Key::kRight, false);

  EXPECT_TRUE(RunUntil(
      [&] {
        for (Peer* peer : peers) {
          if (!Find(*peer, "Button Door").open()) return false;
        }
        return true;
      },
      4));
  for (Peer* peer : peers) {
    SCOPED_TRACE(peer->world->settings().logPrefix);
    Assembly assembly = Find(*peer, "Button Door");
    EXPECT_TRUE(assembly.Get<vendle::LevelButton>()->value);
    EXPECT_EQ(assembly.Get<vendle::LevelButton>()->marker->color,
              assembly.Get<vendle::LevelButton>()->pressed);
  }
}

TEST_F(WorkshopSession, ALateJoinerStartsWithTheOpenDoorAndTheGatesState) {
  Peer& host = session.StartHost();
  Peer& early = session.Join("Early");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());

  // Both levers of the gate pushed over on the server: the gate opens its door.
  Assembly gate = Find(host, "Two Lever Gate");
  for (auto* lever : gate.root->GetComponentsInChildren<vendle::LevelLever>()) {
    lever->lever->SetRotation(30);
  }
  ASSERT_TRUE(RunUntil([&] { return gate.open() && Find(early, "Two Lever Gate").open(); }, 4));

  Peer& late = session.Join("Late");
  Assembly joined = Find(late, "Two Lever Gate");
  ASSERT_TRUE(RunUntil(
      [&] {
        joined = Find(late, "Two Lever Gate");
        return joined.spawned();
      },
      5));
  // Its first state, before any call could have reached it.
  EXPECT_TRUE(joined.Get<vendle::Logic>()->state);
  EXPECT_TRUE(joined.Get<vendle::LevelDoor>()->active);
  for (auto* lever : joined.root->GetComponentsInChildren<vendle::LevelLever>()) {
    EXPECT_TRUE(lever->value);
  }
  EXPECT_TRUE(RunUntil([&] { return joined.open(); }, 3));
  EXPECT_FALSE(Find(late, "Button Door").open());
}

}  // namespace
