/*
 * Carries a placement's scale, optional body type and optional tint over the network and sets the
 * first two on an object. ReadPlacement takes the fields in the order WritePlacement appends them,
 * so the two must change together, and it checks each value before it is kept in the result that
 * is returned.
 */
#include "engine/net/placement.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {
constexpr uint8_t kNoBody = 0;
// Bytes are the enum value plus one, so a body type numbered after Static would be refused on read
// until this bound moves.
constexpr uint8_t kLastBodyType = static_cast<uint8_t>(RigidbodyType2D::Static) + 1;
}  // namespace

void WritePlacement(NetworkWriter& writer, const Placement& placement) {
  writer.WriteVector3(placement.scale);
  writer.WriteByte(placement.bodyType ? static_cast<uint8_t>(*placement.bodyType) + 1 : kNoBody);
  writer.WriteBool(placement.tint.has_value());
  if (placement.tint) {
    for (float channel : *placement.tint) writer.WriteFloat(channel);
  }
}

Placement ReadPlacement(NetworkReader& reader) {
  Placement placement;
  placement.scale = reader.ReadVector3();
  Require(placement.scale, Limit<Vec3>(kPlacementScale), "a placement's scale");
  uint8_t body = reader.ReadByte();
  if (body > kLastBodyType) throw NetworkRefusal("a placement's body type that is unknown");
  if (body != kNoBody) placement.bodyType = static_cast<RigidbodyType2D>(body - 1);
  // Without a tint the writer sends no channels, so reading them regardless would eat into
  // whatever follows the placement.
  if (reader.ReadBool()) {
    Tint tint;
    for (float& channel : tint) {
      channel = reader.ReadFloat();
      Require(channel, kTintChannel, "a placement's tint");
    }
    placement.tint = tint;
  }
  return placement;
}

void ApplyPlacement(GameObject& object, const Placement& placement) {
  object.transform().SetLocalScale(placement.scale);
  auto* body = object.GetComponent<Rigidbody2D>();
  // A missing type leaves the body as it is, and a type sent for an object without a body is
  // ignored.
  if (body && placement.bodyType) body->SetBodyType(*placement.bodyType);
}

}  // namespace engine
