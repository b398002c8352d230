/*
 * Provides the shared base for physics tests: a fresh world for each test, one-line builders for
 * boxes and bodies, and a component that logs notifications. A test builds its scene, attaches
 * Recorders to the objects it watches, calls Step() and compares the logs.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine::testing {

// Defined inline because several test sources include this header.
inline WorldSettings QuietSettings() {
  WorldSettings settings;
  settings.dataFolder = std::filesystem::temp_directory_path() / "vendle-physics-tests";
  settings.echoLog = false;
  return settings;
}

/// A World with its physics and helpers that build bodies in one line.
class PhysicsTest : public ::testing::Test {
 protected:
  // Declaration order matters: the scope and the physics reference are both made from the world,
  // and reverse destruction ends the scope before the world goes.
  World world{QuietSettings()};
  World::Scope scope{world};
  Physics2D& physics = world.Get<Physics2D>();

  /// One frame of exactly one fixed step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world.Tick(world.time().fixedDeltaTime);
  }

  // Has no body of its own. With a parent that carries one, the collider joins that body as a
  // further shape.
  GameObject& Box(const std::string& name, Vec2 position, Vec2 size = {1, 1},
                  Transform* parent = nullptr) {
    GameObject& object = world.CreateObject(name, parent);
    object.transform().SetPosition(position);
    object.AddComponent<BoxCollider2D>().SetSize(size);
    return object;
  }

  /// A box with a body of the given type.
  Rigidbody2D& BodyBox(const std::string& name, Vec2 position, Vec2 size = {1, 1},
                       RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    GameObject& object = Box(name, position, size);
    Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
    body.SetBodyType(type);
    return body;
  }

  // The top lies at y 0 (-0.5 plus half the height of 1), so a 1 x 1 box centred at y 0.5 just
  // rests on it.
  GameObject& Ground() { return Box("Ground", {0, -0.5f}, {40, 1}); }
};

/// Writes every physics notification it gets as "Kind:OtherName".
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}

  void OnTriggerEnter2D(Collider2D& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay2D(Collider2D& other) override { Add("TriggerStay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override { Add("CollisionEnter", *c.collider); }
  void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", *c.collider); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", *c.collider); }
  void OnJointBreak2D(Joint2D& joint) override { log_.push_back("JointBreak:" + joint.name()); }

 private:
  void Add(const char* kind, const Component& other) {
    log_.push_back(std::string(kind) + ":" + other.name());
  }
  // Not owned: the vector must stay alive for as long as steps can still deliver notifications.
  std::vector<std::string>& log_;
};

}  // namespace engine::testing
