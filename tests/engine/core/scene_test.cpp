/*
 * Checks how scenes are registered, loaded, listed and refused. LoadScene files a request, and the
 * next Tick carries it out at its start: the old scene's objects go, the new scene's builder runs,
 * and surviving listeners are told. The tests therefore tick after asking for a load before they
 * look at the world. SceneListener records those calls and can ask for a load from inside Update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::World;

class SceneListener : public Component {
 public:
  void OnSceneLoaded(const Scene& scene) override { loads.push_back(scene); }
  void Update() override {
    if (loadOnUpdate.empty()) return;
    world().scenes().LoadScene(loadOnUpdate);
    // Cleared so that the request is made once and not again in the next frame.
    loadOnUpdate.clear();
    objectsWhenAsked = world().objectCount();
  }
  std::vector<Scene> loads;
  std::string loadOnUpdate;
  size_t objectsWhenAsked = 0;
};

using testing_support::Quiet;

// Menu and Arena have build indices 0 and 1; Editor Test is given none and is listed with -1.
void RegisterTwoScenes(World& world) {
  world.scenes().Register("Menu", [](World& w) { w.CreateObject("Title"); }, 0);
  world.scenes().Register("Arena", [](World& w) {
    w.CreateObject("Ground");
    w.CreateObject("Wall");
  }, 1);
  world.scenes().Register("Editor Test", [](World& w) { w.CreateObject("Grid"); });
}

TEST(Scenes, LoadKeepsSurvivorsAndTellsThemTheBuildIndex) {
  World world(Quiet());
  RegisterTwoScenes(world);
  world.scenes().LoadScene("Menu");
  world.Tick(0.02f);
  GameObject& keeper = world.CreateObject("Keeper");
  auto& listener = keeper.AddComponent<SceneListener>();
  world.DontDestroyOnLoad(keeper);
  // A Ref can still be read after the load has removed Title; a plain reference could not.
  Ref<GameObject> title(world.Find("Title"));

  world.scenes().LoadScene(1);
  world.Tick(0.02f);
  EXPECT_FALSE(title);
  EXPECT_NE(world.Find("Ground"), nullptr);
  EXPECT_NE(world.Find("Keeper"), nullptr);
  // Menu was loaded before the listener existed, so Arena is the one load it hears of.
  ASSERT_EQ(listener.loads.size(), 1u);
  EXPECT_EQ(listener.loads[0].name, "Arena");
  EXPECT_EQ(listener.loads[0].buildIndex, 1);
  EXPECT_EQ(world.scenes().activeScene().name, "Arena");
}

TEST(Scenes, LoadAskedDuringUpdateHappensAtTheStartOfTheNextFrame) {
  World world(Quiet());
  RegisterTwoScenes(world);
  world.scenes().LoadScene("Menu");
  world.Tick(0.02f);
  GameObject& keeper = world.CreateObject("Keeper");
  world.DontDestroyOnLoad(keeper);
  auto& listener = keeper.AddComponent<SceneListener>();
  listener.loadOnUpdate = "Arena";
  // The request is made in this frame's Update, past the point where loads are carried out, so
  // Menu's objects last until the next tick.
  world.Tick(0.02f);
  EXPECT_NE(world.Find("Title"), nullptr) << "the frame that asked finishes in the old scene";
  world.Tick(0.02f);
  EXPECT_EQ(world.Find("Title"), nullptr);
  EXPECT_EQ(world.scenes().activeScene().name, "Arena");
}

TEST(Scenes, UnknownScenesAreReportedAndChangeNothing) {
  World world(Quiet());
  RegisterTwoScenes(world);
  world.scenes().LoadScene("Menu");
  world.Tick(0.02f);
  world.scenes().LoadScene("Nowhere");
  world.Tick(0.02f);
  world.scenes().LoadScene(7);
  world.Tick(0.02f);
  EXPECT_EQ(world.scenes().activeScene().name, "Menu");
  EXPECT_NE(world.Find("Title"), nullptr);
  // One error for the unknown name and one for the unknown index.
  EXPECT_EQ(world.log().Count(engine::LogLevel::kError), 2);
}

TEST(Scenes, ListedByBuildIndexThenName) {
  World world(Quiet());
  RegisterTwoScenes(world);
  auto scenes = world.scenes().scenes();
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[0].name, "Menu");
  EXPECT_EQ(scenes[1].name, "Arena");
  EXPECT_EQ(scenes[2].name, "Editor Test");
  // Scenes without a build index come last, although -1 is smaller than 0.
  EXPECT_EQ(scenes[2].buildIndex, -1);
}

}  // namespace
