#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace vendle {

/// The two texts of a level entry, filled in the template.
class Btn final : public engine::Component {
 public:
  engine::Ref<engine::Text> level;
  engine::Ref<engine::Text> record;
};

}  // namespace vendle
