#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AdService;
class ParticleSystem;
class Transform;
struct Prefab;
}  // namespace engine

namespace vendle {

/// Starts the advertising service once.
class InitAds final : public engine::Component {
 public:
  void Start() override;
};

/// Shows an interstitial on demand (a button in the menu's settings corner).
class TestAd final : public engine::Component {
 public:
  engine::AdService* interstitialAd = nullptr;
  void Show();
};

/// The title screen's dynamite: its wick burns down for timeToExplode seconds, then it
/// explodes once.
class MenuDynamite final : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> fire;
  const engine::Prefab* explosionPrefab = nullptr;
  engine::Ref<engine::Transform> wick;
  float timeToExplode = 10;
  bool ignited = false;
  float timePassed = 0;
  bool detonated = false;

  void Start() override;
  void Update() override;
  void Explode();
};

}  // namespace vendle
