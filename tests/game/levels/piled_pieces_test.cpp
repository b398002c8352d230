#include "game/levels/piled_pieces.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/levels/level.h"

namespace {

using vendle::Level;
using vendle::LevelObject;

// `count` crates, the i-th where `at(i)` puts it.
Level Crates(int count, engine::Vec2 scale, bool moving, const std::function<engine::Vec2(int)>& at) {
  Level level;
  for (int i = 0; i < count; ++i) level.levelObjects.push_back({"Crate", at(i), scale, 0, moving});
  return level;
}

// A level whose moving pieces lie in a pile is refused as it is read, whatever reads it (the
// editor, the level list, a host and its clients), before physics pairs every two of them;
// towers, rows and piles of static pieces are levels like any other.
TEST(PiledPieces, APileOfMovingPiecesIsRefusedAndEverythingElseRead) {
  const int most = vendle::kMostOverlappedPieces;
  auto oneSpot = [](int) { return engine::Vec2{3, 7}; };
  struct Case {
    const char* what;
    Level level;
    bool refused;
  };
  const Case cases[] = {
      {"20,000 crates at scale 100 in one spot", Crates(20000, {100, 100}, true, oneSpot), true},
      {"2,000 crates in one spot", Crates(2000, {1, 1}, true, oneSpot), true},
      {"one crate more than a pile may hold", Crates(most + 2, {1, 1}, true, oneSpot), true},
      {"as many crates as a pile may hold", Crates(most + 1, {1, 1}, true, oneSpot), false},
      {"2,000 crates in a tower", Crates(2000, {1, 1}, true, [](int i) {
         return engine::Vec2{0, static_cast<float>(i)};
       }), false},
      {"20,000 crates at scale 10 side by side", Crates(20000, {10, 10}, true, [](int i) {
         return engine::Vec2{static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 10};
       }), false},
      {"2,000 static blocks in one spot", Crates(2000, {1, 1}, false, oneSpot), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    std::optional<Level> read = vendle::ParseLevel(vendle::SerializeLevel(c.level), error);
    EXPECT_EQ(!read, c.refused) << error;
    if (c.refused) {
      EXPECT_NE(error.find("piled on one another: the \"Crate\" at (3, 7) overlaps more than 64"),
                std::string::npos)
          << error;
    }
  }
}

}  // namespace
