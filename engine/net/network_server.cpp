/*
 * Runs the authoritative side of a session: it accepts connections, gives objects network ids,
 * mirrors them to remote clients and executes the commands clients send back. A remote client
 * passes through fixed stages: a hello with a matching version, the scene change message, a ready
 * report, the scene document if there is one, then a spawn for each live object. From then on it
 * also receives state deltas and destroy messages. Each tick OnNetworkReceive takes input in and
 * OnNetworkSend pushes the queued batches out, so most messages wait in a connection's batch in
 * between. The host's own client takes the same handlers but exchanges messages through two
 * in-memory queues instead of the transport.
 */
#include "engine/net/network_server.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/net/messages.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/remote_call.h"

namespace engine {

namespace {
// Key of the host client's entry in connections_. A transport must not hand out this id, or
// OnServerConnected would replace the local connection. The value -1 is likewise taken: it stands
// for "owned by the server".
constexpr int kLocalConnectionId = 0;

// The type goes in first because the receiving end picks its handler by the first byte, as
// HandleMessage does here.
NetworkWriter Message(MessageType type) {
  NetworkWriter writer;
  writer.WriteByte(static_cast<uint8_t>(type));
  return writer;
}
}  // namespace

// Numbers the identities in the order of the hierarchy walk, so the same scene walked in the same
// state gives the same ids. Roots holding two identities and then one yield 1, 2 and 3. Counting
// starts at 1 because a scene id of 0 marks an object that did not come with the scene, which
// Spawn and WriteSpawn test for.
std::map<uint64_t, NetworkIdentity*> AssignSceneIds(World& world) {
  std::map<uint64_t, NetworkIdentity*> found;
  uint64_t next = 1;
  for (GameObject* root : world.roots()) {
    if (root->destroyRequested()) continue;
    for (NetworkIdentity* identity : root->GetComponentsInChildren<NetworkIdentity>(true)) {
      // Objects already spawned and template copies are passed over without using up a number, so
      // they leave no gap in the sequence.
      if (identity->netId() != 0 || !identity->assetId().empty()) continue;
      found[next] = identity;
      identity->sceneId_ = next++;
    }
  }
  return found;
}

bool RequireServer(World& world, const std::string& signature) {
  NetworkServer* server = world.TryGet<NetworkServer>();
  if (server && server->active()) return true;
  world.log().Warning("[Server] function '" + signature + "' called when server was not active");
  return false;
}

NetworkServer::~NetworkServer() {
  ForgetSpawned();
}

// Resets the identities before dropping the references, so that surviving objects have no network
// state left and can be spawned again by a later Listen.
void NetworkServer::ForgetSpawned() {
  for (auto& [netId, identity] : spawned_) {
    if (identity) identity->ResetNetworkState();
  }
  spawned_.clear();
  for (Ref<NetworkIdentity>& identity : changed_) {
    // The flag says that the identity sits in changed_, so it has to go together with the entry.
    if (identity) identity->queuedForSend_ = false;
  }
  changed_.clear();
}

bool NetworkServer::Listen(Transport& transport) {
  // A repeated call succeeds without switching: the server stays on the transport it already has.
  if (active_) return true;
  if (!transport.ServerStart()) return false;
  transport_ = &transport;
  // Must be set before SpawnSceneObjects, because Spawn refuses to work through RequireServer
  // while the server is inactive.
  active_ = true;
  nextNetId_ = 1;
  SpawnSceneObjects();
  return true;
}

void NetworkServer::Stop(const std::string& reason) {
  if (!active_) return;
  for (auto& [id, connection] : connections_) {
    if (!connection->isLocal()) Disconnect(*connection, reason);
  }
  // The last send has to come while active_ is still true and the transport is still running; it
  // flushes the transport after the farewells that Disconnect handed over.
  OnNetworkSend();
  if (transport_) transport_->ServerStop();
  transport_ = nullptr;
  // Cleared directly rather than through RemoveConnection, so no player is destroyed and
  // onClientDisconnected is not called for these entries.
  connections_.clear();
  sceneDocument_.clear();
  fromLocal_.clear();
  toLocal_.clear();
  ForgetSpawned();
  networkSceneName_.clear();
  active_ = false;
}

// The local connection needs no handshake, so it starts out authenticated. SendTo queues its
// messages in toLocal_ and never in a batch, so no frame size limit applies.
NetworkConnection& NetworkServer::AddLocalConnection() {
  auto connection = std::make_unique<NetworkConnection>(kLocalConnectionId, true, SIZE_MAX);
  connection->authenticated_ = true;
  NetworkConnection& added = *connection;
  connections_[kLocalConnectionId] = std::move(connection);
  // Objects spawned before the host client arrived learn here that a client runs on this peer;
  // later ones get the flag in Spawn.
  for (auto& [netId, identity] : spawned_) {
    if (identity) identity->isClient_ = true;
  }
  // With a scene load still pending, readiness waits for OnNetworkReceive, which spawns the new
  // scene's objects first.
  if (!world_.scenes().loadPending()) SetClientReady(added);
  return added;
}

NetworkConnection* NetworkServer::localConnection() const {
  return FindConnection(kLocalConnectionId);
}

NetworkConnection* NetworkServer::FindConnection(int connectionId) const {
  auto it = connections_.find(connectionId);
  return it == connections_.end() ? nullptr : it->second.get();
}

NetworkIdentity* NetworkServer::FindIdentity(uint32_t netId) const {
  auto it = spawned_.find(netId);
  return it == spawned_.end() ? nullptr : it->second.get();
}

// ---- spawning ----------------------------------------------------------------------------

void NetworkServer::Spawn(GameObject& object, NetworkConnection* owner) {
  if (!RequireServer(world_, "System.Void NetworkServer::Spawn(GameObject)")) return;
  NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
  if (!identity) {
    world_.log().Error("Spawn: '" + object.name + "' has no NetworkIdentity");
    return;
  }
  // A non-zero id means the object is already spawned, so a second call changes nothing and sends
  // nothing.
  if (identity->netId_ != 0) return;
  // A client can create an object in just two ways: find it in its scene by scene id, or build it
  // from a template path. An object with neither is turned away.
  if (identity->sceneId_ == 0) {
    const Prefab* prefab = object.prefab();
    if (!prefab) {
      world_.log().Error("Spawn: '" + object.name +
                         "' is neither a scene object nor a template copy");
      return;
    }
    if (!prefab->networked) {
      world_.log().Error("Spawn: template '" + prefab->path +
                         "' builds a NetworkIdentity but is not registered as networked");
    }
    identity->assetId_ = prefab->path;
  }
  NetworkConnection* local = localConnection();
  identity->netId_ = nextNetId_++;
  identity->isServer_ = true;
  identity->isClient_ = local != nullptr;
  identity->ownerConnectionId_ = owner ? owner->connectionId() : -1;
  identity->isOwned_ = owner && owner->isLocal();
  // Reads the connection's player_, which is why AddPlayerForConnection sets it before calling
  // Spawn.
  identity->isLocalPlayer_ = identity->isOwned_ && owner->player_ == identity;
  identity->CollectBehaviours();
  // Clients get the full state with the spawn message, so changes made before this point need no
  // delta.
  identity->ClearDirtyBits();
  spawned_[identity->netId_] = identity;

  // The start callbacks run game code that may destroy the object. The reference turns null in
  // that case, and it is checked before each further use of the identity.
  Ref<NetworkIdentity> alive(identity);
  identity->ForEachBehaviour([](NetworkBehaviour& behaviour) { behaviour.OnStartServer(); });
  if (alive && identity->isClient_) {
    identity->ForEachBehaviour([](NetworkBehaviour& behaviour) { behaviour.OnStartClient(); });
  }
  if (alive && identity->isLocalPlayer_) {
    identity->ForEachBehaviour([](NetworkBehaviour& behaviour) { behaviour.OnStartLocalPlayer(); });
  }
  if (!alive) return;
  // Sent after the callbacks, so the full state already holds what they set. Clients that are not
  // ready are skipped; CompleteReady sends them this object later.
  for (auto& [id, connection] : connections_) {
    if (connection->isLocal() || !connection->isReady()) continue;
    NetworkWriter message;
    WriteSpawn(message, *identity, *connection);
    SendTo(*connection, message);
  }
}

void NetworkServer::AddPlayerForConnection(NetworkConnection& connection, GameObject& player) {
  NetworkIdentity* identity = player.GetComponent<NetworkIdentity>();
  if (!identity) {
    world_.log().Error("Player template '" + player.name + "' has no NetworkIdentity");
    return;
  }
  // Has to precede Spawn, since both isLocalPlayer_ and the local player flag in WriteSpawn are
  // derived from it.
  connection.player_ = identity;
  Spawn(player, &connection);
}

// The flags depend on the receiver, so the message is built anew for each connection. The fields
// have no tags: their order and the conditions for the optional ones are the format, and the
// reader must follow both exactly.
void NetworkServer::WriteSpawn(NetworkWriter& writer, const NetworkIdentity& identity,
                               const NetworkConnection& to) const {
  writer.WriteByte(static_cast<uint8_t>(MessageType::kSpawn));
  writer.WritePackedUInt32(identity.netId_);
  uint8_t flags = 0;
  if (identity.ownerConnectionId_ == to.connectionId()) flags |= kSpawnOwned;
  if (to.player_ == &identity) flags |= kSpawnLocalPlayer;
  const bool placed = identity.sceneId_ == 0 && identity.placement;
  if (placed) flags |= kSpawnPlaced;
  writer.WriteByte(flags);
  writer.WritePackedUInt64(identity.sceneId_);
  // The path is present only when the scene id just written is 0; the reader decides by that id
  // whether to expect it.
  if (identity.sceneId_ == 0) writer.WriteString(identity.assetId_);
  const Transform& transform = identity.transform();
  writer.WriteVector3(transform.position());
  writer.WriteFloat(transform.rotation());
  if (placed) WritePlacement(writer, *identity.placement);
  identity.SerializeFull(writer);
}

// Inactive objects still take part in the numbering and keep their scene id, which lets them be
// passed to Spawn once they are activated.
void NetworkServer::SpawnSceneObjects() {
  for (auto& [sceneId, identity] : AssignSceneIds(world_)) {
    if (identity->gameObject().activeInHierarchy()) Spawn(identity->gameObject());
  }
}

// Only requests the removal from the world. Clients are told when the identity component is really
// destroyed, through OnComponentDestroyed, so objects destroyed directly in the world reach them
// the same way.
void NetworkServer::Destroy(GameObject& object) {
  if (!RequireServer(world_, "System.Void NetworkServer::Destroy(GameObject)")) return;
  world_.Destroy(object);
}

void NetworkServer::SetAuthority(NetworkIdentity& identity, NetworkConnection* owner) {
  if (!RequireServer(world_, "System.Void NetworkServer::SetAuthority(NetworkIdentity)")) return;
  // Rejects an identity that is not currently spawned here, including one whose id is still 0,
  // since ids start at 1.
  if (FindIdentity(identity.netId_) != &identity) return;
  const int previous = identity.ownerConnectionId_;
  const int next = owner ? owner->connectionId() : -1;
  if (previous == next) return;
  // Ownership changes here before the messages are queued, so HandleCommand judges by the new
  // owner at once. Taking an object back from connection 3 gives previous 3 and next -1:
  // connection 3 hears "false", and the second SendAuthority finds no connection and sends
  // nothing.
  identity.SetOwner(next, owner && owner->isLocal());
  SendAuthority(identity, previous, false);
  SendAuthority(identity, next, true);
}

void NetworkServer::SendAuthority(NetworkIdentity& identity, int connectionId, bool owned) {
  NetworkConnection* connection = FindConnection(connectionId);
  // A client that is not ready needs no message, because the spawn it gets later carries the
  // current ownership in its flags.
  if (!connection || connection->isLocal() || !connection->isReady()) return;
  NetworkWriter message = Message(MessageType::kAuthority);
  message.WritePackedUInt32(identity.netId_);
  message.WriteBool(owned);
  SendTo(*connection, message);
}

void NetworkServer::OnComponentAdded(Component& component) {
  if (active_) RefuseLateBehaviour(component);
}

void NetworkServer::OnComponentDestroyed(Component& component) {
  if (auto* identity = dynamic_cast<NetworkIdentity*>(&component)) OnIdentityDestroyed(*identity);
}

void NetworkServer::OnIdentityDestroyed(NetworkIdentity& identity) {
  auto it = spawned_.find(identity.netId_);
  // Ignores identities that were never spawned or were already forgotten, so only an object the
  // clients may know about leads to a destroy message.
  if (it == spawned_.end() || it->second != &identity) return;
  spawned_.erase(it);
  if (unloading_) return;  // every client unloads the scene itself
  NetworkWriter message = Message(MessageType::kDestroy);
  message.WritePackedUInt32(identity.netId_);
  for (auto& [id, connection] : connections_) {
    if (!connection->isLocal() && connection->isReady()) SendTo(*connection, message);
  }
}

// ---- scenes ------------------------------------------------------------------------------

void NetworkServer::ChangeScene(const std::string& sceneName) {
  if (!RequireServer(world_, "System.Void NetworkServer::ChangeScene(System.String)")) return;
  // Set before the message is composed, because SceneChangeMessage reads the name from here.
  // Clients that join later get the same name in reply to their hello.
  networkSceneName_ = sceneName;
  sceneDocument_.clear();
  NetworkWriter message = SceneChangeMessage();
  for (auto& [id, connection] : connections_) {
    // Clearing ready_ holds back spawns and deltas until the client has loaded the new scene and
    // reported again. Resetting documentSent_ abandons a transfer of the old scene's document.
    connection->ready_ = false;
    connection->documentSent_.reset();
    if (!connection->isLocal() && connection->isAuthenticated()) SendTo(*connection, message);
  }
  world_.scenes().LoadScene(sceneName);
}

void NetworkServer::SetSceneDocument(std::vector<uint8_t> document) {
  sceneDocument_ = std::move(document);
  if (sceneDocument_.empty()) return;
  for (auto& [id, connection] : connections_) {
    // Clients that are already ready receive the document from the start and stay ready meanwhile.
    // The others begin it when they report ready, in SetClientReady.
    if (!connection->isLocal() && connection->isReady()) connection->documentSent_ = 0;
  }
}

// documentSent_ holds the number of bytes already queued and is empty when no transfer runs. As an
// example, with chunks of 1000 bytes and 2500 bytes a tick, a document of 4000 bytes goes out as
// 1000, 1000 and 500 in the first tick and as 1000 and 500 in the second.
void NetworkServer::SendSceneDocument() {
  const size_t size = sceneDocument_.size();
  std::vector<int> completed;
  for (auto& [id, connection] : connections_) {
    std::optional<size_t>& sent = connection->documentSent_;
    if (!sent || connection->closing_) continue;
    const size_t tickEnd = std::min(size, *sent + kSceneDocumentBytesPerTick);
    do {
      const size_t length = std::min(kSceneDocumentChunkBytes, tickEnd - *sent);
      NetworkWriter chunk = Message(MessageType::kSceneDocument);
      // Each chunk carries the total size, its offset and its length, so the receiver can place it
      // and recognise the end.
      chunk.WritePackedUInt64(size);
      chunk.WritePackedUInt64(*sent);
      chunk.WritePackedUInt64(length);
      chunk.WriteBytes(sceneDocument_.data() + *sent, length);
      SendTo(*connection, chunk);
      *sent += length;
    } while (*sent < tickEnd);
    if (*sent < size) continue;
    sent.reset();
    // A client that was ready before the transfer is not completed again, which would send it
    // every spawn a second time.
    if (!connection->ready_) completed.push_back(id);
  }
  // Done after the loop and by id, because CompleteReady calls onClientReady, and game code there
  // may change the set of connections.
  for (int id : completed) {
    if (NetworkConnection* connection = FindConnection(id)) CompleteReady(*connection);
  }
}

NetworkWriter NetworkServer::SceneChangeMessage() const {
  NetworkWriter message = Message(MessageType::kSceneChange);
  message.WriteString(networkSceneName_);
  if (writeSceneData) writeSceneData(message);
  return message;
}

void NetworkServer::OnSceneUnloading() {
  if (!active_) return;
  // Objects destroyed from now until the next receive belong to the old scene, so
  // OnIdentityDestroyed drops them without a message. The second flag makes that receive spawn the
  // objects of the new scene.
  unloading_ = true;
  sceneLoaded_ = true;
}

// ---- receiving ---------------------------------------------------------------------------

void NetworkServer::OnNetworkReceive() {
  if (!active_) return;
  unloading_ = false;
  if (sceneLoaded_) {
    sceneLoaded_ = false;
    // The objects come first, so that onClientReady for the host's client finds the scene already
    // spawned.
    SpawnSceneObjects();
    if (NetworkConnection* local = localConnection()) SetClientReady(*local);
  }
  // The allowance grows before the poll, so traffic that piled up during a long frame is weighed
  // against the time that frame took.
  for (auto& [id, connection] : connections_) {
    connection->budget_.Accrue(world_.time().unclampedDeltaTime, receiveRate);
  }
  if (transport_) transport_->ServerPoll(*this);
  // Runs after the poll, which has just refreshed lastHeardAt_ for everyone whose frames were
  // waiting. The other order would close live clients after a stall of the host.
  CloseQuietConnections();
  SendSceneDocument();
  std::deque<std::vector<uint8_t>> local;
  // The queue is swapped out first, so messages the handlers cause the local client to push wait
  // for the next receive and the loop is sure to end.
  local.swap(fromLocal_);
  for (std::vector<uint8_t>& message : local) {
    // Looked up for each message, since handling the one before may have removed the connection or
    // stopped the server.
    NetworkConnection* connection = localConnection();
    if (!connection) break;
    HandleMessage(*connection, message);
  }
}

void NetworkServer::OnServerConnected(int connectionId) {
  auto connection =
      std::make_unique<NetworkConnection>(connectionId, false, transport_->maxFrameSize);
  connection->openedAt_ = world_.time().unscaledTime;
  // Silence is counted from the opening until the first frame arrives.
  connection->lastHeardAt_ = connection->openedAt_;
  connection->budget_ = ReceiveBudget(receiveRate);
  connections_[connectionId] = std::move(connection);
  // Called after the insertion, so the newcomer is included in the count.
  MakeRoomForHandshake(connectionId);
}

// Connections that never shake hands must not hold the last free slot: once the transport
// is full, the oldest of them goes, so a real client always finds room.
void NetworkServer::MakeRoomForHandshake(int newcomer) {
  int remote = 0;
  NetworkConnection* oldestWaiting = nullptr;
  for (auto& [id, connection] : connections_) {
    if (connection->isLocal() || connection->closing_) continue;
    ++remote;
    // The newcomer is exempt, as it has had no chance to say hello yet.
    if (id != newcomer && !connection->isAuthenticated() &&
        (!oldestWaiting || connection->openedAt_ < oldestWaiting->openedAt_)) {
      oldestWaiting = connection.get();
    }
  }
  // With maxConnections at 8 and the newcomer being the eighth, the connection that has waited
  // longest without a handshake is closed. If the other seven have all shaken hands, nobody is.
  if (remote < transport_->maxConnections || !oldestWaiting) return;
  world_.log().Warning("Connection " + std::to_string(oldestWaiting->connectionId()) +
                       " closed without a handshake to make room for a new one");
  Disconnect(*oldestWaiting, "Handshake expected.");
}

void NetworkServer::CloseQuietConnections() {
  const double now = world_.time().unscaledTime;
  // Candidates are gathered first and closed afterwards, so the map is not walked while
  // connections are being closed.
  std::vector<NetworkConnection*> stale;
  std::vector<NetworkConnection*> silent;
  for (auto& [id, connection] : connections_) {
    if (connection->isLocal() || connection->closing_) continue;
    // The comparison is strict: with a timeout of 5 seconds, a connection opened at 10.0 goes at
    // the first check later than 15.0.
    if (!connection->isAuthenticated() && now - connection->openedAt_ > handshakeTimeout) {
      stale.push_back(connection.get());
    } else if (now - connection->lastHeardAt_ > silenceTimeout) {
      silent.push_back(connection.get());
    }
  }
  for (NetworkConnection* connection : stale) {
    world_.log().Warning("Connection " + std::to_string(connection->connectionId()) +
                         " sent no handshake in time; disconnecting");
    Disconnect(*connection, "Handshake expected.");
  }
  for (NetworkConnection* connection : silent) {
    world_.log().Warning("Connection " + std::to_string(connection->connectionId()) +
                         " was silent for " + std::to_string(static_cast<int>(silenceTimeout)) +
                         " seconds; disconnecting");
    // Set before Disconnect, so the connection already carries the mark when its removal passes it
    // to onClientDisconnected.
    connection->timedOut_ = true;
    Disconnect(*connection, "No word from this game for too long.");
  }
}

void NetworkServer::Malformed(NetworkConnection& connection, int kind, const std::string& what) {
  const std::string from = "Connection " + std::to_string(connection.connectionId());
  if (!connection.isAuthenticated()) {
    world_.log().Error(from + " sent " + what + " before its handshake; disconnecting");
    Disconnect(connection, "Handshake expected.");
    return;
  }
  // The kind only separates the log entries; the budget below applies to all kinds together.
  if (connection.malformed_.Count(kind, world_.time().unscaledTime)) {
    world_.log().Error(from + " sent " + what);
  }
  // With a budget of 20, the twenty-first malformed message within a second ends the connection.
  if (connection.malformed_.count() > malformedBudget) {
    world_.log().Error(from + " sent more than " + std::to_string(malformedBudget) +
                       " malformed messages in a second; disconnecting");
    Disconnect(connection, "Too many malformed messages.");
  }
}

void NetworkServer::OnServerFrame(int connectionId, std::span<const uint8_t> frame) {
  bytesReceived_ += frame.size();
  NetworkConnection* connection = FindConnection(connectionId);
  if (!connection || connection->closing_) return;
  // Any frame counts as a sign of life, even one whose content turns out to be malformed.
  connection->lastHeardAt_ = world_.time().unscaledTime;
  HandleFrame(*connection, frame);
}

// The local connection has no pace to keep. For a remote one, false means that it is now closing
// and the caller must handle nothing more from it.
bool NetworkServer::Spend(NetworkConnection& connection, int messages, size_t bytes) {
  if (connection.isLocal()) return true;
  if (connection.budget_.Spend(messages, bytes)) return true;
  world_.log().Error("Connection " + std::to_string(connection.connectionId()) + " sent faster than " +
                     std::to_string(static_cast<int>(receiveRate.messagesPerSecond)) +
                     " messages or " + std::to_string(static_cast<int>(receiveRate.bytesPerSecond)) +
                     " bytes a second; disconnecting");
  Disconnect(connection, "Too much traffic.");
  return false;
}

// Bytes are charged once for the whole frame and messages one by one: a frame of 300 bytes with 4
// messages costs 300 bytes and 4 messages. If the allowance runs out at the third message, the
// closing_ check skips the rest.
void NetworkServer::HandleFrame(NetworkConnection& connection, std::span<const uint8_t> frame) {
  if (!Spend(connection, 0, frame.size())) return;
  int id = connection.connectionId();
  bool intact = ForEachMessage(frame, [&](std::span<const uint8_t> message) {
    // Found again by id for each message, because a handler may have closed or removed the
    // connection, and the reference passed in would then dangle.
    NetworkConnection* still = FindConnection(id);
    if (still && !still->closing_ && Spend(*still, 1, 0)) HandleMessage(*still, message);
  });
  NetworkConnection* still = FindConnection(id);
  if (!intact && still && !still->closing_) {
    Malformed(*still, MalformedTally::kBrokenFrame, "a broken frame; the rest of it was dropped");
  }
}

void NetworkServer::OnServerDisconnected(int connectionId) {
  RemoveConnection(connectionId);
}

void NetworkServer::RemoveConnection(int connectionId) {
  auto it = connections_.find(connectionId);
  if (it == connections_.end()) return;
  // Destroying the player leads to the usual destroy message for the remaining clients.
  if (NetworkIdentity* player = it->second->player_.get()) world_.Destroy(player->gameObject());
  // What the connection owned falls back to the server.
  std::vector<Ref<NetworkIdentity>> owned;
  for (auto& [netId, identity] : spawned_) {
    if (identity && identity->ownerConnectionId_ == connectionId) owned.push_back(identity);
  }
  // The connection leaves the map before ownership changes, so callbacks looking for it find
  // nothing, while this pointer keeps it alive for onClientDisconnected. SetOwner is used directly
  // because there is no client left to tell.
  std::unique_ptr<NetworkConnection> gone = std::move(it->second);
  connections_.erase(it);
  for (Ref<NetworkIdentity>& identity : owned) {
    if (identity) identity->SetOwner(-1, false);
  }
  if (onClientDisconnected) onClientDisconnected(*gone);
}

void NetworkServer::HandleMessage(NetworkConnection& connection, std::span<const uint8_t> message) {
  NetworkReader reader(message, this);
  // Declared outside the try block so the handler below can name the type; it stays 0 if reading
  // the type itself fails.
  uint8_t type = 0;
  try {
    type = reader.ReadByte();
    // Until the handshake is done only a hello is let through; Malformed closes the connection for
    // anything else.
    if (!connection.isAuthenticated() && type != static_cast<uint8_t>(MessageType::kHello)) {
      Malformed(connection, type, "a message of type " + std::to_string(type));
      return;
    }
    switch (static_cast<MessageType>(type)) {
      case MessageType::kHello:
        HandleHello(connection, reader);
        break;
      case MessageType::kReady:
        SetClientReady(connection);
        break;
      // The two call types meant for clients are routed here too, so that their refusal can name
      // the method.
      case MessageType::kCommand:
      case MessageType::kClientCall:
      case MessageType::kTargetCall:
        HandleCommand(connection, reader, type);
        break;
      case MessageType::kPing: {
        NetworkWriter pong = Message(MessageType::kPong);
        // The value is echoed back unchanged and not interpreted here, so its meaning is up to the
        // sender.
        pong.WriteUInt64(reader.ReadUInt64());
        SendTo(connection, pong);
        break;
      }
      default:
        Malformed(connection, type, "an unknown message type " + std::to_string(type));
    }
  } catch (const NetworkReadError& error) {
    Malformed(connection, type,
              "a malformed message of type " + std::to_string(type) + ", dropped: " + error.what());
  }
}

void NetworkServer::HandleHello(NetworkConnection& connection, NetworkReader& reader) {
  uint32_t version = reader.ReadPackedUInt32();
  if (version != kProtocolVersion) {
    world_.log().Warning("Connection " + std::to_string(connection.connectionId()) +
                         " refused: protocol version " + std::to_string(version));
    Disconnect(connection, "Version mismatch: the host runs game version " +
                               std::to_string(kProtocolVersion) + ", this game is version " +
                               std::to_string(version) + ". Update the game to join.");
    // Leaves authenticated_ false, so the refused connection cannot go on to send commands.
    return;
  }
  connection.authenticated_ = true;
  // Starts the join: the client loads this scene and then reports ready, which brings the document
  // and the spawns.
  SendTo(connection, SceneChangeMessage());
}

void NetworkServer::HandleCommand(NetworkConnection& connection, NetworkReader& reader,
                                  uint8_t type) {
  auto [identity, behaviour, call] = ReadCallTarget(reader, *this);
  if (!call) return;
  NetworkBehaviour& target = *behaviour;
  if (type == static_cast<uint8_t>(MessageType::kClientCall)) {
    Malformed(connection, type, "RPC " + call->methodName + " called on server.");
    return;
  }
  if (type == static_cast<uint8_t>(MessageType::kTargetCall)) {
    Malformed(connection, type, "TargetRPC " + call->methodName + " called on server.");
    return;
  }
  if (call->kind != RemoteCallKind::kCommand) {
    Malformed(connection, type, call->methodName + " is not a command");
    return;
  }
  // An unowned object has owner -1, which matches no connection, so its commands are refused for
  // everyone. This is logged at a limited rate but not counted as malformed, because a command may
  // already be under way when SetAuthority takes the object from its sender.
  if (identity->ownerConnectionId_ != connection.connectionId()) {
    if (connection.malformed_.AllowLog(MalformedTally::kNotOwner, world_.time().unscaledTime)) {
      world_.log().Warning("Command " + call->methodName + " refused: connection " +
                           std::to_string(connection.connectionId()) + " does not own '" +
                           identity->gameObject().name + "'");
    }
    return;
  }
  // The call decodes its own arguments and returns a text when it refuses them. Refusals are
  // tallied per call id, so one noisy call does not hide the log entries of another.
  if (std::optional<std::string> refusal = call->invoke(target, reader)) {
    Malformed(connection, MalformedTally::RefusedCall(call->id),
              "a " + call->className + "." + call->methodName + " " + *refusal + "; refused");
  }
}

void NetworkServer::SetClientReady(NetworkConnection& connection) {
  // A repeated ready report does nothing, whether the client is already ready or still receiving
  // the document; otherwise it would restart the transfer or repeat the spawns.
  if (connection.ready_ || connection.documentSent_) return;
  if (!connection.isLocal() && !sceneDocument_.empty()) {
    connection.documentSent_ = 0;  // ready once all of it is on its way (SendSceneDocument)
    return;
  }
  CompleteReady(connection);
}

void NetworkServer::CompleteReady(NetworkConnection& connection) {
  // Set before onClientReady, because Spawn skips connections that are not ready and a player
  // created in that callback would not reach its own client.
  connection.ready_ = true;
  if (!connection.isLocal()) {
    for (auto& [netId, identity] : spawned_) {
      if (!identity) continue;
      NetworkWriter message;
      WriteSpawn(message, *identity, connection);
      SendTo(connection, message);
    }
  }
  // Called after the loop: a player spawned in the callback is sent by Spawn alone, whereas an
  // earlier call would also put it in the loop and send it twice.
  if (onClientReady) onClientReady(connection);
}

// ---- sending -----------------------------------------------------------------------------

void NetworkServer::SendTo(NetworkConnection& connection, const NetworkWriter& message) {
  if (connection.isLocal()) {
    toLocal_.push_back(message.data());
    return;
  }
  // Add fails for a message that cannot fit into one frame. Only that message is lost; the
  // connection stays open.
  if (!connection.batch_.Add(message.data())) {
    world_.log().Error("Message of " + std::to_string(message.size()) +
                       " bytes is larger than the maximum frame size; not sent");
  }
}

void NetworkServer::SendToReady(const NetworkWriter& message) {
  for (auto& [id, connection] : connections_) {
    if (connection->isReady()) SendTo(*connection, message);
  }
}

// Sends the batch right away instead of waiting for OnNetworkSend, so the reason and whatever was
// queued before it go to the transport ahead of the close. Once closing_ is set, further calls do
// nothing and incoming frames are ignored.
void NetworkServer::Disconnect(NetworkConnection& connection, const std::string& reason) {
  if (connection.isLocal() || connection.closing_) return;
  NetworkWriter message = Message(MessageType::kDisconnect);
  message.WriteString(reason);
  SendTo(connection, message);
  for (std::vector<uint8_t>& frame : connection.batch_.Take()) {
    bytesSent_ += frame.size();
    transport_->ServerSend(connection.connectionId(), frame);
  }
  connection.closing_ = true;
  transport_->ServerDisconnect(connection.connectionId());
}

// Only objects whose variables changed are looked at, in network id order.
void NetworkServer::SendDeltas() {
  bool anyRemoteReady = false;
  for (auto& [id, connection] : connections_) {
    anyRemoteReady |= !connection->isLocal() && connection->isReady();
  }
  // sending_ is empty between sends, so the swap leaves changed_ empty, and objects marked while
  // this runs are collected for the next send.
  sending_.swap(changed_);
  // Destroyed objects must go before the sort, whose comparison dereferences each entry.
  std::erase_if(sending_, [](const Ref<NetworkIdentity>& identity) { return !identity; });
  std::sort(sending_.begin(), sending_.end(),
            [](const auto& a, const auto& b) { return a->netId_ < b->netId_; });
  for (Ref<NetworkIdentity>& ref : sending_) {
    NetworkIdentity* identity = ref.get();
    // Cleared together with leaving the list, so that a later change can queue the object again.
    identity->queuedForSend_ = false;
    if (FindIdentity(identity->netId_) != identity) continue;
    // One message is serialised and shared by all ready remote clients. With none, the work is
    // skipped but the dirty bits are still cleared, since a client that joins later gets the full
    // state with the spawn.
    if (anyRemoteReady) {
      NetworkWriter message = Message(MessageType::kState);
      message.WritePackedUInt32(identity->netId_);
      if (identity->SerializeDelta(message)) {
        for (auto& [id, connection] : connections_) {
          if (!connection->isLocal() && connection->isReady()) SendTo(*connection, message);
        }
      }
    }
    identity->ClearDirtyBits();
  }
  sending_.clear();
}

void NetworkServer::OnNetworkSend() {
  if (!active_) return;
  // Deltas are added to the batches first so they leave in this send, behind whatever was queued
  // earlier in the tick, such as the spawn of the same object.
  SendDeltas();
  for (auto& [id, connection] : connections_) {
    if (connection->isLocal() || connection->batch_.empty()) continue;
    for (std::vector<uint8_t>& frame : connection->batch_.Take()) {
      bytesSent_ += frame.size();
      transport_->ServerSend(id, frame);
    }
  }
  if (transport_) transport_->Flush();
}

}  // namespace engine
