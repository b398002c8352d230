#include "game/levels/level.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json.h"

namespace vendle {

namespace {

void WriteVec2(engine::JsonWriter& writer, const char* key, engine::Vec2 value) {
  writer.Key(key).BeginObject().Key("x").Float(value.x).Key("y").Float(value.y).EndObject();
}

engine::Vec2 ReadVec2(engine::JsonReader& entry, const char* key) {
  engine::JsonReader vector = entry.Object(key);
  return {vector.Float("x", 0), vector.Float("y", 0)};
}

float ClampMagnitude(float value, float low, float high) {
  float magnitude = engine::math::Clamp(std::fabs(value), low, high);
  return std::signbit(value) ? -magnitude : magnitude;
}

}  // namespace

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;  // -1e-9 + 360 rounds up to 360
}

std::string SerializeLevel(const Level& level) {
  engine::JsonWriter writer;
  writer.Reserve(32 + level.levelObjects.size() * 200);
  writer.BeginObject().Key("levelObjects").BeginArray();
  for (const LevelObject& object : level.levelObjects) {
    writer.BeginObject().Key("prefabName").String(object.prefabName);
    WriteVec2(writer, "position", object.position);
    WriteVec2(writer, "scale", object.scale);
    writer.Key("rotation").Float(object.rotation).Key("physics").Bool(object.physics);
    const engine::Color& c = object.color;
    writer.Key("color").BeginObject().Key("x").Float(c.r).Key("y").Float(c.g);
    writer.Key("z").Float(c.b).Key("w").Float(c.a).EndObject();
    writer.EndObject();
  }
  writer.EndArray().EndObject();
  return writer.Take();
}

std::optional<Level> ParseLevel(std::string_view text, std::string& error) {
  if (text.size() > kMaxLevelFileBytes) {
    error = "it is larger than " + std::to_string(kMaxLevelFileBytes >> 20) + " MiB";
    return std::nullopt;
  }
  std::optional<nlohmann::json> document = engine::JsonReader::Parse(text, error);
  if (!document) return std::nullopt;
  engine::JsonReader root(*document);
  const nlohmann::json* entries = root.Array("levelObjects");
  if (entries && entries->size() > kMaxLevelObjects) {
    error = "it holds " + std::to_string(entries->size()) + " objects; at most " +
            std::to_string(kMaxLevelObjects) + " are allowed";
    return std::nullopt;
  }
  Level level;
  if (entries) {
    level.levelObjects.reserve(entries->size());
    for (size_t i = 0; i < entries->size() && root.ok(); ++i) {
      engine::JsonReader entry = root.Element("levelObjects", i, (*entries)[i]);
      LevelObject& object = level.levelObjects.emplace_back();
      object.prefabName = entry.String("prefabName", "");
      object.position = ReadVec2(entry, "position");
      object.scale = ReadVec2(entry, "scale");
      object.rotation = entry.Float("rotation", 0);
      object.physics = entry.Bool("physics", false);
      engine::JsonReader color = entry.Object("color");
      object.color = {color.Float("x", 0), color.Float("y", 0), color.Float("z", 0),
                      color.Float("w", 1)};
    }
  }
  if (!root.ok()) {
    error = root.errors().front();
    return std::nullopt;
  }
  return level;
}

engine::Vec2 WithinScaleLimits(engine::Vec2 scale) {
  return {ClampMagnitude(scale.x, kMinLevelScale, kMaxLevelScale),
          ClampMagnitude(scale.y, kMinLevelScale, kMaxLevelScale)};
}

LevelObject WithinLevelLimits(LevelObject object) {
  for (float* coordinate : {&object.position.x, &object.position.y}) {
    *coordinate = engine::math::Clamp(*coordinate, -kMaxLevelCoordinate, kMaxLevelCoordinate);
  }
  object.scale = WithinScaleLimits(object.scale);
  object.rotation = Wrap360(object.rotation);
  engine::Color& c = object.color;
  c = {engine::math::Clamp01(c.r), engine::math::Clamp01(c.g), engine::math::Clamp01(c.b),
       engine::math::Clamp01(c.a)};
  return object;
}

}  // namespace vendle
