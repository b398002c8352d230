#include "content/scenes/scenes.h"

#include "content/levels/level_catalogue.h"
#include "content/parts/scene_parts.h"
#include "content/ui/pause_overlay.h"
#include "engine/core/world.h"

namespace content {

namespace {

// Every scene keeps the one level manager, so it exists from the first scene on whichever
// scene that is.
void Register(engine::World& world, const char* name, void (*build)(engine::World&),
              int buildIndex = -1) {
  world.scenes().Register(
      name,
      [build](engine::World& w) {
        EnsureLevelManager(w);
        build(w);
      },
      buildIndex);
}

// A level played in a session: it has the pause menu and the clock its machines share.
void RegisterPlayable(engine::World& world, const char* name, void (*build)(engine::World&)) {
  world.scenes().Register(name, [build](engine::World& w) {
    EnsureLevelManager(w);
    SharedClockObject(w);
    build(w);
    BuildPauseMenu(w);
  });
}

}  // namespace

void RegisterScenes(engine::World& world) {
  Register(world, kBootScene, BuildBoot, 0);
  Register(world, "Level Editor", BuildLevelEditor, 1);
  Register(world, "Custom Level", BuildCustomLevelPlaceholder, 2);
  Register(world, kMenuScene, BuildMenu);
  Register(world, kLobbyScene, BuildLobby);
  Register(world, "Sandbox", BuildSandbox);
  Register(world, "Figure Lab", BuildFigureLab);
  RegisterPlayable(world, kSandboxArena, BuildSandboxArena);
  RegisterPlayable(world, kWeaponsRange, BuildWeaponsRange);
  RegisterPlayable(world, kWorkshop, BuildWorkshop);
  RegisterPlayable(world, kSiegeArena, BuildSiege);
  RegisterPlayable(world, kTeamArena, BuildSandboxArena);
  RegisterPlayable(world, kFirstStepsLevel, BuildFirstSteps);
  RegisterPlayable(world, kGapsLevel, BuildGaps);
  RegisterPlayable(world, kOpenDoorsLevel, BuildOpenDoors);
  RegisterPlayable(world, kObstacleCourseLevel, BuildObstacleCourse);
  RegisterPlayable(world, kHazardYard, BuildHazardYard);
}

}  // namespace content
