#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class NetworkIdentity;

/// A message that does not decode: a short read, an over-long string or count, a string
/// that is not UTF-8.
struct NetworkReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Finds the local copy of a networked object by its network id.
class IdentityLookup {
 public:
  virtual ~IdentityLookup() = default;
  virtual NetworkIdentity* FindIdentity(uint32_t netId) const = 0;
};

/// Reads values in the game's network encodings. Never reads past the end: a short read,
/// a string over 32767 bytes or a count larger than the bytes left throws NetworkReadError
/// before anything is allocated, so a handler that reads all its values first applies nothing.
class NetworkReader {
 public:
  explicit NetworkReader(std::span<const uint8_t> data, const IdentityLookup* lookup = nullptr)
      : data_(data), lookup_(lookup) {}

  uint8_t ReadByte();
  bool ReadBool() { return ReadByte() != 0; }
  uint16_t ReadUInt16();
  uint64_t ReadUInt64();
  float ReadFloat();
  Vec2 ReadVector2();
  Vec3 ReadVector3();
  uint32_t ReadPackedUInt32();
  uint64_t ReadPackedUInt64();
  int32_t ReadPackedInt32();
  int64_t ReadPackedInt64();
  /// nullopt for the "no string" form; bytes that are not UTF-8 throw.
  std::optional<std::string> ReadString();
  /// The local copy with the id; nullptr for 0 or an id without a copy.
  NetworkIdentity* ReadNetworkIdentity();
  /// nullopt for a negative count.
  std::optional<std::vector<float>> ReadFloatArray();
  /// The next `count` bytes, checked against what is left.
  std::span<const uint8_t> ReadBytes(size_t count);

  size_t position() const { return position_; }
  size_t remaining() const { return data_.size() - position_; }

 private:
  void Require(size_t count) const;
  uint64_t ReadLittleEndian(int bytes);

  std::span<const uint8_t> data_;
  size_t position_ = 0;
  const IdentityLookup* lookup_;
};

}  // namespace engine
