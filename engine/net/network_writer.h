#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class NetworkIdentity;

/// A value that cannot be encoded (a string over the limit); the message is not sent.
struct NetworkWriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Longest string the wire carries, in UTF-8 bytes.
inline constexpr size_t kMaxStringBytes = 32767;

/// Appends values in the game's network encodings to a byte buffer.
class NetworkWriter {
 public:
  void WriteByte(uint8_t value) { buffer_.push_back(value); }
  void WriteBytes(const uint8_t* data, size_t size) {
    buffer_.insert(buffer_.end(), data, data + size);
  }
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  /// 2 bytes, least significant first.
  void WriteUInt16(uint16_t value);
  /// 8 bytes, least significant first (the discovery handshake).
  void WriteUInt64(uint64_t value);
  /// IEEE 754, least significant byte first.
  void WriteFloat(float value);
  void WriteVector2(Vec2 value);
  void WriteVector3(Vec3 value);
  /// 1 to 3 bytes up to 67823, then a byte 250..255 followed by 3..8 value bytes.
  void WritePackedUInt32(uint32_t value) { WritePackedUInt64(value); }
  void WritePackedUInt64(uint64_t value);
  /// Zig-zag coded, then packed.
  void WritePackedInt32(int32_t value);
  void WritePackedInt64(int64_t value);
  /// 2-byte length (bytes + 1), then the UTF-8 bytes; throws NetworkWriteError over the limit.
  void WriteString(std::string_view value);
  /// The "no string" form: a length of 0.
  void WriteNullString() { WriteUInt16(0); }
  /// The network id, 0 for none.
  void WriteNetworkIdentity(const NetworkIdentity* identity);
  /// Packed signed count (-1 for none), then the floats.
  void WriteFloatArray(const std::vector<float>* values);
  void WriteFloatArray(const std::optional<std::vector<float>>& values) {
    WriteFloatArray(values ? &*values : nullptr);
  }

  const std::vector<uint8_t>& data() const { return buffer_; }
  size_t size() const { return buffer_.size(); }
  void Clear() { buffer_.clear(); }

 private:
  std::vector<uint8_t> buffer_;
};

}  // namespace engine
