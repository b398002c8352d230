// Feeds arbitrary bytes to a client as the custom level's document its host sends: in the
// host's chunks, through the client's frame handling, to the scene's loader, which reads the
// document and builds the level; then the client's World steps. The first byte picks the
// chunk size (so pieces of every length arrive), the rest is the document.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "content/content.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/frame.h"
#include "engine/net/messages.h"
#include "engine/net/network_client.h"
#include "engine/net/network_writer.h"
#include "engine/physics/rigidbody2d.h"
#include "game/session/custom_level_loader.h"

namespace {

struct Setup {
  Setup() {
    settings.echoLog = false;
    world = std::make_unique<engine::World>(settings);
    engine::World::Scope scope(*world);
    content::Install(*world);
    vendle::ReceiveCustomLevels(*world);
  }
  engine::WorldSettings settings;
  std::unique_ptr<engine::World> world;
};

std::vector<uint8_t> DocumentChunk(size_t size, size_t offset, std::span<const uint8_t> chunk) {
  engine::NetworkWriter message;
  message.WriteByte(static_cast<uint8_t>(engine::MessageType::kSceneDocument));
  message.WritePackedUInt64(size);
  message.WritePackedUInt64(offset);
  message.WritePackedUInt64(chunk.size());
  message.WriteBytes(chunk.data(), chunk.size());
  engine::FrameBatcher batch(SIZE_MAX);
  batch.Add(message.data());
  return batch.Take().front();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  engine::World& world = *setup.world;
  engine::World::Scope scope(world);
  world.scenes().LoadScene(content::kCustomLevelScene);  // a fresh loader for every document
  world.Tick(0.02f);
  if (size == 0) return 0;
  const size_t chunkBytes =
      std::max<size_t>(1, engine::kSceneDocumentChunkBytes >> (data[0] % 16));
  std::span<const uint8_t> document(data + 1, size - 1);
  engine::NetworkClient& client = world.Get<engine::NetworkClient>();
  size_t offset = 0;
  do {
    size_t length = std::min(chunkBytes, document.size() - offset);
    client.HandleFrame(DocumentChunk(document.size(), offset, document.subspan(offset, length)));
    offset += length;
  } while (offset < document.size());
  for (int step = 0; step < 3; ++step) world.Tick(0.02f);
  for (engine::Rigidbody2D* body : world.FindObjectsOfType<engine::Rigidbody2D>()) {
    engine::Vec2 at = body->position();
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) std::abort();
  }
  world.log().Clear();
  return 0;
}
