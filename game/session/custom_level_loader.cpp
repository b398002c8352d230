/*
 * Turns a level document into scene objects, once per loader. The host takes its bytes from the
 * level selector when the scene loads, while a client gets them through the network client's
 * callbacks, and both end in the same build step. A failure at any stage becomes text in the
 * message label.
 */
#include "game/session/custom_level_loader.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/net/network_client.h"
#include "engine/net/network_server.h"
#include "engine/ui/text.h"
#include "game/levels/level.h"
#include "game/levels/level_objects.h"
#include "game/player/custom_level.h"
#include "game/session/level_selector.h"

namespace vendle {

namespace {

bool ServerRunning(engine::World& world) {
  engine::NetworkServer* server = world.TryGet<engine::NetworkServer>();
  return server && server->active();
}

}  // namespace

void CustomLevelLoader::OnSceneLoaded(const engine::Scene& /*scene*/) {
  // A client leaves here and waits for the host's document.
  if (!ServerRunning(world()) || built_) return;
  LevelSelector* selector = LevelSelector::Instance(world());
  if (!selector) {
    Show("No saved level was chosen.");
    return;
  }
  const std::string& text = selector->selectedText;
  std::vector<uint8_t> document(text.begin(), text.end());
  Build(document, true);
  // The move has to follow the build, which reads these same bytes.
  world().Get<engine::NetworkServer>().SetSceneDocument(std::move(document));
}

void CustomLevelLoader::BuildReceived(std::span<const uint8_t> document) {
  if (built_) {
    world().log().Error("The host sent a second level for this scene; it is ignored");
    return;
  }
  Build(document, false);
}

void CustomLevelLoader::Refuse(const std::string& why) {
  // Counts as built, so a document that arrives later is turned away.
  built_ = true;
  Show(why);
}

void CustomLevelLoader::Build(std::span<const uint8_t> document, bool onServer) {
  // Set before reading, so a document that cannot be read also uses up the one build.
  built_ = true;
  std::string error;
  std::optional<Level> level = ReadLevelDocument(document, error);
  if (!level) {
    world().log().Error("The level is refused: " + error);
    Show("The host's level could not be used: " + error);
    return;
  }
  CustomLevelBuild build = LoadCustomLevel(world(), *level, onServer);
  if (!build.failure.empty()) Show(build.failure);
}

void CustomLevelLoader::Show(const std::string& text) {
  if (!message) return;
  // With rich text off, tags inside an error text show as plain characters.
  message->richText = false;
  message->text = text;
  message->gameObject().SetActive(true);
}

void ReceiveCustomLevels(engine::World& world) {
  engine::NetworkClient& client = world.Get<engine::NetworkClient>();
  client.maxSceneDocumentBytes = kMaxLevelDocumentBytes;
  client.applyTint = TintColorableSprites;
  client.onSceneDocument = [&world](std::span<const uint8_t> document) {
    // Looked up on each arrival, so the callback keeps no pointer to a component that goes away
    // with its scene.
    if (CustomLevelLoader* loader = world.FindObjectOfType<CustomLevelLoader>()) {
      loader->BuildReceived(document);
    } else {
      world.log().Error("The host sent a level for a scene that builds none; it is ignored");
    }
  };
  client.onSceneDocumentRefused = [&world](const std::string& why) {
    if (CustomLevelLoader* loader = world.FindObjectOfType<CustomLevelLoader>()) {
      loader->Refuse(why);
    }
  };
}

}  // namespace vendle
