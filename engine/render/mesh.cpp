/*
 * Turns shapes into triangles with per-vertex colour, appended to shared vertex and index lists.
 * Lines and plain or rounded rectangles are reduced to an outline and passed to AddConvex, which
 * fills it and adds the soft rim. Gradient rectangles write their vertices directly. The outline
 * functions only append points to the caller's vector, so the caller clears it between shapes.
 */
#include "engine/render/mesh.h"

#include <cmath>

namespace engine {

namespace {

// Half of this width lies inside the outline and half outside, so a shape keeps its apparent size.
constexpr float kFringe = 1.0f;  // pixels of soft edge

// Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 128.
uint8_t Byte(float channel) { return static_cast<uint8_t>(math::Clamp01(channel) * 255.0f + 0.5f); }

Vertex MakeVertex(Vec2 at, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Vertex vertex;
  vertex.x = at.x;
  vertex.y = at.y;
  vertex.r = r;
  vertex.g = g;
  vertex.b = b;
  vertex.a = a;
  return vertex;
}

}  // namespace

// Builds two rings of vertices around the outline, one half a pixel inside with full colour and
// one half a pixel outside with zero alpha. A fan fills the inner ring and a band of quads joins
// the rings, so the rim fades out without multisampling. A square takes 8 vertices and 30 indices.
// Outlines with fewer than three distinct points or almost no area add nothing.
void Mesh::AddConvex(const Vec2* outline, int outlineCount, const Color& color) {
  if (outlineCount < 3 || color.a <= 0) return;
  // Repeated points (touching round corners) have no edge direction: drop them.
  unique_.clear();
  for (int i = 0; i < outlineCount; ++i) {
    // The limit is a squared distance, so points within 0.01 pixel of the last kept one are
    // dropped.
    if (unique_.empty() || (outline[i] - unique_.back()).SqrLength() > 1e-4f) unique_.push_back(outline[i]);
  }
  while (unique_.size() > 1 && (unique_.front() - unique_.back()).SqrLength() <= 1e-4f) unique_.pop_back();
  const Vec2* points = unique_.data();
  const int count = static_cast<int>(unique_.size());
  if (count < 3) return;
  float area = 0;
  // This sums twice the signed area; only its sign and whether it is near zero matter.
  for (int i = 0; i < count; ++i) area += Cross(points[i], points[(i + 1) % count]);
  if (std::fabs(area) < 1e-6f) return;
  const float outward = area > 0 ? 1.0f : -1.0f;  // flips edge normals to point outside

  const uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
  // Indices are relative to the whole batch, so the new vertices start after those of earlier
  // shapes.
  const int base = static_cast<int>(vertices.size());
  for (int i = 0; i < count; ++i) {
    Vec2 previous = points[(i + count - 1) % count], at = points[i], next = points[(i + 1) % count];
    Vec2 e0 = (at - previous).Normalized(), e1 = (next - at).Normalized();
    Vec2 n0{e0.y * outward, -e0.x * outward}, n1{e1.y * outward, -e1.x * outward};
    // Miter direction scaled so both edges move by the same distance; capped at sharp tips.
    Vec2 miter = (n0 + n1) * 0.5f;
    // At a right angle the half sum of the normals has squared length 0.5, and dividing by it
    // gives an offset of half a pixel along both edges. The floor of 0.25 keeps a sharp tip from
    // moving more than one pixel.
    float lengthSq = std::max(miter.SqrLength(), 0.25f);
    miter = miter / lengthSq * (kFringe * 0.5f);
    // Inner and outer vertices alternate, so point i has them at base + 2 * i and one past it;
    // both index loops below depend on this.
    vertices.push_back(MakeVertex(at - miter, r, g, b, a));
    vertices.push_back(MakeVertex(at + miter, r, g, b, 0));
  }
  for (int i = 1; i + 1 < count; ++i) {
    indices.insert(indices.end(), {base, base + 2 * i, base + 2 * (i + 1)});
  }
  for (int i = 0; i < count; ++i) {
    int inner0 = base + 2 * i, outer0 = inner0 + 1;
    int inner1 = base + 2 * ((i + 1) % count), outer1 = inner1 + 1;
    indices.insert(indices.end(), {inner0, outer0, outer1, inner0, outer1, inner1});
  }
}

void Mesh::AddLine(Vec2 a, Vec2 b, float width, const Color& color) {
  Vec2 along = (b - a).Normalized();
  // Coinciding ends give no direction to widen along, so nothing is drawn.
  if (along.SqrLength() == 0) return;
  // Lines thinner than a pixel are drawn one pixel wide.
  Vec2 side = Vec2{-along.y, along.x} * (std::max(width, 1.0f) * 0.5f);
  Vec2 quad[4] = {a + side, b + side, b - side, a - side};
  AddConvex(quad, 4, color);
}

void Mesh::AddRect(const PixelRect& rect, const Color& color, float cornerRadius) {
  // The radius can't exceed half the shorter side, or opposite corner arcs would cross.
  float radius = std::min({cornerRadius, rect.width * 0.5f, rect.height * 0.5f});
  if (radius < 1.0f) {
    Vec2 quad[4] = {{rect.x, rect.y},
                    {rect.x + rect.width, rect.y},
                    {rect.x + rect.width, rect.y + rect.height},
                    {rect.x, rect.y + rect.height}};
    AddConvex(quad, 4, color);
    return;
  }
  // Each corner takes a quarter of a full circle's segments: radius 10 gives 16 / 4 = 4, so five
  // points per corner.
  const int segments = std::max(2, outline::SegmentsFor(radius) / 4);
  Vec2 corners[4] = {{rect.x + rect.width - radius, rect.y + rect.height - radius},
                     {rect.x + radius, rect.y + rect.height - radius},
                     {rect.x + radius, rect.y + radius},
                     {rect.x + rect.width - radius, rect.y + radius}};
  std::vector<Vec2> points;
  points.reserve(4 * (segments + 1));
  // Corner centres are listed in the order the angle sweeps, so each arc covers its own quadrant
  // and the outline stays convex. Where arcs meet, AddConvex drops the repeated points.
  for (int c = 0; c < 4; ++c) {
    for (int s = 0; s <= segments; ++s) {
      float angle = (c * 90.0f + 90.0f * s / segments) * kDeg2Rad;
      points.push_back(corners[c] + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
  }
  AddConvex(points.data(), static_cast<int>(points.size()), color);
}

namespace outline {

int SegmentsFor(float radiusPixels) {
  // Radius 10 gives 16 segments; the upper limit is reached at radius 80.
  return std::clamp(static_cast<int>(radiusPixels * 0.8f) + 8, 10, 72);
}

// The first point isn't repeated at the end, since AddConvex closes the outline itself.
void Ellipse(Vec2 center, Vec2 radii, int segments, std::vector<Vec2>& out) {
  for (int i = 0; i < segments; ++i) {
    float angle = 2 * kPi * i / segments;
    out.push_back(center + Vec2{std::cos(angle) * radii.x, std::sin(angle) * radii.y});
  }
}

// Centred on the origin; segmentsPerEnd must be at least 1 because the angles are divided by it.
// Size (2, 6) gives radius 1 and end centres at y = 2 and -2. Equal sides give reach 0, a circle.
void Capsule(Vec2 size, int segmentsPerEnd, std::vector<Vec2>& out) {
  const bool vertical = size.y >= size.x;
  const float radius = (vertical ? size.x : size.y) * 0.5f;
  const float reach = (vertical ? size.y : size.x) * 0.5f - radius;
  // Two half circles joined by straight sides; the start angle turns them to face outwards.
  for (int end = 0; end < 2; ++end) {
    Vec2 center = vertical ? Vec2{0, end == 0 ? reach : -reach} : Vec2{end == 0 ? reach : -reach, 0};
    float start = (vertical ? 0.0f : -90.0f) + end * 180.0f;
    for (int i = 0; i <= segmentsPerEnd; ++i) {
      float angle = (start + 180.0f * i / segmentsPerEnd) * kDeg2Rad;
      out.push_back(center + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
  }
}

}  // namespace outline
// Only the corners carry colours and the renderer blends between them. The edges get no soft rim,
// so stacked rectangles meet without a faded seam.
void Mesh::AddGradientRect(const PixelRect& rect, const Color& top, const Color& bottom) {
  const int first = static_cast<int>(vertices.size());
  auto corner = [&](float x, float y, const Color& color) {
    vertices.push_back(MakeVertex({x, y}, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)));
  };
  corner(rect.x, rect.y, top);
  corner(rect.x + rect.width, rect.y, top);
  corner(rect.x + rect.width, rect.y + rect.height, bottom);
  corner(rect.x, rect.y + rect.height, bottom);
  for (int index : {0, 1, 2, 0, 2, 3}) indices.push_back(first + index);
}

}  // namespace engine
