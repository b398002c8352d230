/*
 * Puts the boxes into a Box2D tree, then queries it with each box in turn until one has too many
 * neighbours.
 */
#include "engine/physics/crowding.h"

#include <box2d/b2_dynamic_tree.h>

#include <vector>

namespace engine {

namespace {

// Counts the proxies a box overlaps besides its own, and stops past the most allowed.
struct OverlapCounter {
  int own;
  int most;
  int count = 0;
  bool QueryCallback(int proxy) {
    if (proxy != own) ++count;
    // Returning false ends the query: with most = 2, the third neighbour stops it at a count of 3.
    return count <= most;
  }
};

}  // namespace

std::optional<Crowded> FindCrowdedBox(std::span<const Box2> boxes, int most) {
  b2DynamicTree tree;
  std::vector<int> proxies;
  proxies.reserve(boxes.size());
  auto bounds = [](const Box2& box) {
    b2AABB aabb;
    aabb.lowerBound = {box.min.x, box.min.y};
    aabb.upperBound = {box.max.x, box.max.y};
    return aabb;
  };
  for (const Box2& box : boxes) proxies.push_back(tree.CreateProxy(bounds(box), nullptr));
  for (size_t i = 0; i < boxes.size(); ++i) {
    OverlapCounter counter{proxies[i], most};
    // Fat bounds include Box2D's margin, so boxes slightly apart can count too.
    tree.Query(&counter, tree.GetFatAABB(proxies[i]));
    if (counter.count > most) return Crowded{i, counter.count};
  }
  return std::nullopt;
}

}  // namespace engine
