#pragma once

#include <functional>
#include <memory>

#include "engine/core/event_list.h"

namespace engine {

class World;

/// An interstitial advertising service. Initialise once; load an interstitial; show it when
/// one is loaded; onShown runs each time one has been shown (and dismissed).
class AdService {
 public:
  virtual ~AdService() = default;

  /// Starts the service; `done` runs once it is ready (a second call only runs `done`).
  virtual void Initialize(std::function<void()> done) = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsLoaded() const = 0;
  /// Shows the loaded interstitial; does nothing when none is loaded.
  virtual void ShowIfLoaded() = 0;

  EventList onShown;
};

/// Never has an advertisement.
class DisabledAdService final : public AdService {
 public:
  void Initialize(std::function<void()> done) override {
    if (done) done();
  }
  void LoadInterstitial() override {}
  bool IsLoaded() const override { return false; }
  void ShowIfLoaded() override {}
};

enum class AdKind { kHouse, kDisabled };

/// The World's advertising: the `kind` setting picks the service on first use; it starts
/// from WorldSettings::adsEnabled.
class Ads {
 public:
  explicit Ads(World& world);

  AdKind kind;
  /// The player's choice: while false no advertisement is shown, whatever the service.
  bool shown = true;
  AdService& service();

 private:
  World& world_;
  std::unique_ptr<AdService> service_;
};

}  // namespace engine
