/*
 * Runs the menu's advertising hooks and its dynamite countdown. Start lights the dynamite, Update
 * advances the clock and shortens the wick, and Explode swaps the object for the explosion effect.
 */
#include "game/session/menu_scenery.h"

#include "engine/ads/ad_service.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/common/sounds.h"

namespace vendle {

namespace {
constexpr float kDynamiteRemoveDelay = 0.5f;
}  // namespace

void InitAds::Start() {
  world().Get<engine::Ads>().service().Initialize([] {});
}

void TestAd::Show() {
  if (interstitialAd) interstitialAd->ShowIfLoaded();
}

void MenuDynamite::Start() {
  ignited = true;
}

void MenuDynamite::Update() {
  if (!ignited) return;
  timePassed += world().time().deltaTime;
  if (fire && !fire->isPlaying()) fire->Play();
  // The wick shrinks linearly: with timeToExplode at 10, 2.5 seconds passed leave a scale of 0.75.
  if (wick) wick->SetLocalScale({1, 1 - timePassed / timeToExplode, 1});
  if (timeToExplode <= timePassed && !detonated) Explode();
}

void MenuDynamite::Explode() {
  if (detonated) return;
  if (explosionPrefab)
    world().Instantiate(*explosionPrefab, transform().position(), transform().rotation());
  PlaySoundAt(world(), Sound::kExplosion, transform().position().xy());
  SetEnabled(false);
  // Removal is delayed, so detonated is what stops a second explosion meanwhile.
  world().Destroy(gameObject(), kDynamiteRemoveDelay);
  detonated = true;
}

}  // namespace vendle
