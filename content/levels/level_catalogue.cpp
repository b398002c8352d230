/*
 * Supplies a World's single level manager, creating it on first use with its level and arena lists
 * and its link to the ad service. Later calls find the existing instance and return it untouched,
 * so the lists and the ad setup are written only at creation.
 */
#include "content/levels/level_catalogue.h"

#include "engine/ads/ad_service.h"
#include "engine/core/world.h"
#include "game/common/level_manager.h"

namespace content {

namespace {
// The first interstitial waits for a few minutes of play.
constexpr float kFirstAdDelay = 180;
}  // namespace

vendle::LevelManager& EnsureLevelManager(engine::World& world) {
  if (vendle::LevelManager* existing = vendle::LevelManager::Instance(world)) return *existing;
  vendle::LevelManager* made = nullptr;
  world.Build([&] {
    made = &world.CreateObject("LevelManager").AddComponent<vendle::LevelManager>();
    // A fall into saws or a lost head restarts a level whose third field is true.
    made->levels = {{kFirstStepsLevel, false, false},
                    {kGapsLevel, false, true},
                    {kOpenDoorsLevel, false, false},
                    {kObstacleCourseLevel, false, false},
                    {kLeversLevel, false, false},
                    {kTurretsLevel, false, false},
                    {kLasersAndSpikesLevel, false, true},
                    {kZeroGravityLevel, false, true},
                    {kGauntletLevel, false, true}};
    made->arenas = {{kSandboxArena, false, false},
                    {kWeaponsRange, false, false},
                    {kWorkshop, false, false},
                    {kHazardYard, false, false},
                    {kTeamArena, true, false},
                    {kSiegeArena, true, false}};
    made->adDelay = kFirstAdDelay;
    made->interstitialAd = &world.Get<engine::Ads>().service();
    // Subscribing inside the creation branch keeps it to one subscription per manager; doing it on
    // every call would add the handler again each time.
    made->interstitialAd->onShown.Add(*made, &vendle::LevelManager::AdShown);
  });
  // Build has run the lambda by now, so `made` is set.
  return *made;
}

}  // namespace content
