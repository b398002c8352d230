#pragma once

#include <cstdint>

#include "engine/core/event_list.h"
#include "engine/input/binding.h"
#include "engine/ui/widget.h"

namespace engine {

/// Takes the next key or mouse button pressed while it listens, as when a key binding is being
/// changed. Listening takes the keyboard focus, so the key reaches neither the navigation nor
/// the game; Escape, or the focus moving elsewhere (Tab, a press on another widget), gives up.
/// Draws nothing.
class KeyCapture final : public Widget {
 public:
  KeyCapture() { raycastTarget = false; }

  /// The binding was taken: captured() holds it.
  EventList onCaptured;
  /// Listening ended without a binding.
  EventList onCancelled;

  void Listen();
  bool listening() const { return listening_; }
  const Binding& captured() const { return captured_; }

  /// While listening, and for the frame it stops in (so the key that ended it is nobody else's).
  bool capturesKeyboard() const override;
  void OnKeyboard(Input& input) override;
  void OnFocusLost() override;

 private:
  void Finish(const Binding* binding);

  bool listening_ = false;
  Binding captured_;
  uint64_t startFrame_ = 0;
  uint64_t stopFrame_ = UINT64_MAX;
};

}  // namespace engine
