#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

namespace vendle {

/// A line at the top of the screen that says what just happened ("Screenshot saved ...")
/// for kSeconds of unscaled time.
class ScreenNotice final : public engine::Component {
 public:
  static constexpr double kSeconds = 2;

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> text;

  /// Shows the message on the World's notice, if it has one.
  static void Show(engine::World& world, const std::string& message);
  bool shown() const;

  void Awake() override;
  void Update() override;

 private:
  double until_ = -1;
};

}  // namespace vendle
