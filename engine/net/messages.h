#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// Raised whenever a message layout changes; peers of another version are turned away.
inline constexpr uint32_t kProtocolVersion = 3;

/// First byte of every message.
enum class MessageType : uint8_t {
  kHello = 1,        // client: protocol version
  kDisconnect = 2,   // server: reason the player can read
  kSceneChange = 3,  // server: scene name ("" keeps the current scene), then the scene data
  kReady = 4,        // client: the scene is loaded
  kSpawn = 5,        // server: netId, flags, scene id or asset id, pose, placement, full state
  kDestroy = 6,      // server: netId
  kState = 7,        // server: netId, behaviour mask, deltas
  kCommand = 8,      // client: netId, behaviour index, call id, arguments
  kClientCall = 9,   // server: the same layout
  kTargetCall = 10,  // server: the same layout
  kPing = 11,        // client: send time
  kPong = 12,        // server: the client's send time echoed
  kAuthority = 13,   // server: netId, whether this client now owns the object
  kSceneDocument = 14,  // server: total size, offset, a chunk of the scene's document
};

/// Bits of the spawn message's flag byte.
enum SpawnFlags : uint8_t {
  kSpawnOwned = 1,
  kSpawnLocalPlayer = 2,
  kSpawnPlaced = 4,  // a template copy's placement follows its pose
};

/// The bytes of a scene document one message carries at most, and the bytes of it the server
/// sends a connection in one tick (so a large document neither fills a frame nor the send
/// queue at once).
inline constexpr size_t kSceneDocumentChunkBytes = 32 * 1024;
inline constexpr size_t kSceneDocumentBytesPerTick = 256 * 1024;

}  // namespace engine
