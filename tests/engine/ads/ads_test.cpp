/*
 * Checks the two ad services chosen through Ads::kind: the house one, which puts a card into the
 * game's own UI, and the disabled one, which only reports that it is ready. The house test follows
 * the order initialize, load, show, close, and its counter shows that onShown fires when the card
 * is closed, not when it appears.
 */
#include <gtest/gtest.h>

#include "engine/ads/ad_service.h"
#include "engine/ads/house_ad_service.h"
#include "engine/ui/button.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

TEST(HouseAd, LoadShowCloseNotifiesOnce) {
  UIFixture f;
  Ads& ads = f.world.Get<Ads>();
  ads.kind = AdKind::kHouse;
  auto* house = dynamic_cast<HouseAdService*>(&ads.service());
  ASSERT_NE(house, nullptr);
  int shown = 0, ready = 0;
  house->onShown.Add([&] { ++shown; });

  house->LoadInterstitial();
  EXPECT_FALSE(house->IsLoaded());  // nothing loads before the service is ready
  house->Initialize([&] { ++ready; });
  EXPECT_EQ(ready, 1);
  // The load asked for before Initialize was dropped, not queued, so there is nothing to show.
  house->ShowIfLoaded();
  EXPECT_EQ(house->card(), nullptr);

  house->LoadInterstitial();
  EXPECT_TRUE(house->IsLoaded());
  house->ShowIfLoaded();
  ASSERT_NE(house->card(), nullptr);
  EXPECT_FALSE(house->IsLoaded());  // one load, one showing
  f.Frame();

  // The card covers the screen: a click on the game area behind it is swallowed.
  f.MouseDown({50, 50});
  EXPECT_TRUE(f.input.pointerOverUI);
  EXPECT_FALSE(f.input.GetMouseButtonDown(0));
  f.MouseUp({50, 50});
  EXPECT_EQ(shown, 0);

  Button* close = nullptr;
  // Keeps the last button found on the card.
  for (Button* button : house->card()->GetComponentsInChildren<Button>()) close = button;
  ASSERT_NE(close, nullptr);
  f.Click(UIFixture::CenterOf(*close));
  EXPECT_EQ(shown, 1);
  // The card is looked for again only after another frame has run.
  f.Frame();
  EXPECT_EQ(house->card(), nullptr);
  EXPECT_EQ(f.world.Find("House Ad"), nullptr);
}

TEST(DisabledAd, NeverLoads) {
  World world;
  Ads& ads = world.Get<Ads>();
  ads.kind = AdKind::kDisabled;
  AdService& service = ads.service();
  int ready = 0, shown = 0;
  service.onShown.Add([&] { ++shown; });
  service.Initialize([&] { ++ready; });
  service.LoadInterstitial();
  service.ShowIfLoaded();
  EXPECT_EQ(ready, 1);
  EXPECT_FALSE(service.IsLoaded());
  EXPECT_EQ(shown, 0);
  // Even after a load and a show, no object was added to the world.
  EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
}  // namespace engine
