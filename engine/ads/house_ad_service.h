#pragma once

#include "engine/ads/ad_service.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

/// Our own advertisement: a full-screen card drawn by the UI with a close button. It is
/// loaded as soon as asked; closing the card counts as shown.
class HouseAdService final : public AdService {
 public:
  explicit HouseAdService(World& world) : world_(world) {}

  void Initialize(std::function<void()> done) override;
  void LoadInterstitial() override { loaded_ = initialized_; }
  bool IsLoaded() const override { return loaded_; }
  void ShowIfLoaded() override;

  /// The card while it is on screen.
  GameObject* card() const { return card_.get(); }
  void Close();

 private:
  World& world_;
  bool initialized_ = false;
  bool loaded_ = false;
  Ref<GameObject> card_;
};

}  // namespace engine
