#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "content/content.h"
#include "content/player/figure_shape.h"
#include "content/player/stickman.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_controller.h"
#include "tests/support/quiet_world.h"

namespace testing_support {

/// A headless World with the game's content, flat static ground at y = 0 and figures on it.
class FigureWorld {
 public:
  static constexpr float kStep = 0.02f;

  FigureWorld() : world(Quiet()) {
    content::Install(world);
    world.Build([&] { Box("Ground", {0, -0.5f}, {400, 1}); });
  }

  engine::GameObject& Box(const char* name, engine::Vec2 center, engine::Vec2 size) {
    engine::GameObject& box = world.CreateObject(name);
    box.transform().SetPosition(center);
    box.AddComponent<engine::BoxCollider2D>().SetSize(size);
    return box;
  }

  vendle::StickmanController& Spawn(engine::Vec2 feet = {0, 0}) {
    auto& figure = content::SpawnFigure(world, feet);
    world.Tick(kStep);
    return figure;
  }

  /// Ticks frames of one fixed step each for `seconds`, calling `each` after every frame.
  void Run(float seconds, const std::function<void()>& each = {}) {
    int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) {
      world.Tick(kStep);
      if (each) each();
    }
  }

  engine::World world;
};

inline vendle::Ragdoll& Body(vendle::StickmanController& figure) {
  return *figure.rag;
}

inline engine::Rigidbody2D& Part(vendle::StickmanController& figure, int index) {
  return *figure.rag->ragdoll->GetChild(index)->gameObject().GetComponent<engine::Rigidbody2D>();
}

inline engine::Rigidbody2D& Torso(vendle::StickmanController& figure) {
  return Part(figure, content::figure::kTorso);
}

/// Degrees the torso leans away from upright, whichever way and however often it turned.
inline float Tilt(vendle::StickmanController& figure) {
  float wrapped = std::remainder(Torso(figure).rotation(), 360.0f);
  return std::fabs(wrapped);
}

/// The joints still holding the body together.
inline size_t JointCount(vendle::StickmanController& figure) {
  const engine::GameObject& body = figure.rag->gameObject();
  return body.GetComponentsInChildren<engine::HingeJoint2D>().size() +
         body.GetComponentsInChildren<engine::FixedJoint2D>().size();
}

inline constexpr size_t kBodyJoints = content::figure::kPartCount - 1;

}  // namespace testing_support
