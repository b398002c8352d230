#pragma once

#include "engine/net/network_behaviour.h"

namespace vendle {

/// The server's edge detection of a signal: runs `rising` when `value` has turned true since
/// `last`, `falling` when it has turned false, then remembers `value` in `last`.
template <class Rising, class Falling>
void OnEdge(bool value, bool& last, Rising&& rising, Falling&& falling) {
  if (value != last) {
    if (value) {
      rising();
    } else {
      falling();
    }
  }
  last = value;
}

/// A boolean signal source. The server computes `value` (each subclass in its own way);
/// clients read their replicated copy.
class LogicOutput : public engine::NetworkBehaviour {
 public:
  SyncVar<bool> value{this};

 protected:
  LogicOutput() = default;
};

/// A numeric signal source. Every peer reads `value` off state it already shares (a
/// replicated body, say), so it is not synchronised itself.
class ValueOutput : public engine::NetworkBehaviour {
 public:
  float value = 0;
};

/// A mechanism that event lists switch on and off. Its starting `active` comes from the
/// scene or template. On a remote client Enable and Disable change only the local copy until
/// the server's next value for `active` arrives.
class LevelSwitchable : public engine::NetworkBehaviour {
 public:
  SyncVar<bool> active{this};

  virtual void Enable() { active = true; }
  virtual void Disable() { active = false; }

 protected:
  LevelSwitchable() = default;
};

}  // namespace vendle
