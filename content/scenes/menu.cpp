/*
 * Builds the main menu: a small physics scene behind the title, and a canvas with the title's
 * buttons and a set of dialogs. Clicks mostly call methods of one MainMenu component, which opens
 * and closes the dialogs through pointers stored while they are built. The dialogs are created
 * active, filled and then switched off together at the end of BuildTitle. List rows and the
 * explosion come from the world's resources by name, so these must be registered before BuildMenu
 * runs.
 */
#include <string>

#include "content/levels/level_catalogue.h"
#include "content/parts/scene_parts.h"
#include "content/player/stickman.h"
#include "content/scenes/scenes.h"
#include "content/ui/menu_items.h"
#include "content/ui/settings_panel.h"
#include "content/ui/theme.h"
#include "engine/ads/ad_service.h"
#include "engine/core/world.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_controller.h"
#include "game/session/lobby.h"
#include "game/session/level_selector.h"
#include "game/session/main_menu.h"
#include "game/session/menu_scenery.h"
#include "game/session/menu_stickman.h"
#include "game/session/settings_menu.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::Box;
using vendle::MainMenu;

constexpr Color kGround = Color::Bytes(70, 82, 104);
constexpr Color kDynamite = Color::Bytes(200, 48, 40);
constexpr Color kWick = Color::Bytes(230, 220, 190);
// Both lengths also place the parts: the stick's middle, the foot of the wick and the fire at its
// tip follow from them.
constexpr float kDynamiteHeight = 1.1f;
constexpr float kWickLength = 0.7f;

// The world behind the title: a figure sprinting on a treadmill and a stick of dynamite.
void BuildScenery(engine::World& world) {
  engine::GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetPosition({0, 2.0f, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 3;
  camera.backgroundColor = theme::kSky;

  StaticBlock(world, "Ground", {0, -1}, {30, 2}, kGround);
  // The point is the middle of the belt's upper side. The block is centred at half its y, so it
  // reaches from 0 to 0.1 above the ground, and the figure is spawned exactly on top.
  constexpr Vec2 kTreadmill{-3.6f, 0.1f};
  StaticBlock(world, "Treadmill", {kTreadmill.x, kTreadmill.y / 2}, {2.4f, kTreadmill.y},
              Color::Bytes(40, 46, 60));
  vendle::StickmanController& runner = SpawnFigure(world, kTreadmill, "Menu Figure");
  // Pinned at the hips, so its feet run the belt back and it stays on screen.
  runner.rag->mainBody->gameObject().AddComponent<engine::HingeJoint2D>();
  auto& menuFigure = runner.gameObject().AddComponent<vendle::MenuStickman>();
  menuFigure.controller = &runner;
  menuFigure.input = 1;

  engine::GameObject& dynamite = world.CreateObject("Menu Dynamite");
  // Half the height puts the stick's foot on the ground at y = 0. The wick then starts at 0.55 +
  // 0.55 = 1.1, and the fire sits 0.7 higher at 1.8.
  dynamite.transform().SetPosition({3.8f, kDynamiteHeight / 2});
  AddSprite(dynamite, {0.32f, kDynamiteHeight}, kDynamite);
  engine::GameObject& wick = Part(dynamite, "Wick", {0, kDynamiteHeight / 2});
  PartSprite(wick, "Cord", {0, kWickLength / 2}, {0.05f, kWickLength}, kWick);
  auto& fire = Part(wick, "Fire", {0, kWickLength}).AddComponent<engine::ParticleSystem>();
  fire.rateOverTime = 60;
  fire.startSpeed = 0.8f;
  fire.startLifetime = 0.45f;
  fire.startSize = 0.12f;
  fire.gravity = -1.5f;
  // The fire does not start with the scene; MenuDynamite holds a pointer to it for lighting it.
  fire.playOnAwake = false;
  auto& burning = dynamite.AddComponent<vendle::MenuDynamite>();
  burning.fire = &fire;
  burning.wick = &wick.transform();
  burning.explosionPrefab = world.resources().Load(kMenuExplosionPrefab);
}

// A dialog's panel is a child of its shade. The menu has to toggle the shade, because hiding the
// panel alone would leave the shade over the screen.
engine::GameObject& ShadeOf(engine::Panel& dialog) {
  return dialog.transform().parent()->gameObject();
}

// Bound to CloseAll, so it is not a step back to the dialog that led here.
engine::Button& BackButton(engine::Panel& dialog, MainMenu& menu) {
  engine::Button& back =
      theme::QuietButton(dialog.transform(), "Back", "Back", {{0.5f, 0}, {0, 22}, {220, 52}});
  back.onClick.Add(menu, &MainMenu::CloseAll);
  return back;
}

// The first choice when hosting: its two buttons lead on to the level list or the arena list.
engine::GameObject& GameModeDialog(engine::Transform& canvas, MainMenu& menu) {
  engine::Panel& dialog = theme::Dialog(canvas, "Select Gamemode", {640, 420});
  engine::Transform& at = dialog.transform();
  theme::Heading(at, "Heading", "Choose a game", {{0.5f, 1}, {0, -30}, {560, 56}});
  theme::Button(at, "Levels", "Levels: timed runs",
                {{0.5f, 0.5f}, {0, 40}, {420, theme::kButtonHeight}})
      .onClick.Add(menu, &MainMenu::SelectLevels);
  theme::Button(at, "Arenas", "Arenas: free play",
                {{0.5f, 0.5f}, {0, -36}, {420, theme::kButtonHeight}})
      .onClick.Add(menu, &MainMenu::SelectArena);
  BackButton(dialog, menu);
  return ShadeOf(dialog);
}

// A dialog holding one list; returns the dialog's shade and gives the list's transform.
engine::GameObject& ListDialog(engine::Transform& canvas, MainMenu& menu, const char* name,
                               const char* heading, engine::Transform*& content) {
  // `content` is an out parameter, set by the time the function returns. The list is left empty
  // for its owner to fill.
  engine::Panel& dialog = theme::Dialog(canvas, name, {760, 600});
  engine::Transform& at = dialog.transform();
  theme::Heading(at, "Heading", heading, {{0.5f, 1}, {0, -26}, {680, 56}});
  content = &theme::List(at, "List", {{0.5f, 0.5f}, {0, 6}, {680, 400}}).transform();
  BackButton(dialog, menu);
  return ShadeOf(dialog);
}

// The saved levels, listed by a selector that outlives the menu (it keeps the choice).
engine::GameObject& MyLevelsDialog(engine::World& world, engine::Transform& canvas,
                                   MainMenu& menu) {
  // Null until ListDialog has set it, so the selector can be given its list only after that call.
  engine::Transform* list = nullptr;
  engine::GameObject& shade = ListDialog(canvas, menu, "My Levels", "My levels", list);
  // Placed on an object of its own and not on the menu's or the canvas's, so that its life is not
  // bound to theirs.
  auto& selector = world.CreateObject("Level Selector").AddComponent<vendle::LevelSelector>();
  selector.levelSelectorBtnPrefab = world.resources().Load(kSavedLevelItemPrefab);
  selector.levelList = list;
  return shade;
}

// Two columns: games found on the network to the left, joining by address and recent addresses to
// the right.
engine::GameObject& JoinDialog(engine::Transform& canvas, MainMenu& menu) {
  engine::Panel& dialog = theme::Dialog(canvas, "Join Game", {1120, 620});
  engine::Transform& at = dialog.transform();
  theme::Heading(at, "Heading", "Games on your network", {{0, 1}, {40, -26}, {600, 56}}).alignment =
      engine::TextAlign::kLeft;
  menu.serverContent = &theme::List(at, "Servers", {{0, 0.5f}, {40, 4}, {620, 420}}).transform();
  // Lies over the middle of the server list, at the same anchor and offset. The menu gets the
  // text's object, so it can hide the notice once there are games to show.
  engine::Text& none = theme::Body(at, "No Games", "Searching for games on your network...",
                                   {{0, 0.5f}, {40, 4}, {620, 60}});
  none.color = theme::kMutedText;
  menu.noGamesText = &none.gameObject();

  // The list on the left ends at 40 + 620 = 660, so this column starts 40 further on. It ends at
  // 700 + 380 = 1080, which leaves the same 40 at the right edge of the 1120 wide dialog.
  constexpr float kColumn = 700, kWidth = 380;
  theme::Body(at, "Address Heading", "Join by address", {{0, 1}, {kColumn, -40}, {kWidth, 40}},
              engine::TextAlign::kLeft)
      .color = theme::kTitle;
  menu.addressField =
      &theme::Field(at, "Address", "host or host:port", {{0, 1}, {kColumn, -92}, {kWidth, 54}});
  engine::Button& join =
      theme::Button(at, "Join Address", "Join", {{0, 1}, {kColumn, -156}, {kWidth, 54}});
  join.onClick.Add(menu, &MainMenu::JoinTypedAddress);
  // Needs the button's address, so it follows the button's creation.
  menu.addressField->submitTarget = &join;
  theme::Body(at, "Recent Heading", "Joined lately", {{0, 1}, {kColumn, -226}, {kWidth, 36}},
              engine::TextAlign::kLeft)
      .color = theme::kMutedText;
  // Ends 270 + 250 = 520 down in a dialog 620 high. The Back button reaches 22 + 52 = 74 up from
  // the bottom edge, so 26 remain between them.
  menu.recentContent =
      &theme::List(at, "Recent", {{0, 1}, {kColumn, -270}, {kWidth, 250}}).transform();
  BackButton(dialog, menu);
  return ShadeOf(dialog);
}

// Has no Back button, so OK is the one button that leaves it. The menu also gets the pointer to
// OK, along with the field.
engine::GameObject& NicknameDialog(engine::Transform& canvas, MainMenu& menu) {
  engine::Panel& dialog = theme::Dialog(canvas, "Set Nickname", {640, 340});
  engine::Transform& at = dialog.transform();
  theme::Heading(at, "Heading", "Your nickname", {{0.5f, 1}, {0, -28}, {560, 56}});
  engine::InputField& field =
      theme::Field(at, "Nickname", "Type a nickname", {{0.5f, 0.5f}, {0, 16}, {520, 58}});
  // Built from kLongestNickname, so the hint follows when the limit changes.
  const std::string hint = "1 to " + std::to_string(vendle::kLongestNickname) + " characters";
  theme::Body(at, "Hint", hint, {{0.5f, 0.5f}, {0, -38}, {520, 32}}).fontSize = theme::kSmallSize;
  engine::Button& confirm = theme::Button(at, "Confirm", "OK", {{0.5f, 0}, {0, 26}, {220, 56}});
  confirm.onClick.Add(menu, &MainMenu::CloseAndSetNickname);
  field.submitTarget = &confirm;
  menu.nicknameField = &field;
  menu.confirmNickname = &confirm;
  return ShadeOf(dialog);
}

// Closed by DismissFailure and not by the CloseAll of the other dialogs' Back button. The message
// is empty until the menu fills it in.
engine::GameObject& FailureDialog(engine::Transform& canvas, MainMenu& menu) {
  engine::Panel& dialog = theme::Dialog(canvas, "Failure", {780, 330});
  dialog.color = theme::kWarningPanel;
  engine::Transform& at = dialog.transform();
  theme::Heading(at, "Heading", "Something went wrong", {{0.5f, 1}, {0, -26}, {700, 52}}).color =
      theme::kWarning;
  menu.failureText = &theme::Body(at, "Message", "", {{0.5f, 0.5f}, {0, 10}, {700, 130}});
  theme::Button(at, "OK", "OK", {{0.5f, 0}, {0, 24}, {220, 56}})
      .onClick.Add(menu, &MainMenu::DismissFailure);
  return ShadeOf(dialog);
}

// Fills in the menu's pointers as it goes. The buttons can be bound before the dialogs exist,
// because a click needs `menu` only and looks up its panel later.
void BuildTitle(engine::World& world, MainMenu& menu) {
  engine::GameObject& canvasObject = theme::Canvas(world, "Menu Canvas");
  engine::Transform& canvas = canvasObject.transform();
  theme::Title(canvas, "Title", "VENDLE", {{0.5f, 1}, {0, -40}, {800, 110}});
  theme::Body(canvas, "Tagline", "Stick figures, physics and friends on your network",
              {{0.5f, 1}, {0, -150}, {800, 36}})
      .color = theme::kText;

  engine::Text& playingAs = theme::Body(canvas, "Playing As", "", {{0.5f, 0}, {0, 24}, {800, 36}});
  playingAs.color = theme::kText;
  playingAs.fontSize = theme::kSmallSize;
  menu.nicknameLabel = &playingAs;

  auto& editor = canvasObject.AddComponent<vendle::OpenLevelEditor>();
  // The two lowest buttons share this width. They are 360 / 2 - 6 = 174 wide with centres at -93
  // and 93, so they span -180 to -6 and 6 to 180: a gap of 12, and outer edges in line with the
  // buttons above.
  constexpr float kWidth = 360;
  theme::Button(canvas, "Play", "Host a game",
                {{0.5f, 0.5f}, {0, 30}, {kWidth, theme::kButtonHeight}})
      .onClick.Add(menu, &MainMenu::OpenStartGame);
  theme::Button(canvas, "Join", "Join a game",
                {{0.5f, 0.5f}, {0, -42}, {kWidth, theme::kButtonHeight}})
      .onClick.Add(menu, &MainMenu::OpenJoinGame);
  theme::QuietButton(canvas, "Nickname", "Nickname",
                     {{0.5f, 0.5f}, {0, -114}, {kWidth, theme::kButtonHeight}})
      .onClick.Add(menu, &MainMenu::OpenSetNickname);
  theme::QuietButton(canvas, "Level Editor", "Level editor",
                     {{0.5f, 0.5f}, {-kWidth / 4 - 3, -186}, {kWidth / 2 - 6, theme::kButtonHeight}})
      .onClick.Add(editor, &vendle::OpenLevelEditor::Open);
  theme::QuietButton(canvas, "My Levels", "My levels",
                     {{0.5f, 0.5f}, {kWidth / 4 + 3, -186}, {kWidth / 2 - 6, theme::kButtonHeight}})
      .onClick.Add(menu, &MainMenu::OpenMyLevels);

  // The settings corner.
  auto& testAd = canvasObject.AddComponent<vendle::TestAd>();
  // Takes the address of the service held by the world's Ads, so Ads has to be in the world before
  // the menu is built and has to outlast this component.
  testAd.interstitialAd = &world.Get<engine::Ads>().service();
  theme::QuietButton(canvas, "Test Ad", "Test ad", {{1, 1}, {-20, -20}, {150, 46}})
      .onClick.Add(testAd, &vendle::TestAd::Show);
  // Its right edge is 184 from the corner: the Test Ad button's margin of 20 and width of 150, and
  // a gap of 14. The click is bound at the end of the function, where the settings panel is built.
  engine::Button& settings =
      theme::QuietButton(canvas, "Open Settings", "Settings", {{1, 1}, {-184, -20}, {150, 46}});
  theme::QuietButton(canvas, "Quit", "Quit", {{0, 1}, {20, -20}, {120, 46}})
      .onClick.Add(menu, &MainMenu::Quit);

  menu.selectGamemode = &GameModeDialog(canvas, menu);
  // ListDialog writes to plain pointers, so locals receive the two lists and are copied to the
  // menu after the calls.
  engine::Transform* levels = nullptr;
  engine::Transform* arenas = nullptr;
  menu.startGame = &ListDialog(canvas, menu, "Start Game", "Levels", levels);
  menu.arenaGame = &ListDialog(canvas, menu, "Arena Game", "Arenas", arenas);
  menu.levelContent = levels;
  menu.arenaContent = arenas;
  menu.joinGame = &JoinDialog(canvas, menu);
  menu.setNickname = &NicknameDialog(canvas, menu);
  menu.myLevels = &MyLevelsDialog(world, canvas, menu);
  menu.failurePanel = &FailureDialog(canvas, menu);
  // Runs after the dialogs have been stored in the menu, since it reads these pointers. A new
  // dialog has to be added to this list, or it covers the title when the menu appears.
  for (const auto& panel : {menu.selectGamemode, menu.startGame, menu.arenaGame, menu.joinGame,
                            menu.setNickname, menu.myLevels, menu.failurePanel}) {
    panel->SetActive(false);
  }
  // BuildSettingsPanel makes the panel and returns the component whose Open the click calls. That
  // panel is not among those switched off above.
  settings.onClick.Add(BuildSettingsPanel(canvas), &vendle::SettingsMenu::Open);
}

}  // namespace

// The row prefabs are set on the menu before BuildTitle creates the lists they are meant for.
void BuildMenu(engine::World& world) {
  BuildScenery(world);
  engine::GameObject& menuObject = world.CreateObject("Main Menu");
  menuObject.AddComponent<vendle::InitAds>();
  auto& menu = menuObject.AddComponent<MainMenu>();
  menu.levelItemPrefab = world.resources().Load(kLevelItemPrefab);
  menu.serverItemPrefab = world.resources().Load(kServerItemPrefab);
  BuildTitle(world, menu);
}

}  // namespace content
