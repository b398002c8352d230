#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {

struct WorldView;
class World;

/// An orthographic camera looking down the view axis from its transform's position.
/// Screen points are window pixels with the origin bottom-left and y up.
class Camera final : public Component {
 public:
  /// Half the visible height in world units.
  float orthographicSize = 5;
  Color backgroundColor = Color::Bytes(49, 77, 121);

  /// The main camera of the World (the first enabled one), or null.
  static Camera* main(World& world);

  float visibleHeight() const { return orthographicSize * 2; }
  float pixelsPerUnit() const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  /// The world point under a screen point, at z = 0.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;

  WorldView View() const;

  void OnEnable() override;
  void OnDisable() override;
};

/// Sets the camera's zoom from pixels per unit: the visible height in world units is the
/// reference height in pixels divided by assetsPPU. Applied every LateUpdate and before drawing.
class PixelPerfectCamera final : public Component {
 public:
  int assetsPPU = 100;
  /// Height in pixels of the picture the scene is drawn for; every window shows the same part
  /// of the world, scaled to fit. 0 uses the window height (a bigger window shows more).
  int referenceHeight = 0;

  void Apply();
  void LateUpdate() override { Apply(); }
};

}  // namespace engine
