/*
 * Forwards a component's requests to its game object and that object's world, which do the work.
 * The object pointer is null until the component is attached, so none of these calls but
 * SetEnabled with an unchanged flag may run in a constructor.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().Refresh(*this);
}

bool Component::destroyRequested() const {
  return destroyRequested_ || gameObject_->destroyRequested();
}

SequenceId Component::StartSequence(Sequence sequence) {
  return world().AddSequence(*this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) {
  // Id 0 cancels nothing.
  if (id != 0) world().CancelSequences(*this, id);
}

void Component::StopAllSequences() { world().CancelSequences(*this); }

}  // namespace engine
