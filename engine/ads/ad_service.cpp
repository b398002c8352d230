#include "engine/ads/ad_service.h"

#include <cstdlib>
#include <string_view>

#include "engine/ads/house_ad_service.h"

namespace engine {

namespace {
AdKind KindFromEnvironment() {
  const char* setting = std::getenv("VENDLE_ADS");
  return setting && std::string_view(setting) == "off" ? AdKind::kDisabled : AdKind::kHouse;
}
}  // namespace

Ads::Ads(World& world) : kind(KindFromEnvironment()), world_(world) {}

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
