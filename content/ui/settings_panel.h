#pragma once

namespace engine {
class Transform;
}

namespace vendle {
class SettingsMenu;
}

namespace content {

/// The settings dialog on a canvas (hidden until opened): window, advertisements, the network
/// overlay, the three volumes, the controller's dead zone and every action's two bindings.
vendle::SettingsMenu& BuildSettingsPanel(engine::Transform& canvas);

}  // namespace content
