/*
 * Runs the title screen: its panels, lists and nickname. Start secures a nickname, begins the LAN
 * search and fills the level, arena and recent-server lists. Each discovery answer is stored in
 * one map, with the time it was heard in a second map under the same key, and only raises a flag.
 * Update drops silent hosts, rebuilds the visible list when the flag is up, and then shows any
 * failure the network manager holds.
 */
#include "game/session/main_menu.h"

#include <cstdio>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/network_manager.h"
#include "engine/render/rich_text.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/common/format.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"
#include "game/session/join_server_btn.h"
#include "game/session/level_select_start_server.h"
#include "game/session/server_address.h"
#include "game/session/vendle_network_manager.h"

namespace vendle {

namespace {

// Accepts an unset reference, so a scene may leave out panels it does not use.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

bool IsActive(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeSelf();
}

// The search resumes where the last piece was cut, so a piece formed across the cut can remain:
// erasing "ab" from "aabb" leaves "ab". `piece` must not be empty, or the loop would never end.
void EraseAll(std::string& text, const std::string& piece) {
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
    text.erase(at, piece.size());
  }
}

void DestroyChildren(engine::World& world, engine::Transform& parent) {
  for (engine::Transform* child : parent.children()) world.Destroy(child->gameObject());
}

// A list entry: the template's first label reads `caption`, its second (when it has one)
// `detail`; its JoinServerBtn points at `server`.
void AddServerItem(engine::World& world, const engine::Prefab& prefab, engine::Transform& parent,
                   const std::string& caption, const std::string& detail,
                   const ServerAddress& server) {
  engine::GameObject& item = world.Instantiate(prefab, &parent);
  if (auto* join = item.GetComponent<JoinServerBtn>()) {
    join->networkAddress = server.address;
    join->port = server.port;
  }
  std::vector<engine::Text*> labels = item.GetComponentsInChildren<engine::Text>(true);
  if (!labels.empty()) labels[0]->text = caption;
  if (labels.size() > 1) labels[1]->text = detail;
}

}  // namespace

std::string LevelCaption(int index) {
  // Sixteen bytes hold the "#", the longest int with its sign, and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "#%02d", index + 1);
  return text;
}

std::string ArenaCaption(const std::string& sceneName) {
  size_t slash = sceneName.rfind('/');
  std::string caption = slash == std::string::npos ? sceneName : sceneName.substr(slash + 1);
  // Removed wherever it stands, not just at the end: "My.scene2" becomes "My2".
  EraseAll(caption, kSceneFileExtension);
  EraseAll(caption, "Arena - ");
  return caption;
}

bool NicknameConfirmable(const std::string& nickname) {
  // Counts characters, not bytes, so accented letters do not use up the limit faster than plain
  // ones.
  size_t length = engine::Utf8Length(nickname);
  return length >= 1 && length <= kLongestNickname;
}

std::string ServerCaption(const VendleServerResponse& response) {
  // The author's name arrives from another machine and goes into a rich-text label, so its tags
  // must be escaped.
  return engine::EscapeRichText(response.author) + "`s game.";
}

// ---- actions ---------------------------------------------------------------------------

void MainMenu::OpenStartGame() {
  // Without a nickname the dialog opens instead. The request is not resumed afterwards; the player
  // has to press the button again.
  if (!Player::MyNickname(world())) {
    OpenSetNickname();
    return;
  }
  SetActive(selectGamemode, true);
}

void MainMenu::OpenJoinGame() {
  if (!Player::MyNickname(world())) {
    OpenSetNickname();
    return;
  }
  SetActive(joinGame, true);
  SetActive(startGame, false);
  // Refilled on every opening, so addresses remembered since Start appear.
  FillRecentServers();
}

void MainMenu::OpenMyLevels() {
  if (!Player::MyNickname(world())) {
    OpenSetNickname();
    return;
  }
  SetActive(myLevels, true);
}

void MainMenu::OpenSetNickname() {
  if (nicknameField) nicknameField->SetTextWithoutNotify(Player::MyNickname(world()).value_or(""));
  SetActive(setNickname, true);
}

void MainMenu::CloseAndSetNickname() {
  if (nicknameField) Player::SetMyNickname(world(), nicknameField->text());
  SetActive(setNickname, false);
}

void MainMenu::SelectLevels() {
  SetActive(selectGamemode, false);
  SetActive(startGame, true);
}

void MainMenu::SelectArena() {
  SetActive(selectGamemode, false);
  SetActive(arenaGame, true);
}

void MainMenu::Quit() {
  world().RequestQuit();
}

void MainMenu::CloseAll() {
  SetActive(joinGame, false);
  SetActive(startGame, false);
  SetActive(selectGamemode, false);
  SetActive(arenaGame, false);
  SetActive(myLevels, false);
}

void MainMenu::UpdateServerList() {
  // Lowered before the early returns, so a menu without a server list does not try again every
  // frame.
  listChanged_ = false;
  if (!serverContent) return;
  DestroyChildren(world(), *serverContent);
  SetActive(noGamesText, false);
  if (!serverItemPrefab) return;
  for (const auto& [server, response] : discoveredServers) {
    // Seconds to milliseconds, rounded to the nearest: 0.0236 s gives 23.6 + 0.5 = 24.1, shown as
    // "24 ms".
    std::string ping = std::to_string(static_cast<int>(response.roundTrip * 1000 + 0.5)) + " ms";
    AddServerItem(world(), *serverItemPrefab, *serverContent, ServerCaption(response), ping,
                  server);
  }
}

void MainMenu::OnServerFound(const VendleServerResponse& response) {
  ServerAddress server{response.EndPoint.address, UriPort(response.uri)};
  // A full list turns away new hosts only. With 32 listed, a 33rd is dropped, while a listed
  // host's answer still refreshes its entry and its time.
  if (!discoveredServers.contains(server) && discoveredServers.size() >= kListedServers) return;
  discoveredServers[server] = response;
  // Unscaled time keeps running whatever timeScale is; ForgetSilentServers compares against the
  // same clock.
  lastHeard_[server] = world().time().unscaledTime;
  listChanged_ = true;
}

void MainMenu::JoinTypedAddress() {
  ServerAddress server;
  if (!addressField || !ParseServerAddress(addressField->text(), server)) {
    if (failureText) {
      std::string typed = addressField ? engine::EscapeRichText(addressField->text()) : "";
      failureText->text = "\"" + typed +
                          "\" is not an address. Type the host's address, such as 192.168.1.20 or "
                          "192.168.1.20:7777.";
    }
    // This notice does not go through manager->failure, and ShowFailure leaves it alone while the
    // panel is open.
    SetActive(failurePanel, true);
    return;
  }
  if (VendleNetworkManager* manager = VendleNetworkManager::Instance(world())) {
    manager->Join(server.address, server.port);
  }
}

void MainMenu::DismissFailure() {
  SetActive(failurePanel, false);
  // If the failure were kept, ShowFailure would open the panel again in the next Update.
  if (VendleNetworkManager* manager = VendleNetworkManager::Instance(world()))
    manager->failure.clear();
}

// ---- life ----------------------------------------------------------------------------

void MainMenu::Awake() {
  world().time().timeScale = 1;
}

void MainMenu::Start() {
  // Comes first, so the nickname checks of the Open methods pass from the start.
  EnsureNickname();
  world().time().timeScale = 1;
  if (NetworkDiscovery* discovery = VendleNetworkManager::Discovery(world())) {
    discovery->StartDiscovery();
    discovery->AddServerFoundListener(*this, &MainMenu::OnServerFound);
  }
  FillLevels();
  FillArenas();
  FillRecentServers();
}

void MainMenu::EnsureNickname() {
  if (Player::MyNickname(world())) return;
  // Every device draws its own number, whatever the World's seed.
  std::random_device device;
  // Both bounds are inclusive, so the name always has five digits, from "Player #11111" to "Player
  // #99998".
  std::uniform_int_distribution<int> number(11111, 99998);
  Player::SetMyNickname(world(), "Player #" + std::to_string(number(device)));
}

void MainMenu::FillLevels() {
  if (!levelItemPrefab || !levelContent) return;
  const std::vector<LevelInfo>& levels = LevelManager::Levels(world());
  for (size_t i = 0; i < levels.size(); ++i) {
    engine::GameObject& item = world().Instantiate(*levelItemPrefab, levelContent.get());
    auto* entry = item.GetComponent<LevelSelectStartServer>();
    if (!entry) continue;
    if (entry->id) entry->id->text = LevelCaption(static_cast<int>(i));
    if (entry->title) entry->title->text = ArenaCaption(levels[i].name);
    entry->level = levels[i];
    SetActive(entry->best, true);
    // Best times are looked up by catalogue position, so reordering the levels would attach stored
    // times to the wrong ones.
    std::string key = LevelManager::BestTimeKey(static_cast<int>(i));
    engine::Prefs& prefs = world().prefs();
    // The store is outside input: only a plausible run time replaces the template's text.
    if (prefs.HasKey(key) && entry->record && Format::IsShowableRunTime(prefs.GetFloat(key))) {
      entry->record->text = Format::Time(prefs.GetFloat(key));
    }
  }
}

void MainMenu::FillArenas() {
  if (!levelItemPrefab || !arenaContent) return;
  for (const LevelInfo& arena : LevelManager::Arenas(world())) {
    engine::GameObject& item = world().Instantiate(*levelItemPrefab, arenaContent.get());
    auto* entry = item.GetComponent<LevelSelectStartServer>();
    if (!entry) continue;
    // Only the id is written for an arena; the title and record keep the template's text.
    if (entry->id) entry->id->text = ArenaCaption(arena.name);
    entry->level = arena;
    SetActive(entry->best, false);
  }
}

void MainMenu::FillRecentServers() {
  if (!recentContent || !serverItemPrefab) return;
  // Start and OpenJoinGame both come here, so the old entries must go first or each address would
  // be listed twice.
  DestroyChildren(world(), *recentContent);
  for (const ServerAddress& server : RecentServers(world().prefs())) {
    AddServerItem(world(), *serverItemPrefab, *recentContent, ToText(server), "", server);
  }
}

void MainMenu::ForgetSilentServers() {
  NetworkDiscovery* discovery = VendleNetworkManager::Discovery(world());
  if (!discovery) return;
  // With a request interval of 2 s the limit is 6 s; a host last heard exactly 6 s ago still
  // stays.
  double silentFor = kSilentIntervals * static_cast<double>(discovery->requestInterval);
  double now = world().time().unscaledTime;
  for (auto it = lastHeard_.begin(); it != lastHeard_.end();) {
    if (now - it->second <= silentFor) {
      ++it;
      continue;
    }
    // Must precede the next line, which destroys the key that `it` refers to. That erase returns
    // the following entry, so the loop does not advance a dead iterator.
    discoveredServers.erase(it->first);
    it = lastHeard_.erase(it);
    listChanged_ = true;
  }
}

// The failure of the last session, or of a host that could not start from here.
void MainMenu::ShowFailure() {
  auto* manager = dynamic_cast<VendleNetworkManager*>(engine::NetworkManager::singleton(world()));
  // An open notice is not overwritten; a waiting failure appears once the player dismisses it.
  if (!manager || manager->failure.empty() || IsActive(failurePanel)) return;
  if (failureText) failureText->text = manager->failure;
  SetActive(failurePanel, true);
}

// Escape closes the top-most dialog, else the open panels.
void MainMenu::GoBack() {
  if (IsActive(failurePanel)) {
    DismissFailure();
  } else if (IsActive(setNickname) && Player::MyNickname(world())) {
    SetActive(setNickname, false);
  } else if (IsActive(startGame) || IsActive(arenaGame)) {
    // Levels and arenas are both reached from the game-mode panel, so going back returns there
    // instead of closing everything.
    SetActive(startGame, false);
    SetActive(arenaGame, false);
    SetActive(selectGamemode, true);
  } else {
    CloseAll();
  }
}

void MainMenu::Update() {
  if (confirmNickname && nicknameField) {
    confirmNickname->interactable = NicknameConfirmable(nicknameField->text());
  }
  // Runs before the flag is tested, so a host dropped now leaves the visible list in the same
  // frame.
  ForgetSilentServers();
  if (listChanged_) UpdateServerList();
  ShowFailure();
  if (nicknameLabel) {
    nicknameLabel->text =
        "Playing as " + engine::EscapeRichText(Player::MyNickname(world()).value_or(""));
  }
  engine::Input& input = world().Get<engine::Input>();
  if (input.GetKeyDown(engine::Key::kEscape) && !input.keyboardCapturedByUI) GoBack();
}

}  // namespace vendle
