#pragma once

#include "engine/ui/widget.h"

namespace engine {

enum class JoystickKind {
  kFixed,     // the stick sits in the middle of its rectangle
  kFloating,  // the stick appears where a pointer goes down inside the rectangle
};

/// An on-screen stick. Direction() has components in -1..1 (length at most 1): the handle's
/// offset from the stick's centre over its reach; (0, 0) while no pointer holds it.
class Joystick final : public Widget {
 public:
  JoystickKind kind = JoystickKind::kFixed;
  /// Diameter of the floating stick, at most the shorter side of its area (a fixed stick
  /// fills the shorter side of its rectangle).
  float floatingSize = 180;
  /// Handle reach as a fraction of the stick's radius.
  float handleRange = 1;
  /// Offsets shorter than this fraction of the reach read as (0, 0).
  float deadZone = 0;
  Color backgroundColor{1, 1, 1, 0.25f};
  Color handleColor{1, 1, 1, 0.7f};

  Vec2 Direction() const { return direction_; }
  float Horizontal() const { return direction_.x; }
  float Vertical() const { return direction_.y; }
  bool held() const { return held_; }

  /// Centre and radius of the stick in canvas units.
  Vec2 center() const;
  float radius() const;

  void Draw(UIDrawContext& context) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override { Follow(event.position); }
  void OnPointerUp(const PointerEvent&) override { Release(); }
  void OnDisable() override;

 private:
  void Follow(Vec2 point);
  void Release();

  Vec2 direction_;
  Vec2 floatingCenter_;
  bool held_ = false;
};

}  // namespace engine
