#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/session/network_discovery.h"
#include "game/session/server_address.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
class Transform;
struct Prefab;
}  // namespace engine

namespace vendle {

/// The ending of scene files, dropped from arena captions.
inline constexpr const char* kSceneFileExtension = ".scene";

/// "#01" for the level at catalogue position 0, "#12" for 11, "#100" for 99.
std::string LevelCaption(int index);
/// The arena's display name: the last path piece of its scene name without the scene-file
/// extension and without "Arena - " ("Scenes/Arena - Docks.scene" gives "Docks").
std::string ArenaCaption(const std::string& sceneName);
/// A nickname can be confirmed with 1 to kLongestNickname characters.
bool NicknameConfirmable(const std::string& nickname);
/// The server list's text for one answer: "<author>`s game.".
std::string ServerCaption(const VendleServerResponse& response);

/// The title screen: makes sure a nickname exists, fills the level, arena and server lists,
/// searches the LAN, and shows what went wrong with the last session.
class MainMenu final : public engine::Component {
 public:
  const engine::Prefab* levelItemPrefab = nullptr;
  engine::Ref<engine::Transform> levelContent;
  engine::Ref<engine::Transform> arenaContent;
  const engine::Prefab* serverItemPrefab = nullptr;
  engine::Ref<engine::Transform> serverContent;
  engine::Ref<engine::GameObject> startGame;
  engine::Ref<engine::GameObject> selectGamemode;
  engine::Ref<engine::GameObject> arenaGame;
  engine::Ref<engine::GameObject> joinGame;
  engine::Ref<engine::GameObject> setNickname;
  /// "My levels": the saved levels (a LevelSelector's list), to play or edit.
  engine::Ref<engine::GameObject> myLevels;
  engine::Ref<engine::GameObject> noGamesText;
  engine::Ref<engine::InputField> nicknameField;
  engine::Ref<engine::Button> confirmNickname;
  /// Answers by where they connect (the sender's address and the advertised port), at most
  /// kListedServers; every host heard stays until it falls silent. The id a sender chooses is
  /// no key: a forger could make any number of them.
  std::map<ServerAddress, VendleServerResponse> discoveredServers;

  /// Join by address: the typed "host:port" and the remembered addresses' buttons (each a
  /// serverItemPrefab).
  engine::Ref<engine::InputField> addressField;
  engine::Ref<engine::Transform> recentContent;
  /// "Playing as <nickname>" on the title screen.
  engine::Ref<engine::Text> nicknameLabel;
  /// The notice of the last session failure and its text.
  engine::Ref<engine::GameObject> failurePanel;
  engine::Ref<engine::Text> failureText;

  /// A host that has not answered for this many request intervals leaves the list.
  static constexpr int kSilentIntervals = 3;
  /// Hosts listed at once; answers from further hosts wait until one falls silent.
  static constexpr size_t kListedServers = 32;

  void OpenStartGame();
  void OpenJoinGame();
  void OpenSetNickname();
  void OpenMyLevels();
  void CloseAndSetNickname();
  void SelectLevels();
  void SelectArena();
  void CloseAll();
  void UpdateServerList();
  /// Keeps the answer; the list is rebuilt in the next Update, once however many arrived.
  void OnServerFound(const VendleServerResponse& response);
  /// Joins the address typed in addressField (port 7777 when left out).
  void JoinTypedAddress();
  /// Hides the failure notice and forgets the failure.
  void DismissFailure();
  /// Ends the game.
  void Quit();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void EnsureNickname();
  void FillLevels();
  void FillArenas();
  void FillRecentServers();
  void ForgetSilentServers();
  void ShowFailure();
  void GoBack();

  std::map<ServerAddress, double> lastHeard_;
  bool listChanged_ = false;
};

}  // namespace vendle
