// One fixed step of a server with N players: every player's CmdSync arrives, the server moves
// that player's copy, relays RpcSync to every client and steps all figures (posing, upright
// supports, probes, physics). The floor is the same bodies and joints stepped by Box2D alone.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "bench/bench_session.h"
#include "bench/raw_figure.h"
#include "bench/steady.h"
#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "content/player/figure_shape.h"
#include "content/player/player_template.h"
#include "engine/core/world.h"
#include "engine/net/frame.h"
#include "engine/net/memory_transport.h"
#include "engine/net/messages.h"
#include "engine/net/net_serialize.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/remote_call.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"
#include "game/player/sync_travel.h"

namespace {

using namespace content::figure;

constexpr float kStep = 0.02f;
constexpr float kSpacing = 1.5f;
constexpr float kGroundWidth = 60;

// Centres the row on x 0. With 8 players it runs from -5.25 to 5.25; with 32 it ends at 23.25,
// inside the raw ground's half width of 30.
float FigureX(int64_t i, int64_t count) {
  return (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kSpacing;
}

// A peer of the session: its World and the manager on its memory transport.
struct Peer {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>(bench::QuietSettings());
  engine::MemoryTransport* transport = nullptr;
  engine::NetworkManager* manager = nullptr;

  // Content and level are set up before the session object is built, because the player prefab is
  // loaded from the World's resources inside Build. The transport keeps a pointer to the network,
  // so the network must outlive the peer.
  explicit Peer(engine::MemoryNetwork& network) {
    engine::World::Scope scope(*world);
    content::Install(*world);
    content::EnsureLevelManager(*world);
    vendle::LevelManager::SetLevel(*world, {content::kSandboxArena, false, false});
    world->Build([&] {
      engine::GameObject& session = world->CreateObject("Network Manager");
      transport = &session.AddComponent<engine::MemoryTransport>();
      transport->network = &network;
      manager = &session.AddComponent<engine::NetworkManager>();
      manager->playerPrefab = world->resources().Load(content::kPlayerPrefab);
      manager->onlineScene = content::kSandboxArena;
      manager->networkAddress = "memory";
    });
  }
};

// Swallows what the server sends a client that is no longer ticked.
struct Drain final : engine::TransportClientEvents {
  void OnClientConnected() override {}
  void OnClientFrame(std::span<const uint8_t>) override {}
  void OnClientDisconnected() override {}
};

// One CmdSync of a player as its client would frame it.
std::vector<uint8_t> SyncFrame(vendle::Player& player, engine::Vec2 at) {
  engine::NetworkIdentity& identity = *player.netIdentity();
  uint32_t index = 0;
  while (identity.behaviour(index) != &player) ++index;
  engine::NetworkWriter message;
  message.WriteByte(static_cast<uint8_t>(engine::MessageType::kCommand));
  message.WritePackedUInt32(identity.netId());
  message.WritePackedUInt32(index);
  message.WriteUInt16(engine::RemoteCallId("Player", "CmdSync"));
  message.WriteVector3({at.x, at.y, 0});
  message.WriteFloatArray(std::optional<std::vector<float>>(std::vector<float>(11, 10.0f)));
  // The input of 0.2 doubles as a marker: EngineStep looks for it on the server's players at the
  // end.
  engine::NetSerializer<vendle::PlayerInput>::Write(
      message, {.mouse = {0.6f, 0.8f, 0}, .input = 0.2f, .leftArm = true, .rightArm = true});
  // With no practical size limit the single message comes out as one frame.
  engine::FrameBatcher batch(SIZE_MAX);
  batch.Add(message.data());
  return batch.Take().front();
}

// Real clients take part until all players have joined. From then on their Worlds stand still and
// just their transports are used, to send ready-made frames and empty what comes back, so client
// simulation stays out of the timing.
void EngineStep(benchmark::State& state) {
  const int64_t count = state.range(0);
  engine::MemoryNetwork network;
  Peer server(network);
  {
    engine::World::Scope scope(*server.world);
    server.manager->StartServer();
  }
  std::vector<std::unique_ptr<Peer>> clients;
  for (int64_t i = 0; i < count; ++i) {
    clients.push_back(std::make_unique<Peer>(network));
    engine::World::Scope scope(*clients.back()->world);
    clients.back()->manager->StartClient();
  }
  auto serverPlayers = [&] { return server.world->FindObjectsOfType<vendle::Player>(); };
  // Allows up to 600 frames, 12 s of simulated time, for all players to join and get their bodies.
  for (int frame = 0; frame < 600; ++frame) {
    server.world->Tick(kStep);
    for (auto& client : clients) client->world->Tick(kStep);
    auto players = serverPlayers();
    bool ready = static_cast<int64_t>(players.size()) == count;
    for (vendle::Player* player : players) ready = ready && player->HasBody();
    if (ready) break;
  }
  std::vector<vendle::Player*> players = serverPlayers();
  if (static_cast<int64_t>(players.size()) != count) {
    state.SkipWithError("the players did not all join");
    return;
  }
  std::vector<std::vector<uint8_t>> frames(clients.size());
  Drain drain;
  // Sending comes before the tick so the server finds the syncs waiting. Polling afterwards
  // empties the clients' queues, which would otherwise grow with each step.
  auto step = [&] {
    for (size_t i = 0; i < clients.size(); ++i) clients[i]->transport->ClientSend(frames[i]);
    server.world->Tick(kStep);
    for (auto& client : clients) client->transport->ClientPoll(drain);
  };
  // Spread the figures over the arena by their syncs, no faster than a figure runs (the server
  // refuses a figure that travels farther in a step), and let them settle.
  constexpr float kWalkPerStep = vendle::kFastestFigureSpeed * kStep / 2;
  std::vector<engine::Vec2> at;
  // Starts from where the server has the figures, so the first sync is no jump.
  for (vendle::Player* player : players) at.push_back(player->rag->mainBody->position());
  // step() is the loop's last expression, so it sends the frames just built, including those of
  // the final pass. The frames then stay as they are, and later steps repeat the same positions.
  for (bool arrived = false; !arrived; step()) {
    arrived = true;
    for (int64_t i = 0; i < count; ++i) {
      engine::Vec2 toPlace = engine::Vec2{FigureX(i, count), kTorsoCenterY} - at[i];
      float distance = toPlace.Length();
      // Shortens the way to kWalkPerStep while keeping its direction. A figure already in place
      // has distance 0 and takes the other branch, so there is no division by zero.
      at[i] += distance > kWalkPerStep ? toPlace * (kWalkPerStep / distance) : toPlace;
      arrived = arrived && distance <= kWalkPerStep;
      frames[i] = SyncFrame(*players[i], at[i]);
    }
  }
  // One simulated second for the figures to settle after the walk.
  for (int i = 0; i < 50; ++i) step();
  for (auto _ : state) step();
  for (vendle::Player* player : players) {
    // Comparing floats exactly works because the same constant was sent. Without this check, a run
    // whose syncs were dropped would pass as a fast one.
    if (player->inputs.input == 0.2f) continue;
    state.SkipWithError("the syncs did not arrive");
    return;
  }
  state.SetItemsProcessed(state.iterations() * count);
  // Worked out, not counted: 8 players syncing to 8 clients make 64.
  state.counters["relayed_per_step"] = static_cast<double>(count * count);
}

void RawStep(benchmark::State& state) {
  const int64_t count = state.range(0);
  b2World world(b2Vec2(0, -9.81f));
  b2BodyDef groundDef;
  // A half height of 1 centred on -1 puts the ground's top at y 0.
  groundDef.position.Set(0, -1);
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape box;
  box.SetAsBox(kGroundWidth / 2, 1);
  ground->CreateFixture(&box, 0)->SetFriction(0.8f);
  for (int64_t i = 0; i < count; ++i) bench::AddRawFigure(world, FigureX(i, count));
  // The same 50 settling steps as on the engine side, kept out of the timing.
  for (int i = 0; i < 50; ++i) world.Step(kStep, 8, 3);
  for (auto _ : state) world.Step(kStep, 8, 3);
  state.SetItemsProcessed(state.iterations() * count);
}

const bool kRegistered = [] {
  bench::RegisterSides("BM_SessionStep", {{"Engine", EngineStep}, {"RawBox2D", RawStep}},
                       {{2, 1200}, {8, 300}, {32, 80}});
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
