/*
 * Checks when a coroutine sequence started on a component runs, waits, resumes and ends. The
 * component's two coroutines append to its marks vector, mostly the current frame count, and each
 * test starts one with StartSequence, drives the world with Tick and compares the marks with what
 * it expects. A sequence depends on the component it was started on, so the last two tests
 * disable, deactivate or destroy that owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::NextFrame;
using engine::Sequence;
using engine::WaitSeconds;
using engine::World;

class Steps : public Component {
 public:
  Sequence AfterSeconds(float seconds) {
    // Pushed before the first co_await, so this mark tells whether the body has begun; the second
    // mark comes only once the wait is over, which is why a size of 2 means done.
    marks.push_back(0);
    co_await WaitSeconds{seconds};
    marks.push_back(world().time().frameCount);
  }
  Sequence EveryFrame(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await NextFrame{};
      marks.push_back(world().time().frameCount);
    }
  }
  std::vector<uint64_t> marks;
};

using testing_support::Quiet;

TEST(Sequences, RunAtOnceUpToTheFirstWait) {
  World world(Quiet());
  Steps& steps = world.CreateObject("o").AddComponent<Steps>();
  steps.StartSequence(steps.AfterSeconds(1));
  EXPECT_EQ(steps.marks, (std::vector<uint64_t>{0}));
}

TEST(Sequences, SecondsFollowTheScaledClock) {
  struct Case {
    float timeScale;
    int frames;  // of 0.1 s
    bool done;
  };
  // At scale 0.5 a 0.1 s frame adds 0.05 s of scaled time, so the one-second wait needs 20 frames
  // and 19 fall short. At scale 0 no time passes and the wait cannot end.
  for (Case c : {Case{1, 9, false}, Case{1, 10, true}, Case{0.5f, 19, false}, Case{0.5f, 20, true},
                 Case{0, 100, false}}) {
    World world(Quiet());
    world.time().timeScale = c.timeScale;
    Steps& steps = world.CreateObject("o").AddComponent<Steps>();
    steps.StartSequence(steps.AfterSeconds(1));
    for (int frame = 0; frame < c.frames; ++frame) world.Tick(0.1f);
    EXPECT_EQ(steps.marks.size() == 2, c.done) << "scale " << c.timeScale << ", " << c.frames << " frames";
  }
}

TEST(Sequences, NextFrameResumesOncePerFrame) {
  World world(Quiet());
  Steps& steps = world.CreateObject("o").AddComponent<Steps>();
  // This tick uses up frame 1, so the first resume lands in frame 2. Five more ticks for three
  // waits also show that nothing is marked after the coroutine returns.
  world.Tick(0.02f);
  steps.StartSequence(steps.EveryFrame(3));
  for (int frame = 0; frame < 5; ++frame) world.Tick(0.02f);
  EXPECT_EQ(steps.marks, (std::vector<uint64_t>{2, 3, 4}));
}

TEST(Sequences, EndWhenTheOwnerIsDisabledOrDestroyed) {
  struct Case {
    const char* what;
    void (*end)(World&, Steps&);
  };
  Case cases[] = {
      {"component disabled", [](World&, Steps& s) { s.SetEnabled(false); }},
      {"object deactivated", [](World&, Steps& s) { s.gameObject().SetActive(false); }},
      {"object destroyed", [](World& w, Steps& s) { w.Destroy(s.gameObject()); }},
  };
  for (const Case& c : cases) {
    World world(Quiet());
    Steps& steps = world.CreateObject("o").AddComponent<Steps>();
    steps.StartSequence(steps.EveryFrame(10));
    world.Tick(0.02f);
    std::vector<uint64_t> before = steps.marks;
    c.end(world, steps);
    // Destroy only requests the end, so the object can still be asked here; the next tick removes
    // it and `steps` must not be touched afterwards.
    if (steps.gameObject().destroyRequested()) {
      world.Tick(0.02f);
      continue;  // nothing left to look at; ASan would catch a resumed dead sequence
    }
    // Switching the owner fully on again tells an ended sequence from a paused one: a paused one
    // would add marks in the next three frames.
    steps.SetEnabled(true);
    steps.gameObject().SetActive(true);
    for (int frame = 0; frame < 3; ++frame) world.Tick(0.02f);
    EXPECT_EQ(steps.marks, before) << c.what;
  }
}

TEST(Sequences, CannotStartOnAnInactiveOwner) {
  World world(Quiet());
  Steps& steps = world.CreateObject("o").AddComponent<Steps>();
  steps.SetEnabled(false);
  // A refused start returns 0. The empty marks show that calling the coroutine function does not
  // run its body, not even the part before the first wait.
  EXPECT_EQ(steps.StartSequence(steps.AfterSeconds(1)), 0u);
  EXPECT_TRUE(steps.marks.empty());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::kWarning, "couldn't be started"));
}

}  // namespace
