#pragma once

#include <string>

#include "engine/core/component.h"

namespace vendle {

/// Stands in for a scene this build does not have yet: back to the main menu at once, with
/// `message` shown there.
class ScenePlaceholder final : public engine::Component {
 public:
  std::string message;
  void Start() override;
};

}  // namespace vendle
