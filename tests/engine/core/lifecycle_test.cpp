/*
 * Checks which hooks a component receives, and when, as objects are built, ticked, switched off,
 * moved and destroyed; also hierarchy lookups and prefab copies. A Recorder writes its hooks into
 * a vector owned by the test, which compares the whole list, so an extra hook fails as surely as a
 * missing one. Awake and OnEnable arrive on creation or at the end of a Build, while Start waits
 * for a Tick. Several tests clear the vector after the set-up so that the comparison covers just
 * the step in question.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::World;

// Records every hook it receives as "<tag>:<hook>".
class Recorder : public Component {
 public:
  // Keeps a reference to the log, so the vector must be declared before the World that owns the
  // component.
  Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    // Noted before the callback runs, so hooks the callback sets off are listed after this Update.
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  std::function<void()> onUpdate;

 private:
  void Note(const char* hook) { log_.push_back(tag_ + ":" + hook); }
  std::vector<std::string>& log_;
  std::string tag_;
};

class Plain : public Component {};

using testing_support::Quiet;

TEST(Lifecycle, FirstFrameRunsHooksInFrameOrder) {
  std::vector<std::string> log;  // outlives the World, whose end still calls hooks
  World world(Quiet());
  world.CreateObject("a").AddComponent<Recorder>(log, "a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  log.clear();
  // One tick of 0.02 s holds one fixed step here, and Start comes before it.
  world.Tick(0.02f);
  EXPECT_EQ(log,
            (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, BuildHoldsAwakeBackUntilFieldsAreSet) {
  std::vector<std::string> log;  // outlives the World, whose end still calls hooks
  World world(Quiet());
  // Objects made inside the callback wake when it returns, so "built" is logged ahead of Awake.
  world.Build([&] {
    world.CreateObject("a").AddComponent<Recorder>(log, "a");
    log.push_back("built");
  });
  EXPECT_EQ(log, (std::vector<std::string>{"built", "a:Awake", "a:OnEnable"}));
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrameAndCanDieTheSameFrame) {
  std::vector<std::string> log;  // outlives the World, whose end still calls hooks
  World world(Quiet());
  auto& spawner = world.CreateObject("spawner").AddComponent<Recorder>(log, "s");
  // Uses up the spawner's own Start, which would otherwise show in the list below.
  world.Tick(0.02f);
  log.clear();
  spawner.onUpdate = [&] {
    GameObject& child = world.CreateObject("child");
    child.AddComponent<Recorder>(log, "c");
    // The child wakes on creation but is removed at the end of this frame, so it gets neither
    // Start nor LateUpdate; OnDisable comes before OnDestroy.
    world.Destroy(child);
    spawner.onUpdate = nullptr;
  };
  world.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"s:FixedUpdate", "s:Update", "c:Awake", "c:OnEnable",
                                           "s:LateUpdate", "c:OnDisable", "c:OnDestroy"}));
  EXPECT_EQ(world.Find("child"), nullptr);
}

TEST(Lifecycle, DisabledComponentAndInactiveObjectGetNoUpdates) {
  std::vector<std::string> log;  // outlives the World, whose end still calls hooks
  World world(Quiet());
  GameObject& parent = world.CreateObject("parent");
  GameObject& child = world.CreateObject("child", &parent.transform());
  auto& recorder = child.AddComponent<Recorder>(log, "c");
  world.Tick(0.02f);

  // One step of a running sequence: it starts from the state the step before it left, so the order
  // of the table matters.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> hooks;
  };
  // The hooks follow the combined state of component and parent, not either switch alone.
  // Disabling under an inactive parent leaves that state off, so no hook runs, and activating the
  // parent afterwards finds the component still disabled.
  std::vector<Case> cases = {
      {"disable component", [&] { recorder.SetEnabled(false); }, {"c:OnDisable"}},
      {"tick while disabled", [&] { world.Tick(0.02f); }, {}},
      {"enable component", [&] { recorder.SetEnabled(true); }, {"c:OnEnable"}},
      {"deactivate parent", [&] { parent.SetActive(false); }, {"c:OnDisable"}},
      {"tick while parent inactive", [&] { world.Tick(0.02f); }, {}},
      {"disable under inactive parent", [&] { recorder.SetEnabled(false); }, {}},
      {"activate parent, still disabled", [&] { parent.SetActive(true); }, {}},
      {"enable again", [&] { recorder.SetEnabled(true); }, {"c:OnEnable"}},
  };
  for (const Case& step : cases) {
    log.clear();
    step.change();
    EXPECT_EQ(log, step.hooks) << step.what;
  }
}

TEST(Lifecycle, InactiveTemplateChildWakesWhenFirstActivated) {
  std::vector<std::string> log;  // outlives the World, whose end still calls hooks
  World world(Quiet());
  GameObject& parent = world.CreateObject("parent");
  GameObject& child = world.CreateObject("child", &parent.transform());
  // Switched off before the component is added; with the child active, Awake would run inside
  // AddComponent.
  child.SetActive(false);
  child.AddComponent<Recorder>(log, "c");
  world.Tick(0.02f);
  EXPECT_TRUE(log.empty());
  child.SetActive(true);
  world.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:FixedUpdate",
                                           "c:Update", "c:LateUpdate"}));
}

TEST(Lifecycle, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
  std::vector<std::string> log;  // outlives the World, whose end still calls hooks
  World world(Quiet());
  auto& recorder = world.CreateObject("a").AddComponent<Recorder>(log, "a");
  // Awake and OnEnable have already run here, but Start has not, and the disabled tick does not
  // use it up.
  recorder.SetEnabled(false);
  world.Tick(0.02f);
  log.clear();
  // Each switch calls its hook at once, yet the pending Start still runs a single time, in the
  // next tick.
  recorder.SetEnabled(true);
  recorder.SetEnabled(false);
  recorder.SetEnabled(true);
  world.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start",
                                           "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ReparentingUnderInactiveObjectDisables) {
  std::vector<std::string> log;  // outlives the World, whose end still calls hooks
  World world(Quiet());
  GameObject& hidden = world.CreateObject("hidden");
  hidden.SetActive(false);
  GameObject& mover = world.CreateObject("mover");
  mover.AddComponent<Recorder>(log, "m");
  log.clear();
  // The move alone ends the component's active state; OnDisable does not wait for a tick.
  mover.transform().SetParent(&hidden.transform());
  EXPECT_EQ(log, (std::vector<std::string>{"m:OnDisable"}));
  EXPECT_FALSE(mover.activeInHierarchy());
}

TEST(Lookups, FindComponentsInHierarchyOrder) {
  World world(Quiet());
  GameObject& root = world.CreateObject("root");
  GameObject& first = world.CreateObject("first", &root.transform());
  GameObject& deep = world.CreateObject("deep", &first.transform());
  GameObject& second = world.CreateObject("second", &root.transform());
  GameObject& off = world.CreateObject("off", &root.transform());
  off.SetActive(false);
  Plain* inRoot = &root.AddComponent<Plain>();
  Plain* inDeep = &deep.AddComponent<Plain>();
  Plain* inSecond = &second.AddComponent<Plain>();
  Plain* inOff = &off.AddComponent<Plain>();

  // Depth first, parents before children: deep, which lies under first, comes ahead of second. The
  // inactive off is left out unless the argument is true.
  EXPECT_EQ(root.GetComponentsInChildren<Plain>(), (std::vector<Plain*>{inRoot, inDeep, inSecond}));
  EXPECT_EQ(root.GetComponentsInChildren<Plain>(true),
            (std::vector<Plain*>{inRoot, inDeep, inSecond, inOff}));
  // The search starts at the object itself and then climbs: deep finds its own, while first has
  // none and gets root's.
  EXPECT_EQ(deep.GetComponentInParent<Plain>(), inDeep);
  EXPECT_EQ(first.GetComponentInParent<Plain>(), inRoot);
  // The path starts below the transform searched, so root is not part of it.
  EXPECT_EQ(root.transform().Find("first/deep"), &deep.transform());
  EXPECT_EQ(world.Find("deep"), &deep);
  EXPECT_EQ(world.Find("off"), nullptr);
}

TEST(Prefabs, InstantiateNamesTheCopyAndWakesAfterTheBuild) {
  std::vector<std::string> log;  // outlives the World, whose end still calls hooks
  World world(Quiet());
  // The reference is compared with copy.prefab() after three further registrations, so Register
  // must not move earlier entries.
  const auto& prefab = world.resources().Register("Level Prefabs/Crate", [&](GameObject& root) {
    root.AddComponent<Recorder>(log, "crate");
    world.CreateObject("Lid", &root.transform());
    log.push_back("built");
  });
  world.resources().Register("Level Prefabs/Barrel", [](GameObject&) {});
  world.resources().Register("Other/Thing", [](GameObject&) {});
  world.resources().Register("Level Prefabs/Hazards/Spikes", [](GameObject&) {});

  GameObject& copy = world.Instantiate(prefab, {2, 3, 0}, 90);
  EXPECT_EQ(copy.name, "Crate(Clone)");
  EXPECT_EQ(copy.prefab(), &prefab);
  EXPECT_EQ(copy.transform().position(), (engine::Vec3{2, 3, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"built", "crate:Awake", "crate:OnEnable"}));

  // A folder lists its own templates; those of its subfolders only when asked for.
  auto folder = world.resources().LoadAll("Level Prefabs");
  ASSERT_EQ(folder.size(), 2u);
  // Barrel was registered after Crate, so the list is sorted and not in order of registration.
  EXPECT_EQ(folder[0]->name, "Barrel");
  EXPECT_EQ(folder[1]->name, "Crate");
  auto below = world.resources().LoadAll("Level Prefabs", true);
  ASSERT_EQ(below.size(), 3u);
  EXPECT_EQ(below[2]->path, "Level Prefabs/Hazards/Spikes");
  EXPECT_EQ(world.resources().Load("Level Prefabs/Nothing"), nullptr);
}

}  // namespace
