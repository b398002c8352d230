/*
 * Plays the part of a player at the menus for runs steered by the command line: it hosts or joins
 * a session, presses the lobby's start and quits once enough players are in a level. BeforeFrame
 * is called once a frame before the World ticks, and each call takes whichever step the current
 * scene and the director's flags allow, so waiting never blocks the loop. Failures go through
 * Fail, which sets the exit code and asks the World to quit. DumpState stands apart from this and
 * writes what the peer currently sees as JSON, for a signal or at the end of a run.
 */
#include "app/lib/session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <chrono>
#include <nlohmann/json.hpp>

#include "content/levels/level_catalogue.h"
#include "content/scenes/scenes.h"
#include "engine/core/data_folder.h"
#include "engine/core/fixed_step_times.h"
#include "engine/core/world.h"
#include "engine/net/network_server.h"
#include "engine/net/tcp_transport.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/text.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_controller.h"
#include "game/player/sync_stamp.h"
#include "game/session/level_names.h"
#include "game/session/level_selector.h"
#include "game/session/lobby.h"
#include "game/session/main_menu.h"
#include "game/session/network_discovery.h"
#include "game/session/pause_menu.h"
#include "game/session/vendle_network_manager.h"
#include "game/interaction/loose_prop.h"

namespace app {

namespace {

// A host that is not listening yet (or a slow start) gets this long to take the client.
constexpr double kJoinPatienceSeconds = 30;
// With 30 seconds of patience this allows about 60 tries at most.
constexpr double kJoinRetrySeconds = 0.5;
// A dedicated host gives its players this long to join before it starts.
constexpr float kDedicatedStartSeconds = 10;

// Null when there is no manager or it is of another type. BeforeFrame tests this before anything
// else, which is why the steps it calls use the result untested.
vendle::VendleNetworkManager* RunningManager(engine::World& world) {
  return dynamic_cast<vendle::VendleNetworkManager*>(engine::NetworkManager::singleton(world));
}

// A pending load counts as not being in the scene, so no step acts on objects that are about to be
// replaced.
bool SceneIs(engine::World& world, const char* name) {
  return world.scenes().activeScene().name == name && !world.scenes().loadPending();
}

// Counts the limb slots that still hold something; a player without a body or controller has 0.
int AttachedLimbs(const vendle::Player& player) {
  if (!player.HasBody() || !player.controller) return 0;
  const auto& limbs = player.controller->limbs;
  return static_cast<int>(std::count_if(limbs.begin(), limbs.end(),
                                        [](const auto& limb) { return static_cast<bool>(limb); }));
}

// A player without a body still gets an entry, with the default position. JSON has no infinity or
// NaN, and the library would write null for them, so such a health becomes 0 and the field stays a
// number.
nlohmann::ordered_json PlayerState(const vendle::Player& player) {
  engine::Vec2 at;
  if (player.HasBody() && player.rag->mainBody) at = player.rag->mainBody->position();
  float health = player.Health();
  return {{"nickname", player.nickname->value_or("")},
          {"team", static_cast<int>(player.team)},
          {"isLocal", player.isLocalPlayer()},
          {"hasBody", player.HasBody()},
          {"position", {at.x, at.y}},
          {"health", std::isfinite(health) ? health : 0.0f},
          {"limbs", AttachedLimbs(player)}};
}

// The level's loose bodies where this peer has them, by name.
nlohmann::ordered_json PropList(engine::World& world) {
  std::vector<vendle::LooseProp*> props = world.FindObjectsOfType<vendle::LooseProp>();
  // Sorting makes the order independent of how the World finds the props; those that share a name
  // may still come out in either order.
  std::sort(props.begin(), props.end(), [](const vendle::LooseProp* a, const vendle::LooseProp* b) {
    return a->gameObject().name < b->gameObject().name;
  });
  // Made an array explicitly, so that a level without props gives [] and not null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const vendle::LooseProp* prop : props) {
    engine::Vec3 at = prop->transform().position();
    list.push_back({{"name", prop->gameObject().name}, {"position", {at.x, at.y}}});
  }
  return list;
}

nlohmann::ordered_json ServerList(const vendle::MainMenu& menu) {
  nlohmann::ordered_json servers = nlohmann::ordered_json::array();
  for (const auto& [id, response] : menu.discoveredServers) {
    // The round trip is held in seconds: 0.0124 becomes a ping of 12.
    servers.push_back({{"author", response.author},
                       {"address", response.EndPoint.address},
                       {"port", vendle::UriPort(response.uri)},
                       {"ping_ms", std::lround(response.roundTrip * 1000)}});
  }
  return servers;
}

// Milliseconds: count, median, 99th percentile, maximum, and the non-empty bins.
nlohmann::ordered_json Durations(const engine::DurationHistogram& histogram) {
  nlohmann::ordered_json bins = nlohmann::ordered_json::array();
  // Each bin becomes a pair of edge and count: an edge of 0.005 s holding 3 entries is written as
  // [5, 3].
  for (const auto& [edge, count] : histogram.Bins()) bins.push_back({edge * 1000, count});
  return {{"count", histogram.count()},
          {"median", histogram.Quantile(0.5) * 1000},
          {"p99", histogram.Quantile(0.99) * 1000},
          {"max", histogram.max() * 1000},
          {"bins", std::move(bins)}};
}

// What the soak tool reads: this process's clock, its fixed steps' times, the delays of the
// other players' syncs and the bytes its sockets moved.
nlohmann::ordered_json Measures(engine::World& world) {
  auto* tcp = world.FindObjectOfType<engine::TcpTransport>(true);
  // The steady clock's starting point is unspecified, so a single steadyMs says nothing; the
  // difference between two dumps of one process gives the time between them. Without a TCP
  // transport both byte counts are 0.
  return {{"steadyMs", std::chrono::duration<double, std::milli>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count()},
          {"fixedStepMs", Durations(world.Get<engine::FixedStepTimes>().durations)},
          {"syncDelayMs", Durations(world.Get<vendle::SyncStamps>().delays)},
          {"bytesSent", tcp ? tcp->bytesSent() : 0},
          {"bytesReceived", tcp ? tcp->bytesReceived() : 0}};
}

}  // namespace

// The director keeps its own copy of the options because it changes them: here the start delay,
// and later the join address once joining is given up.
SessionDirector::SessionDirector(Options options, bool dedicated)
    : options_(std::move(options)), dedicated_(dedicated) {
  // Only a missing value is replaced: -1 becomes 10, while a given 0 or 3 stays.
  if (dedicated_ && options_.startAfterSeconds < 0)
    options_.startAfterSeconds = kDedicatedStartSeconds;
}

// Safe to call from the first frame on, since it does nothing until a manager exists. Configure
// comes before the hosting step because the ports must be set before anything listens on them.
void SessionDirector::BeforeFrame(engine::World& world) {
  engine::World::Scope scope(world);
  if (!RunningManager(world)) return;
  if (!configured_) Configure(world);
  bool hosting = options_.host || dedicated_;
  // At most one of the three steps applies: the command line refuses --host with --join, --join
  // gives either an address or the LAN search, and a dedicated run has neither.
  if (!started_ && SceneIs(world, content::kMenuScene)) {
    if (hosting) Host(world);
    if (!options_.joinAddress.empty()) JoinAddress(world);
    if (options_.joinLan) JoinFirstFound(world);
  }
  // Also reached in the very frame that made the first try; the retry time set by that try then
  // holds the second call back.
  if (started_ && !options_.joinAddress.empty()) JoinAddress(world);
  if (startAt_ >= 0 && SceneIs(world, content::kLobbyScene)) PressStart(world);
  if (options_.quitWhenBodies > 0) QuitWhenEnoughBodies(world);
}

// Runs once, before the first host or join. The TCP port is set only for a host, since a client
// passes the port it wants to Join. A negative discovery port leaves the component's own setting
// alone.
void SessionDirector::Configure(engine::World& world) {
  configured_ = true;
  vendle::VendleNetworkManager* manager = RunningManager(world);
  if (auto* tcp = manager->GetComponent<engine::TcpTransport>();
      tcp && (options_.host || dedicated_)) {
    tcp->port = static_cast<uint16_t>(options_.port);
  }
  if (manager->discovery && options_.discoveryPort >= 0) {
    manager->discovery->port = static_cast<uint16_t>(options_.discoveryPort);
  }
  (void)world;
}

// The frame in progress still finishes; the run loop then sees the quit request, and Run lets this
// exit code replace the loop's own.
void SessionDirector::Fail(engine::World& world, const std::string& message) {
  std::fprintf(stderr, "vendle: %s\n", message.c_str());
  exitCode_ = 1;
  world.RequestQuit();
}

// A catalogue level or arena, or a saved level's file; false (with the failure) when neither
// can be hosted.
bool SessionDirector::HostChosenLevel(engine::World& world) {
  vendle::VendleNetworkManager* manager = RunningManager(world);
  // Set ahead of both branches, so a saved level and a catalogue level are hosted the same way on
  // a dedicated run.
  manager->serverOnly = dedicated_;
  if (!options_.levelFile.empty()) {
    std::string error;
    if (vendle::LevelSelector::HostLevelFile(world, options_.levelFile, error)) return true;
    Fail(world, error);
    return false;
  }
  std::optional<vendle::LevelInfo> level = vendle::FindCatalogueEntry(world, options_.level);
  if (!level) {
    Fail(world, "no level or arena named '" + options_.level + "'; the names are:\n" +
                    vendle::CatalogueNames(world));
    return false;
  }
  if (manager->HostLevel(*level)) return true;
  Fail(world, manager->failure);
  return false;
}

void SessionDirector::Host(engine::World& world) {
  // Set before the attempt, so that a level that cannot be hosted fails once and is not tried
  // again on the next frame.
  started_ = true;
  if (!HostChosenLevel(world)) return;
  vendle::VendleNetworkManager* manager = RunningManager(world);
  const vendle::LevelManager* levels = vendle::LevelManager::Instance(world);
  // A saved level goes by its custom name; otherwise the name of the manager's current level is
  // shown.
  const std::string hosted = levels && !levels->customLevelName.empty()
                                 ? levels->customLevelName
                                 : vendle::LevelManager::Level(world).name;
  // The bound port is printed because the requested one may be 0, which lets the system choose.
  auto* tcp = manager->GetComponent<engine::TcpTransport>();
  int port = tcp ? tcp->boundPort() : options_.port;
  if (dedicated_) {
    std::printf(
        "No display: running as a dedicated host of %s on port %d; its lobby starts after %g s.\n",
        hosted.c_str(), port, options_.startAfterSeconds);
  } else {
    std::printf("Hosting %s on port %d.\n", hosted.c_str(), port);
  }
  if (manager->discovery) std::printf("Discovery on port %d.\n", manager->discovery->boundPort());
  // Output to a pipe or file is buffered in blocks, so without the flush a script waiting for
  // these lines would not see them while the game runs.
  std::fflush(stdout);
  // A moment on the unscaled clock, not a countdown: hosting at 2 s with a delay of 10 gives 12.
  // BeforeFrame compares against it once the lobby is open.
  if (options_.startAfterSeconds >= 0)
    startAt_ = world.time().unscaledTime + options_.startAfterSeconds;
}

// Joins, and joins again while the host does not take the client, until the deadline.
void SessionDirector::JoinAddress(engine::World& world) {
  vendle::VendleNetworkManager* manager = RunningManager(world);
  double now = world.time().unscaledTime;
  // The first call only sets the deadline and falls through to the join: starting at 1 s gives a
  // deadline of 31 s. Later calls return while a try is running, while no failure is recorded, or
  // while the menu is not the active scene, so a client that got in is left alone.
  if (!started_) {
    started_ = true;
    joinDeadline_ = now + kJoinPatienceSeconds;
    std::printf("Joining %s:%d.\n", options_.joinAddress.c_str(), options_.joinPort);
    std::fflush(stdout);
  } else if (manager->joining() || manager->failure.empty() ||
             !SceneIs(world, content::kMenuScene)) {
    return;
  } else if (now >= joinDeadline_) {
    // Clearing the address stops BeforeFrame from coming back here, so the failure is reported
    // once.
    options_.joinAddress.clear();
    Fail(world, manager->failure);
    return;
  } else if (now < nextJoinTry_) {
    return;
  }
  // Tries start at least half a second apart, however fast each one fails.
  nextJoinTry_ = now + kJoinRetrySeconds;
  manager->Join(options_.joinAddress, options_.joinPort);
}

// Called each frame until the search lists a host, with no deadline of its own. There is a single
// try: started_ ends the polling, and the retry in BeforeFrame needs a join address, which this
// way of joining does not have.
void SessionDirector::JoinFirstFound(engine::World& world) {
  auto* menu = world.FindObjectOfType<vendle::MainMenu>();
  if (!menu || menu->discoveredServers.empty()) return;
  started_ = true;
  const vendle::VendleServerResponse& first = menu->discoveredServers.begin()->second;
  int port = vendle::UriPort(first.uri);
  std::printf("Found %s at %s:%d; joining.\n", vendle::ServerCaption(first).c_str(),
              first.EndPoint.address.c_str(), port);
  std::fflush(stdout);
  RunningManager(world)->Join(first.EndPoint.address, port);
}

// The start stays due until the lobby's start object exists, so a lobby that appears late is still
// started.
void SessionDirector::PressStart(engine::World& world) {
  if (world.time().unscaledTime < startAt_) return;
  auto* start = world.FindObjectOfType<vendle::LobbyStart>();
  if (!start) return;
  // Cleared before the press, so the button is pressed once even if the lobby stays open for more
  // frames.
  startAt_ = -1;
  start->StartBtn();
}

void SessionDirector::QuitWhenEnoughBodies(engine::World& world) {
  // Bodies count only in a level: the menu, the lobby and a scene about to change are passed over.
  const std::string& scene = world.scenes().activeScene().name;
  if (world.scenes().loadPending() || scene == content::kLobbyScene || scene == content::kMenuScene)
    return;
  auto players = world.FindObjectsOfType<vendle::Player>();
  // A player counts once both its body and its name have arrived, so a state dump taken at
  // the quit shows whole players.
  long ready = std::count_if(players.begin(), players.end(), [](vendle::Player* p) {
    return p->HasBody() && p->nickname->has_value();
  });
  // At least, not exactly: two players may become ready between two checks, taking the count from
  // 1 to 3 when 2 were asked for.
  if (ready >= options_.quitWhenBodies) world.RequestQuit();
}

// Called between frames for the signal and once more after the loop. The keys customLevel, lobby
// and servers appear only when there is something behind them, so a reader must allow for their
// absence; the others are always written.
bool DumpState(engine::World& world, const std::string& file, std::string& error) {
  engine::World::Scope scope(world);
  std::vector<vendle::Player*> players = world.FindObjectsOfType<vendle::Player>(true);
  // Ordering by network id keeps the list independent of the order in which the World finds the
  // players.
  std::sort(players.begin(), players.end(), [](const vendle::Player* a, const vendle::Player* b) {
    return a->netId() < b->netId();
  });
  nlohmann::ordered_json state;
  state["scene"] = world.scenes().activeScene().name;
  // TryGet leaves room for a World without a server, which is reported as isServer false.
  engine::NetworkServer* server = world.TryGet<engine::NetworkServer>();
  state["isServer"] = server && server->active();
  const vendle::LevelManager* levels = vendle::LevelManager::Instance(world);
  if (levels && !levels->customLevelName.empty()) state["customLevel"] = levels->customLevelName;
  auto* pause = world.FindObjectOfType<vendle::PauseMenu>(true);
  state["paused"] = pause && (pause->gamePaused || pause->myGamePaused);
  state["players"] = nlohmann::ordered_json::array();
  for (const vendle::Player* player : players) state["players"].push_back(PlayerState(*player));
  state["props"] = PropList(world);
  if (auto* lobby = world.FindObjectOfType<vendle::Lobby>(true)) {
    state["lobby"] = {{"level", lobby->levelInfo->name},
                      {"status", lobby->status ? lobby->status->text : ""}};
  }
  if (auto* menu = world.FindObjectOfType<vendle::MainMenu>(true))
    state["servers"] = ServerList(*menu);

  state["measures"] = Measures(world);

  // Names come from other peers: text that is not UTF-8 is written with replacement marks.
  // A reader never sees half a dump: it is written whole and renamed over the last one.
  std::string cause;
  // The replace handler matters because the library's default one throws on text that is not
  // UTF-8, which would let one odd nickname end the dump.
  if (!engine::WriteWholeFileAtomically(
          file, state.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n",
          cause)) {
    // The message names the file as well as the cause, since both callers print it as it stands.
    error = "cannot write " + file + ": " + cause;
    return false;
  }
  return true;
}

}  // namespace app
