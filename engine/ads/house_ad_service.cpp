/*
 * Runs the cycle of the house advertisement: initialise, load, show a card, close it, report it as
 * shown. Loading only sets a flag, and only after Initialize.
 */
#include "engine/ads/house_ad_service.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace engine {

namespace {
constexpr int kCardSortingOrder = 1000;  // above every menu
}  // namespace

void HouseAdService::Initialize(std::function<void()> done) {
  initialized_ = true;
  if (done) done();
}

void HouseAdService::ShowIfLoaded() {
  // While the player has advertisements off, the loaded flag is kept, so the card can still appear
  // after they are turned on.
  if (!loaded_ || card_ || !world_.Get<Ads>().shown) return;
  // Each load pays for one card; another needs a new LoadInterstitial.
  loaded_ = false;
  World::Scope scope(world_);
  GameObject* root = nullptr;
  world_.Build([&] {
    root = &ui::CreateCanvas(world_, "House Ad", kCardSortingOrder);
    world_.DontDestroyOnLoad(*root);
    GameObject& shade = ui::CreateFill(root->transform(), "Shade");
    shade.AddComponent<Panel>().color = Color(0, 0, 0, 0.75f);
    Panel& card = ui::CreatePanel(shade.transform(), "Card", {{0.5f, 0.5f}, {}, {720, 420}},
                                  Color::Bytes(250, 204, 70));
    card.cornerRadius = 24;
    Text& title = ui::CreateText(card.transform(), "Title", "Vendle", {{0.5f, 1}, {0, -50}, {640, 90}},
                                 64, TextAlign::kCenter);
    title.color = Color::Bytes(30, 30, 40);
    Text& line = ui::CreateText(card.transform(), "Pitch",
                                "Build a level in the editor and bring your friends.",
                                {{0.5f, 0.5f}, {0, -10}, {640, 90}}, 28, TextAlign::kCenter);
    line.color = Color::Bytes(30, 30, 40);
    Button& close = ui::CreateButton(card.transform(), "Close", "Close", {{0.5f, 0}, {0, 60}, {200, 60}});
    // The handler captures this service, so the service must outlive the card.
    close.onClick.Add([this] { Close(); });
  });
  card_.Reset(root);
}

void HouseAdService::Close() {
  GameObject* card = card_.get();
  if (!card) return;
  // Cleared before the listeners run, so one of them may load and show the next card. A second
  // Close finds no card and reports nothing.
  card_.Reset();
  world_.Destroy(*card);
  onShown.Invoke();
}

}  // namespace engine
