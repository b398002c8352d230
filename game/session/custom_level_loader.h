#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace vendle {

/// Builds the saved level of the custom level scene, once on every peer, after the scene has
/// loaded and before the players' first bodies: the host builds the selected level
/// (LevelSelector) from its file's text as soon as the scene has loaded and hands that text
/// to the server, which sends it to every client before the scene's objects; a client builds
/// what came.
/// What went wrong shows in `message`; the session goes on.
class CustomLevelLoader final : public engine::Component {
 public:
  engine::Ref<engine::Text> message;

  /// A client: builds the document the host sent, unless this scene has built one already.
  void BuildReceived(std::span<const uint8_t> document);
  /// A client: the host's document was refused on its way.
  void Refuse(const std::string& why);

  void OnSceneLoaded(const engine::Scene& scene) override;

 private:
  /// The one place a peer builds a level from its document (every peer the same bytes).
  void Build(std::span<const uint8_t> document, bool onServer);
  void Show(const std::string& text);

  bool built_ = false;
};

/// Lets the client take custom levels from its host: the size it accepts
/// (kMaxLevelDocumentBytes), the tint of networked pieces, and the documents themselves,
/// handed to the scene's CustomLevelLoader (refused where the scene has none).
void ReceiveCustomLevels(engine::World& world);

}  // namespace vendle
