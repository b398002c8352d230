#include "game/player/name_labels.h"

#include <cmath>

namespace vendle {

namespace {

// An average letter of the label font is a little over half as wide as a line is high.
constexpr float kLetterWidth = 0.55f;

// Labels exactly a line apart touch without overlapping; the slack keeps a label raised onto
// another's line from counting as overlapping it again through rounding.
constexpr float kSlack = 1e-3f;

bool Overlap(engine::Vec2 a, float aWidth, engine::Vec2 b, float bWidth, float lineHeight) {
  return std::fabs(a.x - b.x) < (aWidth + bWidth) / 2 &&
         std::fabs(a.y - b.y) < lineHeight * (1 - kSlack);
}

}  // namespace

std::vector<engine::Vec2> StackNameLabels(const std::vector<NameLabel>& labels, float lineHeight) {
  std::vector<engine::Vec2> placed;
  placed.reserve(labels.size());
  for (const NameLabel& label : labels) {
    engine::Vec2 at = label.at;
    for (bool clear = false; !clear;) {
      clear = true;
      for (size_t i = 0; i < placed.size(); ++i) {
        if (!Overlap(at, label.width, placed[i], labels[i].width, lineHeight)) continue;
        at.y = placed[i].y + lineHeight;
        clear = false;
      }
    }
    placed.push_back(at);
  }
  return placed;
}

float NameWidth(size_t characters, float lineHeight) {
  return static_cast<float>(characters) * kLetterWidth * lineHeight;
}

}  // namespace vendle
