#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace vendle {

/// The panel that closes a timed run: the level's name, this run's time, the best time (and
/// "New best!" when this run set it). The host chooses what comes next for everybody: the next
/// catalogue level (on the last level only the menu), the same level again, or the menu; a
/// client reads "Waiting for the host" instead of the buttons.
class RunResults final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> levelName;
  engine::Ref<engine::Text> runTime;
  engine::Ref<engine::Text> bestTime;
  engine::Ref<engine::GameObject> newBest;
  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<engine::GameObject> retryButton;
  engine::Ref<engine::GameObject> menuButton;
  engine::Ref<engine::GameObject> waiting;

  /// The results of the current scene, or nullptr.
  static RunResults* Find(engine::World& world);

  /// Shows the finished run of `elapsed` seconds; `best` is the stored best after it.
  void Show(float elapsed, float best, bool isNewBest);
  bool shown() const;

  // The host's buttons.
  void NextLevel();
  void Retry();
  void Menu();

  void Awake() override;

 private:
  bool RunsServer() const;
};

}  // namespace vendle
