/*
 * Checks that worlds keep their state apart and that one world runs its work in the right order
 * and number. The first tests compare worlds side by side through per-world objects, log, clock
 * and random numbers. The later ones count fixed steps against the scaled clock and record the
 * order in which systems of different phases begin a frame.
 */
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/quiet_world.h"

namespace {

using engine::Component;
using engine::PerWorld;
using engine::Ref;
using engine::World;

// One instance exists per world, and PerWorld<Registry>::Get(world) and world.Get<Registry>()
// reach the same one.
struct Registry {
  Ref<Component> local;
  int count = 0;
};

class Registers : public Component {
 public:
  void Awake() override {
    Registry& registry = PerWorld<Registry>::Get(world());
    registry.local = this;
    ++registry.count;
  }
  // Copies the count out during the tick, so the test sees what the component found through its
  // own world while both worlds were alive.
  void Update() override { seenCount = PerWorld<Registry>::Get(world()).count; }
  int seenCount = 0;
};

using testing_support::Quiet;

TEST(Worlds, TwoWorldsSideBySideShareNothing) {
  World host(Quiet()), client(Quiet());
  Registers* inHost = nullptr;
  Registers* inClient = nullptr;
  {
    World::Scope scope(host);
    inHost = &host.CreateObject("a").AddComponent<Registers>();
    host.CreateObject("b").AddComponent<Registers>();
  }
  {
    World::Scope scope(client);
    inClient = &client.CreateObject("a").AddComponent<Registers>();
  }
  host.Tick(0.02f);
  client.Tick(0.02f);
  // The host made two components and the client one; a registry shared between them would show 3
  // in both.
  EXPECT_EQ(inHost->seenCount, 2);
  EXPECT_EQ(inClient->seenCount, 1);
  EXPECT_EQ(client.Get<Registry>().local.get(), inClient);
  EXPECT_NE(host.Get<Registry>().local.get(), inClient);

  host.log().Error("only here");
  EXPECT_EQ(client.log().lines().size(), 0u);
  host.time().timeScale = 0;
  EXPECT_EQ(client.time().timeScale, 1);
}

TEST(Worlds, RandomIsSeededPerWorld) {
  // Equal seeds must give equal first draws. The third world has another seed and must differ.
  World a(Quiet(7)), b(Quiet(7)), c(Quiet(8));
  float fromA = a.random().Range(0, 100), fromB = b.random().Range(0, 100),
        fromC = c.random().Range(0, 100);
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);
  for (int i = 0; i < 200; ++i) {
    int value = a.random().RangeInt(3, 6);
    // The upper bound is exclusive, so only 3, 4 and 5 may come up. When both bounds are equal, as
    // in the last check, that value is returned.
    EXPECT_TRUE(value >= 3 && value < 6);
    EXPECT_LE(a.random().InsideUnitCircle().Length(), 1.0f);
  }
  EXPECT_EQ(a.random().RangeInt(4, 4), 4);
}

TEST(Worlds, FixedStepsFollowTheScaledClock) {
  struct Case {
    float timeScale;
    float frame;
    int frames;
    int steps;
  };
  class Counter : public Component {
   public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
  };
  // One second of scaled time gives 50 steps however it is cut into frames, so a step is 0.02 s. A
  // single 5 s frame would need 250 steps but runs only 12: a long frame is capped instead of
  // being caught up in full.
  for (Case c : {Case{1, 0.02f, 50, 50}, Case{1, 1.0f / 60, 60, 50}, Case{0.5f, 0.02f, 50, 25},
                 Case{0, 0.02f, 50, 0}, Case{1, 5.0f, 1, 12}}) {
    World world(Quiet());
    world.time().timeScale = c.timeScale;
    Counter& counter = world.CreateObject("o").AddComponent<Counter>();
    for (int i = 0; i < c.frames; ++i) world.Tick(c.frame);
    EXPECT_EQ(counter.steps, c.steps) << "scale " << c.timeScale << " frame " << c.frame;
  }
}

}  // namespace

namespace {

// Systems that write their name into a shared list at the start of every frame.
struct FrameOrder {
  std::vector<std::string> names;
};
// The phase is part of the type, so each phase gets its own system from world.Get, while all of
// them write to the one FrameOrder of that world.
template <engine::SystemPhase Phase>
struct Marker : engine::WorldSystem {
  explicit Marker(World& world) : WorldSystem(Phase), order(world.Get<FrameOrder>()) {}
  void OnFrameBegin() override { order.names.push_back(std::to_string(static_cast<int>(Phase))); }
  FrameOrder& order;
};
using InputMarker = Marker<engine::SystemPhase::kInput>;
using ServerMarker = Marker<engine::SystemPhase::kServer>;
using RenderMarker = Marker<engine::SystemPhase::kRender>;

// Made last, inside another system's hook, it still runs first from the next frame on.
struct LateMaker : engine::WorldSystem {
  explicit LateMaker(World& world) : WorldSystem(engine::SystemPhase::kInterface), world(world) {}
  void OnFrameBegin() override { world.Get<InputMarker>(); }
  World& world;
};

TEST(Worlds, SystemsRunInTheirPhaseWhenEverTheyWereMade) {
  World world(Quiet());
  world.Get<RenderMarker>();
  world.Get<ServerMarker>();
  world.Get<LateMaker>();
  world.Tick(0.02f);
  FrameOrder& order = world.Get<FrameOrder>();
  // The render marker was made first but still runs after the server one, since phase decides. The
  // input marker is made in the middle of this frame, when its phase has passed, so its 0 appears
  // only in the next.
  EXPECT_EQ(order.names, (std::vector<std::string>{"1", "4"}));
  order.names.clear();
  world.Tick(0.02f);
  EXPECT_EQ(order.names, (std::vector<std::string>{"0", "1", "4"}));
}

}  // namespace
