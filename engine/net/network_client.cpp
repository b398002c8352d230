/*
 * Runs the client end of a session, either over a Transport or, for a host, in process against its
 * NetworkServer. Received frames are split into messages, and HandleMessage picks a handler by the
 * leading type byte; a read error ends that one message, not the session. A scene change loads the
 * scene, lists its objects, then sends the ready message, after which spawns find their targets.
 * Outgoing messages wait in batch_ until OnNetworkSend. With host_ set, the object handlers return
 * without acting, because the server already holds those objects. Every ending goes through
 * Finish.
 */
#include "engine/net/network_client.h"

#include <deque>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/net/call_limits.h"
#include "engine/net/messages.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_server.h"
#include "engine/net/remote_call.h"

namespace engine {

namespace {
// The type byte must come first, because HandleMessage reads it before anything else; callers then
// append their fields.
NetworkWriter Message(MessageType type) {
  NetworkWriter writer;
  writer.WriteByte(static_cast<uint8_t>(type));
  return writer;
}

// Counts from the steady clock's own epoch, so a value means something only beside another one
// from the same clock. 1.5 seconds gives 1500000.
uint64_t Microseconds(std::chrono::steady_clock::time_point at) {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count());
}
}  // namespace

// Only detaches the identities that still exist. It does not go through Finish, so no object is
// destroyed and onDisconnected is not called.
NetworkClient::~NetworkClient() {
  for (auto& [netId, identity] : spawned_) {
    if (identity) identity->ResetNetworkState();
  }
}

void NetworkClient::Connect(Transport& transport, const std::string& address) {
  // Ends a running session first, its onDisconnected included, so the fields below start from an
  // idle client.
  Disconnect();
  transport_ = &transport;
  // A new batcher takes this transport's frame size and drops whatever an earlier session left
  // queued.
  batch_ = FrameBatcher(transport.maxFrameSize);
  disconnectReason_.clear();
  malformed_ = {};
  // Set before ClientConnect, so that an event raised from within that call finds the client
  // connecting, not idle.
  state_ = State::kConnecting;
  transport_->ClientConnect(address);
}

// Skips the hello message and the scene handshake: the client is connected and ready at once.
// host_ and state_ are set before AddLocalConnection, so a Send or FindIdentity during that call
// already takes the host's path.
void NetworkClient::ConnectHost(NetworkServer& server) {
  Disconnect();
  host_ = &server;
  disconnectReason_.clear();
  malformed_ = {};
  state_ = State::kConnected;
  server.AddLocalConnection();
  ready_ = true;
  if (onConnected) onConnected();
}

void NetworkClient::Disconnect() {
  if (state_ == State::kIdle) return;
  if (transport_) {
    // Sends what is still queued, so last messages leave before the close. While still connecting
    // this does nothing.
    OnNetworkSend();
    transport_->ClientDisconnect();
  }
  Finish();
}

// Forgets the session: copies of templates go, scene objects stay as plain objects.
void NetworkClient::Finish() {
  // Remembered before state_ is reset. If the transport reports the end from within
  // ClientDisconnect, Finish runs twice, and the second run must not call onDisconnected again.
  bool wasActive = state_ != State::kIdle;
  // A host's objects belong to the server, so they are neither reset nor destroyed here.
  if (!host_) {
    for (auto& [netId, identity] : spawned_) {
      if (!identity) continue;
      // Scene id 0 marks a copy made from a template. It is read before the reset, so the answer
      // cannot depend on what the reset clears.
      bool fromTemplate = identity->sceneId() == 0;
      identity->ResetNetworkState();
      if (fromTemplate) world_.Destroy(identity->gameObject());
    }
  }
  // disconnectReason_ and malformed_ are left out of the clearing, so they can still be read after
  // the session; the next Connect or ConnectHost empties them.
  spawned_.clear();
  sceneObjects_.clear();
  document_.clear();
  transport_ = nullptr;
  host_ = nullptr;
  state_ = State::kIdle;
  ready_ = false;
  awaitingScene_ = false;
  sceneLoaded_ = false;
  rtt_ = 0;
  // Called last, so the callback sees an idle client and a connection it starts is not wiped by
  // the lines above.
  if (wasActive && onDisconnected) onDisconnected();
}

// On a host spawned_ stays empty, so the server's table is asked instead. The result is null for
// an unknown id and also for an entry whose object is gone.
NetworkIdentity* NetworkClient::FindIdentity(uint32_t netId) const {
  if (host_) return host_->FindIdentity(netId);
  auto it = spawned_.find(netId);
  return it == spawned_.end() ? nullptr : it->second.get();
}

void NetworkClient::OnComponentAdded(Component& component) {
  if (state_ != State::kIdle && !host_) RefuseLateBehaviour(component);
}

void NetworkClient::OnComponentDestroyed(Component& component) {
  auto* identity = dynamic_cast<NetworkIdentity*>(&component);
  if (!identity) return;
  auto it = spawned_.find(identity->netId());
  // The identity is compared as well as the id, so an entry that now belongs to another object
  // under the same id is kept.
  if (it != spawned_.end() && it->second == identity) spawned_.erase(it);
  // This map is keyed by scene id, so the object is looked for by value.
  std::erase_if(sceneObjects_, [identity](const auto& entry) { return entry.second == identity; });
}

// Only raises a flag. The objects to list are those of the incoming scene, so the work waits for
// the next OnNetworkReceive.
void NetworkClient::OnSceneUnloading() {
  if (state_ == State::kIdle || host_) return;
  sceneLoaded_ = true;
}

// ---- connection events -------------------------------------------------------------------

void NetworkClient::OnClientConnected() {
  state_ = State::kConnected;
  // Starts the silence clock afresh; a time left from an earlier session could make CheckSilence
  // drop the new connection at once.
  lastHeardAt_ = world_.time().unscaledTime;
  // Makes the first ping due at the next OnNetworkSend.
  nextPingAt_ = lastHeardAt_;
  // Queued before onConnected runs, so it goes ahead of anything the callback sends. state_ must
  // be kConnected by now, or Send would drop it.
  NetworkWriter hello = Message(MessageType::kHello);
  hello.WritePackedUInt32(kProtocolVersion);
  Send(hello);
  if (onConnected) onConnected();
}

void NetworkClient::OnClientDisconnected() {
  // Warns only for an attempt that never connected and got no reason from the server.
  if (state_ == State::kConnecting && disconnectReason_.empty()) {
    world_.log().Warning("Could not connect to the server");
  }
  Finish();
}

void NetworkClient::OnNetworkReceive() {
  if (state_ == State::kIdle) return;
  if (sceneLoaded_) {
    sceneLoaded_ = false;
    // Both flags are needed: a scene that unloads without a scene change from the server leads to
    // no ready message.
    if (awaitingScene_) PrepareSceneAndReady();
  }
  if (host_) {
    std::deque<std::vector<uint8_t>> messages;
    // Takes the whole queue first, so messages pushed while these are handled wait for the next
    // call and do not disturb the loop.
    messages.swap(host_->toLocalClient());
    for (std::vector<uint8_t>& message : messages) {
      // A message can end the session and clear host_; the remaining ones are then dropped.
      if (!host_) break;
      HandleMessage(message);
    }
    return;
  }
  if (transport_) transport_->ClientPoll(*this);
  // Checked after the poll, so frames already waiting count as a sign of life before the silence
  // is judged.
  CheckSilence();
}

void NetworkClient::OnClientFrame(std::span<const uint8_t> frame) {
  bytesReceived_ += frame.size();
  // Noted before parsing, so even a frame with broken contents shows that the server is there.
  lastHeardAt_ = world_.time().unscaledTime;
  HandleFrame(frame);
}

void NetworkClient::CheckSilence() {
  if (state_ != State::kConnected || host_ || !transport_) return;
  // With the default of 6 seconds, a gap of exactly 6 keeps the connection and 6.1 ends it. An
  // attempt still connecting is not timed here.
  if (world_.time().unscaledTime - lastHeardAt_ <= silenceTimeout) return;
  world_.log().Warning("No word from the server for " +
                       std::to_string(static_cast<int>(silenceTimeout)) +
                       " seconds; the connection is lost");
  Disconnect();
}

void NetworkClient::HandleFrame(std::span<const uint8_t> frame) {
  bool intact = ForEachMessage(frame, [&](std::span<const uint8_t> message) {
    // An earlier message in the same frame may have disconnected, so the state is checked for each
    // one.
    if (state_ != State::kIdle) HandleMessage(message);
  });
  if (!intact)
    Malformed(MalformedTally::kBrokenFrame, "a broken frame; the rest of it was dropped");
}

void NetworkClient::Malformed(int kind, const std::string& what) {
  // Count runs for every drop, including those whose log line it holds back.
  if (malformed_.Count(kind, world_.time().unscaledTime)) {
    world_.log().Error("The server sent " + what);
  }
}

void NetworkClient::HandleMessage(std::span<const uint8_t> message) {
  NetworkReader reader(message, this);
  // Declared outside the try so the handlers below can name it; it stays 0 if the message is empty
  // and ReadByte throws.
  uint8_t type = 0;
  try {
    type = reader.ReadByte();
    switch (static_cast<MessageType>(type)) {
      case MessageType::kDisconnect:
        // Stored before Disconnect, so onDisconnected can already read the reason.
        disconnectReason_ = reader.ReadString().value_or("");
        world_.log().Warning("Disconnected by the server: " + disconnectReason_);
        Disconnect();
        break;
      case MessageType::kSceneChange:
        HandleSceneChange(reader);
        break;
      case MessageType::kSpawn:
        HandleSpawn(reader);
        break;
      case MessageType::kDestroy:
        HandleDestroy(reader);
        break;
      case MessageType::kState:
        HandleState(reader);
        break;
      case MessageType::kAuthority:
        HandleAuthority(reader);
        break;
      case MessageType::kCommand:
      case MessageType::kClientCall:
      case MessageType::kTargetCall:
        HandleCall(reader, type);
        break;
      case MessageType::kPong:
        HandlePong(reader);
        break;
      case MessageType::kSceneDocument:
        HandleSceneDocument(reader);
        break;
      default:
        Malformed(type, "an unknown message type " + std::to_string(type));
    }
  } catch (const NetworkRefusal& refusal) {
    // A refused value is tallied under a kind of its own, apart from messages of the same type
    // that could not be read.
    Malformed(MalformedTally::RefusedValue(type), "a message of type " + std::to_string(type) +
                                                      " with " + refusal.what() + "; refused");
  } catch (const NetworkReadError& error) {
    Malformed(type,
              "a malformed message of type " + std::to_string(type) + ", dropped: " + error.what());
  }
}

// ---- scenes and objects ------------------------------------------------------------------

void NetworkClient::HandleSceneChange(NetworkReader& reader) {
  std::string scene = reader.ReadString().value_or("");
  if (host_) return;  // the server loads the host's scene
  if (onSceneData) {
    // The callback gets its own reader over the remaining bytes. Its read errors are caught here,
    // because in HandleMessage they would drop the scene change as well.
    NetworkReader data(reader.ReadBytes(reader.remaining()), this);
    try {
      onSceneData(data);
    } catch (const NetworkReadError& error) {
      world_.log().Error(std::string("The server sent broken scene data: ") + error.what());
    }
  }
  ready_ = false;
  // Throws away a document that had only partly arrived for the previous scene.
  document_.clear();
  // An empty name means there is nothing to load, so the objects already here are listed and the
  // answer goes out at once.
  if (scene.empty()) {
    PrepareSceneAndReady();
    return;
  }
  // LoadScene leads to OnSceneUnloading, which sets sceneLoaded_; the next OnNetworkReceive finds
  // both flags and calls PrepareSceneAndReady.
  awaitingScene_ = true;
  world_.scenes().LoadScene(scene);
}

// Scene objects wait, inactive, until the server spawns them; so one the server has
// removed never shows up here.
void NetworkClient::PrepareSceneAndReady() {
  awaitingScene_ = false;
  sceneObjects_.clear();
  for (auto& [sceneId, identity] : AssignSceneIds(world_)) {
    sceneObjects_.emplace(sceneId, identity);
    identity->gameObject().SetActive(false);
  }
  ready_ = true;
  // Sent last, so sceneObjects_ is filled before the server can answer with spawns.
  Send(Message(MessageType::kReady));
}

void NetworkClient::HandleSpawn(NetworkReader& reader) {
  SpawnHeader spawn;
  spawn.netId = reader.ReadPackedUInt32();
  spawn.flags = reader.ReadByte();
  spawn.sceneId = reader.ReadPackedUInt64();
  // The asset id is in the message only when the scene id is 0. These reads follow the order of
  // the wire format and cannot be rearranged.
  if (spawn.sceneId == 0) spawn.assetId = reader.ReadString().value_or("");
  spawn.position = reader.ReadVector3();
  spawn.rotation = reader.ReadFloat();
  // Checked before any object is created or changed, so a refusal leaves the world as it was.
  Require(spawn.position, Limit<Vec3>(kWorldCoordinate), "a position");
  Require(spawn.rotation, kFinite, "a rotation");
  if (spawn.flags & kSpawnPlaced) spawn.placement = ReadPlacement(reader);
  if (host_) return;

  // A spawn for an id already known only applies its full state; the header's position and flags
  // are ignored and the start callbacks do not run again.
  if (NetworkIdentity* existing = FindIdentity(spawn.netId)) {
    existing->Deserialize(reader, true);
    return;
  }
  NetworkIdentity* identity =
      spawn.sceneId != 0 ? SpawnSceneObject(reader, spawn) : SpawnTemplateCopy(reader, spawn);
  if (!identity) return;
  identity->netId_ = spawn.netId;
  identity->isClient_ = true;
  identity->isOwned_ = (spawn.flags & kSpawnOwned) != 0;
  identity->isLocalPlayer_ = (spawn.flags & kSpawnLocalPlayer) != 0;
  identity->ClearDirtyBits();
  // Registered before the callbacks, so FindIdentity already finds the object from OnStartClient.
  spawned_[spawn.netId] = identity;
  // PrepareSceneAndReady switched it off; it wakes only now, with its state, id and ownership in
  // place.
  if (spawn.sceneId != 0) identity->gameObject().SetActive(true);

  // OnStartClient may destroy the object. The Ref then turns empty, and testing it first keeps the
  // identity from being read.
  Ref<NetworkIdentity> alive(identity);
  identity->ForEachBehaviour([](NetworkBehaviour& behaviour) { behaviour.OnStartClient(); });
  if (alive && identity->isLocalPlayer_) {
    identity->ForEachBehaviour([](NetworkBehaviour& behaviour) { behaviour.OnStartLocalPlayer(); });
  }
}

// A scene object this peer built itself and keeps waiting, inactive, for its spawn.
NetworkIdentity* NetworkClient::SpawnSceneObject(NetworkReader& reader, const SpawnHeader& spawn) {
  auto found = sceneObjects_.find(spawn.sceneId);
  // An unknown scene id and an object destroyed since it was listed both end up as null and are
  // refused alike.
  NetworkIdentity* identity = found == sceneObjects_.end() ? nullptr : found->second.get();
  if (!identity) {
    Malformed(static_cast<int>(MessageType::kSpawn),
              "a spawn of no scene object here (scene id " + std::to_string(spawn.sceneId) + ")");
    return nullptr;
  }
  identity->CollectBehaviours();
  identity->Deserialize(reader, true);
  // Set after the state, so the position and rotation from the header are the ones that stand.
  identity->transform().SetPositionAndRotation(spawn.position, spawn.rotation);
  return identity;
}

// A fresh copy of the template the asset id names, holding the full state before it wakes.
NetworkIdentity* NetworkClient::SpawnTemplateCopy(NetworkReader& reader, const SpawnHeader& spawn) {
  const Prefab* prefab = world_.resources().Load(spawn.assetId);
  if (!prefab) {
    Malformed(static_cast<int>(MessageType::kSpawn),
              "a spawn of no template here (asset id '" + spawn.assetId + "')");
    return nullptr;
  }
  GameObject* object = nullptr;
  NetworkIdentity* identity = nullptr;
  std::exception_ptr failure;
  // Nothing may throw out of Build: it would keep every later wake-up held back.
  world_.Build([&] {
    object = &world_.Instantiate(*prefab, spawn.position, spawn.rotation);
    identity = object->GetComponent<NetworkIdentity>();
    // Leaves only the lambda; the copy without an identity is destroyed and reported after Build.
    if (!identity) return;
    identity->assetId_ = spawn.assetId;
    identity->CollectBehaviours();
    try {
      identity->Deserialize(reader, true);
    } catch (const NetworkReadError&) {
      // Carries the read error out of Build. It is thrown again below, once the half-filled copy
      // is gone, and HandleMessage tallies it.
      failure = std::current_exception();
    }
  });
  if (identity && !failure) {
    if (spawn.placement) Place(*identity, *spawn.placement);
    return identity;
  }
  world_.Destroy(*object);
  if (!identity) {
    Malformed(static_cast<int>(MessageType::kSpawn),
              "a spawn of template '" + spawn.assetId + "', which has no NetworkIdentity");
    return nullptr;
  }
  // With an identity present, only a failure leads here, so the pointer is not null, as
  // rethrow_exception requires.
  std::rethrow_exception(failure);
}

void NetworkClient::Place(NetworkIdentity& identity, const Placement& placement) {
  identity.placement = placement;
  ApplyPlacement(identity.gameObject(), placement);
  if (placement.tint && applyTint) applyTint(identity.gameObject(), *placement.tint);
}

void NetworkClient::HandleDestroy(NetworkReader& reader) {
  uint32_t netId = reader.ReadPackedUInt32();
  if (host_) return;
  auto it = spawned_.find(netId);
  if (it == spawned_.end()) return;
  NetworkIdentity* identity = it->second.get();
  // Erased before Destroy, so OnComponentDestroyed finds no entry left to remove. Scene objects
  // are destroyed here just like template copies.
  spawned_.erase(it);
  if (identity) world_.Destroy(identity->gameObject());
}

void NetworkClient::HandleState(NetworkReader& reader) {
  uint32_t netId = reader.ReadPackedUInt32();
  if (host_) return;
  NetworkIdentity* identity = FindIdentity(netId);
  if (!identity) return;  // removed meanwhile
  // False marks an update to an object already spawned; the spawn paths pass true for the full
  // state.
  identity->Deserialize(reader, false);
  identity->ClearDirtyBits();
}

void NetworkClient::HandleAuthority(NetworkReader& reader) {
  uint32_t netId = reader.ReadPackedUInt32();
  bool owned = reader.ReadBool();
  if (host_) return;  // the server has set it already
  NetworkIdentity* identity = FindIdentity(netId);
  // Acts only on a change, so a repeated message does not set the owner again.
  if (identity && identity->isOwned_ != owned) identity->SetOwner(-1, owned);
}

void NetworkClient::HandleCall(NetworkReader& reader, uint8_t type) {
  auto [identity, behaviour, call] = ReadCallTarget(reader, *this);
  if (!call) return;
  NetworkBehaviour& target = *behaviour;
  // Commands are not run on a client. The target is read first only so that the log can name the
  // method.
  if (type == static_cast<uint8_t>(MessageType::kCommand)) {
    Malformed(type, "a command: Command " + call->methodName + " called on client.");
    return;
  }
  RemoteCallKind expected = type == static_cast<uint8_t>(MessageType::kClientCall)
                                ? RemoteCallKind::kClientCall
                                : RemoteCallKind::kTargetCall;
  // The message type must match the kind the method was declared with: a kTargetCall message
  // naming a kClientCall method is refused.
  if (call->kind != expected) {
    Malformed(type, "a call " + call->methodName + " as the wrong kind of call");
    return;
  }
  if (std::optional<std::string> refusal = call->invoke(target, reader)) {
    Malformed(MalformedTally::RefusedCall(call->id),
              "a " + call->className + "." + call->methodName + " " + *refusal + "; refused");
  }
}

// A document comes in chunks, in order, each telling the whole size; one that is too large or
// whose chunks do not fit together is refused whole, and its later chunks are dropped.
void NetworkClient::HandleSceneDocument(NetworkReader& reader) {
  const uint64_t size = reader.ReadPackedUInt64();
  const uint64_t offset = reader.ReadPackedUInt64();
  const uint64_t length = reader.ReadPackedUInt64();
  // Compared as 64-bit numbers before the cast, so a huge length cannot be cut down to a small one
  // that passes.
  if (length > reader.remaining()) throw NetworkReadError("a chunk longer than its message");
  std::span<const uint8_t> chunk = reader.ReadBytes(static_cast<size_t>(length));
  if (reader.remaining() != 0) throw NetworkReadError("bytes after the chunk");
  if (host_) return;  // the host built the level itself
  // Offset 0 starts a new document, even if another was unfinished or refused.
  if (offset == 0) {
    document_.clear();
    documentRefused_ = false;
    documentSize_ = 0;
    // Judged by the announced size, before any byte is stored.
    if (size > maxSceneDocumentBytes) {
      RefuseSceneDocument("The host's level is " + std::to_string(size) +
                          " bytes; at most " + std::to_string(maxSceneDocumentBytes) +
                          " are accepted.");
      return;
    }
    documentSize_ = static_cast<size_t>(size);
  } else if (documentRefused_) {
    return;
  }
  // The offset test comes first and document_ never outgrows documentSize_, so the subtraction
  // cannot wrap. For size 10, a chunk at 0 of length 6 and one at 6 of length 4 fit; a second
  // chunk at 5 is refused.
  if (size != documentSize_ || offset != document_.size() || length > documentSize_ - offset) {
    RefuseSceneDocument("The host's level arrived in pieces that do not fit together.");
    return;
  }
  document_.insert(document_.end(), chunk.begin(), chunk.end());
  if (document_.size() < documentSize_) return;
  std::vector<uint8_t> document;
  // Empties document_ before the callback, which gets a buffer of its own that a Disconnect from
  // within it cannot clear.
  document.swap(document_);
  if (onSceneDocument) onSceneDocument(document);
}

void NetworkClient::RefuseSceneDocument(const std::string& why) {
  document_.clear();
  // Later chunks of this document now return early, so the refusal is reported once.
  documentRefused_ = true;
  Malformed(static_cast<int>(MessageType::kSceneDocument), "a scene document: " + why);
  if (onSceneDocumentRefused) onSceneDocumentRefused(why);
}

// ---- sending and ping --------------------------------------------------------------------

void NetworkClient::HandlePong(NetworkReader& reader) {
  uint64_t sent = reader.ReadUInt64();
  uint64_t now = Microseconds(std::chrono::steady_clock::now());
  // A stamp later than now would wrap the unsigned subtraction into an enormous time.
  if (sent > now) return;
  double sample = static_cast<double>(now - sent) * 1e-6;
  // The first sample is taken whole; later ones count one eighth. From 0.080 s, a sample of 0.160
  // s gives 0.070 + 0.020 = 0.090 s.
  rtt_ = rtt_ == 0 ? sample : rtt_ * 0.875 + sample * 0.125;
}

// Silently drops the message unless connected. A host's message goes straight to the server;
// others wait in batch_ for OnNetworkSend.
void NetworkClient::Send(const NetworkWriter& message) {
  if (state_ != State::kConnected) return;
  if (host_) {
    host_->PushFromLocalClient(message.data());
    return;
  }
  if (!batch_.Add(message.data())) {
    world_.log().Error("Message of " + std::to_string(message.size()) +
                       " bytes is larger than the maximum frame size; not sent");
  }
}

void NetworkClient::OnNetworkSend() {
  if (state_ != State::kConnected || host_ || !transport_) return;
  double now = world_.time().unscaledTime;
  if (now >= nextPingAt_) {
    // Counted from now rather than from the missed time, so a long stall is followed by one ping,
    // not a burst.
    nextPingAt_ = now + pingInterval;
    NetworkWriter ping = Message(MessageType::kPing);
    ping.WriteUInt64(Microseconds(std::chrono::steady_clock::now()));
    // Queued before Take, so the ping leaves with this round's frames.
    Send(ping);
  }
  for (std::vector<uint8_t>& frame : batch_.Take()) {
    bytesSent_ += frame.size();
    transport_->ClientSend(frame);
  }
  transport_->Flush();
}

}  // namespace engine
