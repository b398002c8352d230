#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::Component;
using engine::World;
using testing_support::Quiet;

// Writes its tag for every FixedUpdate and Update it gets, then runs `onFixed`.
class Stepper : public Component {
 public:
  Stepper(std::string& log, char tag) : log_(log), tag_(tag) {}
  void FixedUpdate() override {
    log_ += tag_;
    if (onFixed) std::exchange(onFixed, nullptr)();
  }
  void Update() override { log_ += static_cast<char>(tag_ - 'a' + 'A'); }

  std::function<void()> onFixed;

 private:
  std::string& log_;
  char tag_;
};

struct Three {
  std::string log;
  World world{Quiet()};
  Stepper& a = world.CreateObject("a").AddComponent<Stepper>(log, 'a');
  Stepper& b = world.CreateObject("b").AddComponent<Stepper>(log, 'b');
  Stepper& c = world.CreateObject("c").AddComponent<Stepper>(log, 'c');

  std::string Step() {
    log.clear();
    world.Tick(world.time().fixedDeltaTime);
    return log;
  }
};

TEST(Suspend, ASuspendedComponentSkipsEveryHookUntilResumedInItsOwnPlace) {
  Three three;
  three.Step();
  three.world.Suspend(three.b);
  EXPECT_EQ(three.Step(), "acAC");
  EXPECT_EQ(three.Step(), "acAC");
  three.world.Resume(three.b);
  EXPECT_EQ(three.Step(), "abcABC");
}

TEST(Suspend, OneResumedDuringAWalkRunsThereIfItsPlaceIsStillAhead) {
  Three three;
  three.Step();
  three.world.Suspend(three.b);
  three.world.Suspend(three.a);
  three.Step();  // both leave the lists
  three.c.onFixed = [&] { three.world.Resume(three.a); };
  EXPECT_EQ(three.Step(), "cAC");  // a's place was passed in the fixed walk
  EXPECT_EQ(three.Step(), "acAC");
  three.a.onFixed = [&] { three.world.Resume(three.b); };
  EXPECT_EQ(three.Step(), "abcABC");
}

TEST(Suspend, OneSuspendedDuringAWalkIsSkippedFromThere) {
  Three three;
  three.Step();
  three.a.onFixed = [&] { three.world.Suspend(three.c); };
  EXPECT_EQ(three.Step(), "abAB");
  EXPECT_EQ(three.Step(), "abAB");
}

TEST(Suspend, AWalkKeepsItsPlaceWhileComponentsAreMadeAndResumedDuringIt) {
  Three three;
  three.Step();
  three.world.Suspend(three.b);
  three.Step();
  three.a.onFixed = [&] {
    // Enough new components to move the hook lists elsewhere in memory.
    for (int i = 0; i < 64; ++i)
      three.world.CreateObject("n").AddComponent<Stepper>(three.log, 'n');
    three.world.Resume(three.b);
  };
  // The new ones start after the fixed steps, so they join the Update walk of this frame.
  EXPECT_EQ(three.Step(), "abcABC" + std::string(64, 'N'));
  EXPECT_EQ(three.Step(), "abc" + std::string(64, 'n') + "ABC" + std::string(64, 'N'));
}

TEST(Suspend, ASignalOrTheDestructionOfTheCauseResumes) {
  Three three;
  three.Step();
  three.world.Suspend(three.b);
  three.world.ResumeOn(three.b, three.a);
  three.world.Suspend(three.c);
  three.world.ResumeOn(three.c, three.a);
  EXPECT_EQ(three.Step(), "aA");
  three.world.Signal(three.a);
  EXPECT_EQ(three.Step(), "abcABC");

  three.world.Suspend(three.b);
  three.world.ResumeOn(three.b, three.a);
  three.world.Signal(three.c);  // not what it waits on
  EXPECT_EQ(three.Step(), "acAC");
  three.world.Destroy(three.a);
  three.Step();
  EXPECT_EQ(three.Step(), "bcBC");
}

}  // namespace
