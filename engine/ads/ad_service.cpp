/*
 * Creates the advertising service on the first request and keeps it, so a later change of kind
 * does not replace a service already made.
 */
#include "engine/ads/ad_service.h"

#include "engine/ads/house_ad_service.h"
#include "engine/core/world.h"

namespace engine {

Ads::Ads(World& world)
    : kind(world.settings().adsEnabled ? AdKind::kHouse : AdKind::kDisabled), world_(world) {}

AdService& Ads::service() {
  if (!service_) {
    if (kind == AdKind::kHouse) {
      service_ = std::make_unique<HouseAdService>(world_);
    } else {
      service_ = std::make_unique<DisabledAdService>();
    }
  }
  return *service_;
}

}  // namespace engine
