/*
 * Turns a level into JSON text and back, and brings single objects within the level limits.
 * Reading goes from bytes to text to a parsed level, which is then checked for piled pieces; a
 * failure at any stage returns nullopt. The limit functions stand apart from this path: neither
 * reading nor writing calls them here.
 */
#include "game/levels/level.h"

#include <cmath>

#include "engine/core/json.h"
#include "game/levels/level_reader.h"
#include "game/levels/piled_pieces.h"

namespace vendle {

namespace {

void WriteVec2(engine::JsonWriter& writer, const char* key, engine::Vec2 value) {
  writer.Key(key).BeginObject().Key("x").Float(value.x).Key("y").Float(value.y).EndObject();
}

// Limits the size but keeps the sign, so a mirrored scale stays mirrored: with limits 0.1 and 10,
// -20 becomes -10. Zero becomes the lower limit.
float ClampMagnitude(float value, float low, float high) {
  float magnitude = engine::math::Clamp(std::fabs(value), low, high);
  return std::signbit(value) ? -magnitude : magnitude;
}

}  // namespace

std::string SerializeLevel(const Level& level) {
  engine::JsonWriter writer;
  // A size estimate to spare regrowth, not a limit: 10 objects and 2 links reserve 32 + 2000 + 80
  // = 2112.
  writer.Reserve(32 + level.levelObjects.size() * 200 + level.links.size() * 40);
  writer.BeginObject().Key("levelObjects").BeginArray();
  for (const LevelObject& object : level.levelObjects) {
    writer.BeginObject().Key("prefabName").String(object.prefabName);
    WriteVec2(writer, "position", object.position);
    WriteVec2(writer, "scale", object.scale);
    writer.Key("rotation").Float(object.rotation).Key("physics").Bool(object.physics);
    const engine::Color& c = object.color;
    // The color's r, g, b and a are stored under the keys x, y, z and w.
    writer.Key("color").BeginObject().Key("x").Float(c.r).Key("y").Float(c.g);
    writer.Key("z").Float(c.b).Key("w").Float(c.a).EndObject();
    writer.EndObject();
  }
  writer.EndArray();
  // A level without links gets no "links" key at all, rather than an empty array.
  if (!level.links.empty()) {
    writer.Key("links").BeginArray();
    for (const LevelLink& link : level.links) {
      writer.BeginObject().Key("target").Unsigned(link.target).Key("input").Unsigned(link.input);
      writer.Key("source").Unsigned(link.source).EndObject();
    }
    writer.EndArray();
  }
  writer.EndObject();
  return writer.Take();
}

std::optional<Level> ParseLevel(std::string_view text, std::string& error) {
  // Checked before parsing, so oversized text is refused without the work of reading it.
  if (text.size() > kMaxLevelFileBytes) {
    error = "it is larger than " + std::to_string(kMaxLevelFileBytes >> 20) + " MiB";
    return std::nullopt;
  }
  std::optional<Level> level = ReadLevelText(text, error);
  if (!level) return std::nullopt;
  // A value here is the reason for refusal, so a level that parsed well can still be rejected.
  if (std::optional<std::string> piled = PiledPieces(*level)) {
    error = *piled;
    return std::nullopt;
  }
  return level;
}

std::optional<Level> ReadLevelDocument(std::span<const uint8_t> bytes, std::string& error) {
  // ParseLevel applies its own limit afterwards, so the smaller of the two decides.
  if (bytes.size() > kMaxLevelDocumentBytes) {
    error = "it is larger than " + std::to_string(kMaxLevelDocumentBytes >> 20) + " MiB";
    return std::nullopt;
  }
  return ParseLevel(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    error);
}

engine::Vec2 WithinScaleLimits(engine::Vec2 scale) {
  return {ClampMagnitude(scale.x, kMinLevelScale, kMaxLevelScale),
          ClampMagnitude(scale.y, kMinLevelScale, kMaxLevelScale)};
}

// Works on its own copy and returns it. Rotation is wrapped rather than clamped, because angles a
// full turn apart are the same.
LevelObject WithinLevelLimits(LevelObject object) {
  for (float* coordinate : {&object.position.x, &object.position.y}) {
    *coordinate = engine::math::Clamp(*coordinate, -kMaxLevelCoordinate, kMaxLevelCoordinate);
  }
  object.scale = WithinScaleLimits(object.scale);
  object.rotation = engine::math::Wrap360(object.rotation);
  engine::Color& c = object.color;
  c = {engine::math::Clamp01(c.r), engine::math::Clamp01(c.g), engine::math::Clamp01(c.b),
       engine::math::Clamp01(c.a)};
  return object;
}

}  // namespace vendle
