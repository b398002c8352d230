/*
 * Wraps the engine's widget builders so that each widget leaves here with the theme's colours,
 * sizes and corners. The functions hold no state: they create the widget, overwrite its look and
 * return a reference, which callers may adjust further. Dialog builds on Panel, and both button
 * builders go through StyleButton, so a change there reaches the whole interface.
 */
#include "content/ui/theme.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace content::theme {

namespace ui = engine::ui;

// Turns keyboard navigation on by default; canvases shown during play switch it off again after
// this call.
engine::GameObject& Canvas(engine::World& world, std::string name, int sortingOrder) {
  engine::GameObject& canvas = ui::CreateCanvas(world, std::move(name), sortingOrder);
  canvas.GetComponent<engine::Canvas>()->keyboardNavigation = true;
  // The ring colour belongs to the world's UI system, not to this canvas, so it applies to all
  // canvases. Setting it again for each one does no harm.
  world.Get<engine::UISystem>().focusRingColor = kFocusRing;
  return canvas;
}

// Returns the inner panel, not the dimming layer. To show or hide the whole dialog, callers must
// switch the panel's parent.
engine::Panel& Dialog(engine::Transform& parent, std::string name, engine::Vec2 size) {
  // The name is copied here because it is needed again below: "Settings" names the layer and
  // "Settings Panel" the panel.
  engine::GameObject& shade = ui::CreateFill(parent, name);
  shade.AddComponent<engine::Panel>().color = kBackdrop;
  engine::Panel& panel =
      Panel(shade.transform(), std::move(name) + " Panel", {{0.5f, 0.5f}, {}, size});
  panel.modal = true;
  return panel;
}

engine::Panel& Panel(engine::Transform& parent, std::string name, const ui::Box& box) {
  engine::Panel& panel = ui::CreatePanel(parent, std::move(name), box, kPanel);
  panel.cornerRadius = kCorner;
  return panel;
}

engine::Text& Title(engine::Transform& parent, std::string name, std::string text,
                    const ui::Box& box) {
  engine::Text& label = ui::CreateText(parent, std::move(name), std::move(text), box, kTitleSize,
                                       engine::TextAlign::kCenter);
  label.color = kTitle;
  label.wrap = false;
  return label;
}

// Shares the title's colour at a smaller size, and leaves wrapping at the builder's default where
// Title turns it off.
engine::Text& Heading(engine::Transform& parent, std::string name, std::string text,
                      const ui::Box& box) {
  engine::Text& label = ui::CreateText(parent, std::move(name), std::move(text), box, kHeadingSize,
                                       engine::TextAlign::kCenter);
  label.color = kTitle;
  return label;
}

engine::Text& Body(engine::Transform& parent, std::string name, std::string text,
                   const ui::Box& box, engine::TextAlign align) {
  engine::Text& label =
      ui::CreateText(parent, std::move(name), std::move(text), box, kBodySize, align);
  label.color = kText;
  return label;
}

// Does nothing for a button without a caption.
void StyleCaption(engine::Button& button, Color color, float size) {
  if (engine::Text* caption = ui::CaptionOf(button.gameObject())) {
    caption->color = color;
    caption->fontSize = size;
  }
}

// Sets all four state colours, the corners and the caption. Calling it again on an existing button
// switches it between the two looks, but also resets the caption to the body size.
void StyleButton(engine::Button& button, bool quiet) {
  button.normalColor = quiet ? kQuietButton : kButton;
  button.highlightedColor = quiet ? kQuietButtonHover : kButtonHover;
  // A quiet button darkens to the inset colour when pressed; the main one uses its own darker
  // shade.
  button.pressedColor = quiet ? kInset : kButtonPressed;
  button.disabledColor = kButtonDisabled;
  button.cornerRadius = kCorner;
  StyleCaption(button, quiet ? kText : kButtonText);
}

engine::Button& Button(engine::Transform& parent, std::string name, std::string label,
                       const ui::Box& box) {
  engine::Button& button = ui::CreateButton(parent, std::move(name), std::move(label), box);
  StyleButton(button, false);
  return button;
}

engine::Button& QuietButton(engine::Transform& parent, std::string name, std::string label,
                            const ui::Box& box) {
  engine::Button& button = ui::CreateButton(parent, std::move(name), std::move(label), box);
  StyleButton(button, true);
  return button;
}

engine::InputField& Field(engine::Transform& parent, std::string name, std::string placeholder,
                          const ui::Box& box) {
  engine::InputField& field =
      ui::CreateInputField(parent, std::move(name), std::move(placeholder), box);
  field.fontSize = kBodySize;
  return field;
}

engine::Dropdown& Dropdown(engine::Transform& parent, std::string name,
                           std::vector<std::string> options, const ui::Box& box) {
  engine::Dropdown& dropdown = ui::CreateDropdown(parent, std::move(name), std::move(options), box);
  dropdown.fontSize = kBodySize;
  return dropdown;
}

engine::ScrollList& List(engine::Transform& parent, std::string name, const ui::Box& box) {
  engine::ScrollList& list = ui::CreateScrollList(parent, std::move(name), box);
  list.color = kInset;
  // Entries are 7 apart, half of the 14 left around the list's edge.
  list.spacing = kSpacing * 0.5f;
  list.padding = kSpacing;
  return list;
}

}  // namespace content::theme
