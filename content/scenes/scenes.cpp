/*
 * Tells the world which function builds each scene, by name. RegisterScenes goes through two
 * helpers that wrap the builder in a lambda: Register puts the level manager before it, and
 * RegisterPlayable also surrounds it with the objects a session needs. The lambda builds into the
 * world passed to it when it is called.
 */
#include "content/scenes/scenes.h"

#include "content/levels/level_catalogue.h"
#include "content/parts/scene_parts.h"
#include "content/player/player_template.h"
#include "content/ui/pause_overlay.h"
#include "content/ui/session_notices.h"
#include "content/ui/team_score_board.h"
#include "engine/core/world.h"
#include "game/session/level_selector.h"

namespace content {

namespace {

// Every scene keeps the one level manager, so it exists from the first scene on whichever
// scene that is.
void Register(engine::World& world, const char* name, void (*build)(engine::World&),
              int buildIndex = -1) {
  // The lambda captures the plain function pointer by value, so it does not depend on this call's
  // parameters once the call has returned.
  world.scenes().Register(
      name,
      [build](engine::World& w) {
        EnsureLevelManager(w);
        build(w);
      },
      buildIndex);
}

// A level played in a session: it has the pause menu, the clock its machines share and the
// score board of team levels.
void RegisterPlayable(engine::World& world, const char* name, void (*build)(engine::World&),
                      int buildIndex = -1) {
  world.scenes().Register(
      name,
      [build](engine::World& w) {
        // The manager and the clock come before the level, so its builder can count on both; score
        // board, pause menu and notices follow once the level is in place.
        EnsureLevelManager(w);
        SharedClockObject(w);
        build(w);
        BuildTeamScore(w, kTeamColors);
        BuildPauseMenu(w);
        BuildSessionNotices(w);
      },
      buildIndex);
}

}  // namespace

void RegisterScenes(engine::World& world) {
  // Boot, the editor and the custom level ask for fixed build indices; the other scenes pass none
  // and register with -1.
  Register(world, kBootScene, BuildBoot, 0);
  Register(world, "Level Editor", BuildLevelEditor, 1);
  RegisterPlayable(world, kCustomLevelScene, BuildCustomLevel, vendle::kCustomLevelBuildIndex);
  Register(world, kMenuScene, BuildMenu);
  Register(world, kLobbyScene, BuildLobby);
  // The showcase of engine parts, registered without pause menu or clock; kSandboxArena below is a
  // separate, playable scene.
  Register(world, "Sandbox", BuildSandbox);
  Register(world, "Figure Lab", BuildFigureLab);
  RegisterPlayable(world, kSandboxArena, BuildSandboxArena);
  RegisterPlayable(world, kWeaponsRange, BuildWeaponsRange);
  RegisterPlayable(world, kWorkshop, BuildWorkshop);
  RegisterPlayable(world, kSiegeArena, BuildSiege);
  RegisterPlayable(world, kTeamArena, BuildTeamSandbox);
  RegisterPlayable(world, kFirstStepsLevel, BuildFirstSteps);
  RegisterPlayable(world, kGapsLevel, BuildGaps);
  RegisterPlayable(world, kOpenDoorsLevel, BuildOpenDoors);
  RegisterPlayable(world, kObstacleCourseLevel, BuildObstacleCourse);
  RegisterPlayable(world, kLeversLevel, BuildLevers);
  RegisterPlayable(world, kTurretsLevel, BuildTurrets);
  RegisterPlayable(world, kLasersAndSpikesLevel, BuildLasersAndSpikes);
  RegisterPlayable(world, kZeroGravityLevel, BuildZeroGravity);
  RegisterPlayable(world, kGauntletLevel, BuildGauntlet);
  RegisterPlayable(world, kHazardYard, BuildHazardYard);
}

}  // namespace content
