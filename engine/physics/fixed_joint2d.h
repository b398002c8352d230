#pragma once

#include "engine/physics/joint2d.h"

namespace engine {

/// Welds the own body to the connected body (or the world) in their poses at creation.
class FixedJoint2D : public Joint2D {
 public:
  Vec2 anchor;

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body& a, b2Body& b) override;

 private:
  Vec2 connectedAnchor_;
  float referenceAngle_ = 0;
};

}  // namespace engine
