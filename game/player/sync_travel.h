#pragma once

#include <optional>

#include "engine/core/math.h"

namespace vendle {

/// The fastest a figure's main body moves, in units a second: as fast as physics moves any
/// body at the fixed step of 0.02 s (Box2D's limit of 2 units a step). A run is 5, a blast
/// throws a figure at about 20, three blasts at once at about 45 and five at about 85.
inline constexpr float kFastestFigureSpeed = 100;
/// Steps of travel a figure may save up (8 units at the fastest): a burst of syncs after a
/// stall still passes, and a figure refused once catches up in the steps that follow; a jump
/// farther than that is refused however long the figure waited.
inline constexpr int kSavedTravelSteps = 4;

/// The server's account of where a client's figure may be. A sync may move the figure as far
/// as the fastest figure travels in one physics step, or in each step the server has run
/// since the last accepted sync; and all syncs together no farther than the server's steps
/// allow. So a client cannot send its figure through the level, neither in one sync nor in a
/// flood of small ones.
class SyncTravel {
 public:
  /// A new body stands at `position`: travel is counted from there.
  void Place(engine::Vec2 position);
  /// One physics step of the server: the figure may travel one step farther.
  void Step(float stepSeconds);
  /// True, with the figure now at `position`, when it could have got there; false leaves it
  /// where it was. Without a body nothing is accepted.
  bool Accept(engine::Vec2 position, float stepSeconds);
  /// The last accepted position.
  std::optional<engine::Vec2> at() const { return at_; }

 private:
  std::optional<engine::Vec2> at_;
  int steps_ = 0;    // server steps since the last accepted sync, up to kSavedTravelSteps
  float saved_ = 0;  // units the figure may still travel
};

}  // namespace vendle
