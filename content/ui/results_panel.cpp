/*
 * Builds the results dialog on its own canvas and hands its parts to a RunResults component. The
 * fixed captions are written here, while the level name and both times start empty for the
 * component to fill. Button clicks go straight to RunResults methods.
 */
#include "content/ui/results_panel.h"

#include "content/ui/theme.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "game/session/run_results.h"

namespace content {

namespace {

using vendle::RunResults;

// Above the pause menu.
constexpr int kResultsCanvasOrder = 30;
constexpr float kButtonWidth = 200;

// The label serves as both object name and caption. The game object is returned, not the button,
// because RunResults keeps its choices as objects.
engine::GameObject& Choice(engine::Transform& at, const char* label, float x, RunResults& results,
                           void (RunResults::*action)(), bool quiet) {
  // Offsets of -220, 0 and 220 with a width of 200 leave gaps of 20.
  engine::ui::Box box{{0.5f, 0}, {x, 30}, {kButtonWidth, theme::kButtonHeight}};
  engine::Button& button =
      quiet ? theme::QuietButton(at, label, label, box) : theme::Button(at, label, label, box);
  button.onClick.Add(results, action);
  return button.gameObject();
}

}  // namespace

void BuildRunResults(engine::World& world) {
  engine::GameObject& canvasObject = theme::Canvas(world, "Results Canvas", kResultsCanvasOrder);
  // The component sits on the canvas, above the dialog, so hiding the dialog does not deactivate
  // the component's own object.
  auto& results = canvasObject.AddComponent<RunResults>();
  engine::Panel& panel = theme::Dialog(canvasObject.transform(), "Results", {720, 420});
  engine::Transform& at = panel.transform();
  theme::Body(at, "Finished", "Finished", {{0.5f, 1}, {0, -20}, {640, 34}}).color =
      theme::kMutedText;
  results.levelName = &theme::Heading(at, "Level Name", "", {{0.5f, 1}, {0, -58}, {640, 56}});
  results.runTime = &theme::Body(at, "Run Time", "", {{0.5f, 1}, {0, -130}, {640, 40}});
  results.bestTime = &theme::Body(at, "Best Time", "", {{0.5f, 1}, {0, -176}, {640, 40}});
  engine::Text& newBest = theme::Body(at, "New Best", "New best!", {{0.5f, 1}, {0, -222}, {640, 40}});
  newBest.color = theme::kGood;
  results.newBest = &newBest.gameObject();
  results.nextButton = &Choice(at, "Next level", -220, results, &RunResults::NextLevel, false);
  results.retryButton = &Choice(at, "Retry", 0, results, &RunResults::Retry, true);
  results.menuButton = &Choice(at, "Menu", 220, results, &RunResults::Menu, true);
  // Takes the same strip at the bottom as the three choices, so only one of the two can be
  // readable at a time.
  engine::Text& waiting =
      theme::Body(at, "Waiting", "Waiting for the host", {{0.5f, 0}, {0, 40}, {640, 40}});
  waiting.color = theme::kMutedText;
  results.waiting = &waiting.gameObject();
  // The parent is the dimming layer, so switching this object covers backdrop and dialog together.
  results.panel = &at.parent()->gameObject();
}

}  // namespace content
