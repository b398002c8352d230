#pragma once

#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/ui/ui_builder.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Panel;
class ScrollList;
class Text;
class Transform;
class World;
}  // namespace engine

/// The one look of every screen (title, lobby, pause menu, editor): colours, type sizes,
/// spacing and button states, and the builders that apply them.
namespace content::theme {

using engine::Color;

inline constexpr Color kSky = Color::Bytes(46, 62, 92);  // the world behind the title and editor
inline constexpr Color kBackdrop = Color::Bytes(6, 8, 14, 190);  // dims the world behind a menu
inline constexpr Color kPanel = Color::Bytes(34, 42, 62);
inline constexpr Color kInset = Color::Bytes(20, 25, 38);  // lists and wells inside panels
inline constexpr Color kText = Color::Bytes(236, 240, 246);
inline constexpr Color kMutedText = Color::Bytes(160, 170, 188);
inline constexpr Color kTitle = Color::Bytes(255, 204, 51);
inline constexpr Color kWarning = Color::Bytes(255, 128, 96);
inline constexpr Color kWarningPanel = Color::Bytes(74, 30, 30);
inline constexpr Color kButton = Color::Bytes(255, 204, 51);
inline constexpr Color kButtonHover = Color::Bytes(255, 224, 120);
inline constexpr Color kButtonPressed = Color::Bytes(214, 164, 30);
inline constexpr Color kButtonDisabled = Color::Bytes(110, 112, 120, 200);
inline constexpr Color kButtonText = Color::Bytes(24, 22, 18);
inline constexpr Color kQuietButton = Color::Bytes(62, 74, 98);  // secondary actions
inline constexpr Color kQuietButtonHover = Color::Bytes(84, 100, 130);
inline constexpr Color kFocusRing = Color::Bytes(120, 220, 255);
inline constexpr Color kGood = Color::Bytes(127, 220, 127);  // something running or done

inline constexpr float kTitleSize = 88;
inline constexpr float kHeadingSize = 38;
inline constexpr float kBodySize = 26;
inline constexpr float kSmallSize = 21;
inline constexpr float kFineSize = 13;  // a one-line key help
inline constexpr float kButtonHeight = 58;
inline constexpr float kRowHeight = 62;      // one entry of a list
inline constexpr float kToolRowHeight = 36;  // one row of a tool panel (the editor's)
inline constexpr float kSpacing = 14;
inline constexpr float kPadding = 28;
inline constexpr float kCorner = 12;

/// A screen-space canvas laid out at 1280x720 canvas units (so every window size shows the
/// same screen) with keyboard navigation.
engine::GameObject& Canvas(engine::World& world, std::string name, int sortingOrder = 0);
/// A full-screen dimming layer that takes the pointer, with a centred panel on it.
engine::Panel& Dialog(engine::Transform& parent, std::string name, engine::Vec2 size);
engine::Panel& Panel(engine::Transform& parent, std::string name, const engine::ui::Box& box);
engine::Text& Title(engine::Transform& parent, std::string name, std::string text,
                    const engine::ui::Box& box);
engine::Text& Heading(engine::Transform& parent, std::string name, std::string text,
                      const engine::ui::Box& box);
engine::Text& Body(engine::Transform& parent, std::string name, std::string text,
                   const engine::ui::Box& box,
                   engine::TextAlign align = engine::TextAlign::kCenter);
/// The main action of a screen.
engine::Button& Button(engine::Transform& parent, std::string name, std::string label,
                       const engine::ui::Box& box);
/// A secondary action (back, close, settings).
engine::Button& QuietButton(engine::Transform& parent, std::string name, std::string label,
                            const engine::ui::Box& box);
engine::InputField& Field(engine::Transform& parent, std::string name, std::string placeholder,
                          const engine::ui::Box& box);
engine::Dropdown& Dropdown(engine::Transform& parent, std::string name,
                           std::vector<std::string> options, const engine::ui::Box& box);
engine::ScrollList& List(engine::Transform& parent, std::string name, const engine::ui::Box& box);
/// Gives a button's caption the theme's colour and size.
void StyleCaption(engine::Button& button, Color color, float size = kBodySize);
/// The theme's states for a button (quiet: a secondary action).
void StyleButton(engine::Button& button, bool quiet);

}  // namespace content::theme
