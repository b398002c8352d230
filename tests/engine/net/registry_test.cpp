/*
 * Checks that a server's records of its spawned objects stay correct when parts of them are
 * destroyed or added at unusual moments. ListeningServer starts a server that no client joins and
 * supplies the objects. Each test spawns one, changes it, and ticks so that the change is handled
 * before it looks at the identity's behaviour slots, the spawned list or the log.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/memory_transport.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_server.h"
#include "tests/engine/net/session_fixture.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::NetworkIdentity;
using net_testing::Lamp;

// A listening server whose spawned objects are written out every frame.
struct ListeningServer {
  ListeningServer() {
    world.resources().Register("Props/Hidden", [](GameObject& root) {
      // Inactive from the start, so a copy never wakes and its removal can't depend on having been
      // awake.
      root.SetActive(false);
      root.AddComponent<NetworkIdentity>();
      root.AddComponent<Lamp>();
    }, engine::Replication::kNetworked);
    world.Build([&] {
      GameObject& session = world.CreateObject("Session");
      session.AddComponent<engine::MemoryTransport>().network = &network;
      manager = &session.AddComponent<engine::NetworkManager>();
    });
    EXPECT_TRUE(manager->StartServer());
  }

  // A spawned object with a lamp of its own and one on a child.
  GameObject& SpawnLampPost() {
    GameObject* root = nullptr;
    // Both lamps are in place before Spawn, which gives the root's lamp slot 0 and the bulb's slot
    // 1.
    world.Build([&] {
      root = &world.CreateObject("Post");
      root->AddComponent<NetworkIdentity>();
      root->AddComponent<Lamp>();
      world.CreateObject("Bulb", &root->transform()).AddComponent<Lamp>();
    });
    // Spawn wants a scene object or a template copy; a scene id stands in for the scene.
    engine::AssignSceneIds(world);
    server().Spawn(*root);
    return *root;
  }

  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60);
  }
  engine::NetworkServer& server() { return manager->server(); }

  // Declared before the world, whose transport points to it, so that it is destroyed later.
  engine::MemoryNetwork network;
  engine::World world{testing_support::Quiet()};
  engine::NetworkManager* manager = nullptr;
};

TEST(NetworkRegistryTest, ChildDestroyedAloneLeavesItsSlotEmptyAndTheObjectSynced) {
  ListeningServer s;
  GameObject& post = s.SpawnLampPost();
  NetworkIdentity& identity = *post.GetComponent<NetworkIdentity>();
  ASSERT_EQ(identity.behaviours().size(), 2u);

  s.world.Destroy(*post.transform().Find("Bulb")->gameObject().GetComponent<Lamp>());
  s.Tick(2);
  // Changed while slot 1 is already empty, so the next ticks have to handle the object with the
  // gap in it.
  post.GetComponent<Lamp>()->active = true;
  s.Tick(2);

  // The slot is kept as null and not closed up, so the indices of the other behaviours keep their
  // meaning.
  EXPECT_EQ(identity.behaviour(1), nullptr);
  EXPECT_EQ(identity.behaviour(0), post.GetComponent<Lamp>());
  EXPECT_EQ(s.server().FindIdentity(identity.netId()), &identity);
}

TEST(NetworkRegistryTest, SpawnedObjectThatNeverWokeLeavesTheSpawnedList) {
  ListeningServer s;
  GameObject& hidden = s.world.Instantiate(*s.world.resources().Load("Props/Hidden"));
  s.server().Spawn(hidden);
  ASSERT_EQ(s.server().spawned().size(), 1u);

  s.world.Destroy(hidden);
  s.Tick(2);

  EXPECT_TRUE(s.server().spawned().empty());
}

TEST(NetworkRegistryTest, NetworkedChildAddedAfterSpawnIsRefused) {
  ListeningServer s;
  GameObject& post = s.SpawnLampPost();
  GameObject& late = s.world.CreateObject("Late", &post.transform());
  late.AddComponent<Lamp>();
  s.Tick(2);

  // The refusal shows in three places: an error is logged, the lamp is gone from the child, and
  // the identity keeps the two behaviours it was spawned with.
  EXPECT_TRUE(s.world.log().Contains(LogLevel::kError, "can't be added to 'Late'"));
  EXPECT_EQ(late.GetComponent<Lamp>(), nullptr);
  EXPECT_EQ(post.GetComponent<NetworkIdentity>()->behaviours().size(), 2u);
}

}  // namespace
