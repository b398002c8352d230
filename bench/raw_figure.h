#pragma once

// The stick figure's parts and joints as plain Box2D, for benchmarks that compare the engine
// with Box2D alone on the same bodies.
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "content/player/figure_shape.h"
#include "engine/core/math.h"

namespace bench {

/// Adds one figure standing at x, in the same places and with the same masses as the template;
/// returns its bodies in the order of the template's parts.
inline std::vector<b2Body*> AddRawFigure(b2World& world, float x) {
  using namespace content::figure;
  std::vector<b2Body*> bodies;
  for (const Part& part : kParts) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, CenterY(part));
    def.allowSleep = false;  // posed figures never sleep either
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.density = part.mass / Area(part);
    fixture.friction = 0.4f;
    b2CircleShape circle;
    b2PolygonShape capsule;
    if (part.shape == Shape::kCircle) {
      circle.m_radius = part.radius;
      fixture.shape = &circle;
    } else {
      // An eight-sided outline, as the physics layer approximates a capsule.
      float half = (part.top - part.bottom) / 2;
      b2Vec2 points[8];
      for (int i = 0; i < 8; ++i) {
        float angle = engine::kPi * (static_cast<float>(i % 4) / 3.0f) + (i < 4 ? 0 : engine::kPi);
        float capY = i < 4 ? half : -half;
        points[i].Set(part.radius * std::cos(angle), capY + part.radius * std::sin(angle));
      }
      capsule.Set(points, 8);
      fixture.shape = &capsule;
    }
    fixture.filter.groupIndex = -1;  // a figure's parts never collide with each other
    body->CreateFixture(&fixture);
    bodies.push_back(body);
  }
  for (size_t i = 0; i < kParts.size(); ++i) {
    const Part& part = kParts[i];
    if (part.parent < 0) continue;
    b2Vec2 anchor(x, part.jointY);
    if (part.joint == Joint::kWeld) {
      b2WeldJointDef weld;
      weld.Initialize(bodies[part.parent], bodies[i], anchor);
      world.CreateJoint(&weld);
    } else {
      b2RevoluteJointDef hinge;
      hinge.Initialize(bodies[part.parent], bodies[i], anchor);
      if (i == kLeftThigh || i == kRightThigh) {
        hinge.enableLimit = true;
        hinge.lowerAngle = -60 * engine::kDeg2Rad;
        hinge.upperAngle = 120 * engine::kDeg2Rad;
      }
      world.CreateJoint(&hinge);
    }
  }
  return bodies;
}

}  // namespace bench
