#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "game/player/stickman_controller.h"

namespace vendle {

/// Drives a figure from the keyboard and mouse: arrows walk, Shift sprints, a mouse button held
/// aims both arms at the pointer, L toggles limp. VENDLE_FIGURE_LAB=stand|walk|run|aim|limp
/// plays one of these by itself (=getup lies limp from 0.4 s to 2.4 s, then gets up), and =menu
/// watches the title-screen figure (for screenshots).
class FigureLabDriver final : public engine::Component {
 public:
  engine::Ref<StickmanController> controller;
  engine::Ref<StickmanController> menuFigure;
  engine::Ref<engine::Camera> view;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Vec3 AimAt(engine::Vec2 screen) const;
  void Play(StickmanController& figure);

  std::string script_;
  bool limp_ = false;
};

}  // namespace vendle
