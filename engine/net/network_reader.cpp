/*
 * Decodes primitive values, packed integers, strings and arrays from a byte span, moving position_
 * forward as it goes. Fixed-size values go through ReadLittleEndian and raw runs through
 * ReadBytes; both call Require before touching data_, so a short read throws with position_ still
 * in front of that value.
 */
#include "engine/net/network_reader.h"

#include <bit>

#include "engine/core/utf8.h"
#include "engine/net/network_writer.h"

namespace engine {

void NetworkReader::Require(size_t count) const {
  if (count > remaining()) {
    throw NetworkReadError("read of " + std::to_string(count) + " bytes with " +
                           std::to_string(remaining()) + " left");
  }
}

uint64_t NetworkReader::ReadLittleEndian(int bytes) {
  Require(static_cast<size_t>(bytes));
  uint64_t value = 0;
  // The lowest byte comes first: 0x34 0x12 gives 0x1234. The cast widens each byte before the
  // shift, which reaches 56 bits for an eight-byte value.
  for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(data_[position_ + i]) << (8 * i);
  position_ += static_cast<size_t>(bytes);
  return value;
}

uint8_t NetworkReader::ReadByte() {
  return static_cast<uint8_t>(ReadLittleEndian(1));
}
uint16_t NetworkReader::ReadUInt16() {
  return static_cast<uint16_t>(ReadLittleEndian(2));
}
uint64_t NetworkReader::ReadUInt64() {
  return ReadLittleEndian(8);
}

float NetworkReader::ReadFloat() {
  return std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(4)));
}

Vec2 NetworkReader::ReadVector2() {
  float x = ReadFloat();
  return {x, ReadFloat()};
}

Vec3 NetworkReader::ReadVector3() {
  float x = ReadFloat();
  float y = ReadFloat();
  return {x, y, ReadFloat()};
}

// The first byte is the value itself or selects the form. 242 then 5 gives 240 + 256 + 5 = 501;
// 249 then 1 and 2 gives 2288 + 256 + 2 = 2546; 250 to 255 announce 3 to 8 little-endian bytes.
uint64_t NetworkReader::ReadPackedUInt64() {
  uint64_t first = ReadByte();
  if (first <= 240) return first;
  if (first <= 248) return 240 + 256 * (first - 241) + ReadByte();
  if (first == 249) {
    uint64_t high = ReadByte();
    return 2288 + 256 * high + ReadByte();
  }
  return ReadLittleEndian(static_cast<int>(first - 250 + 3));
}

uint32_t NetworkReader::ReadPackedUInt32() {
  uint64_t value = ReadPackedUInt64();
  if (value > UINT32_MAX) throw NetworkReadError("packed value too large for 32 bits");
  return static_cast<uint32_t>(value);
}

int32_t NetworkReader::ReadPackedInt32() {
  uint32_t zigzag = ReadPackedUInt32();
  // Undoes zigzag, where the lowest bit is the sign: 0, 1, 2, 3 become 0, -1, 1, -2. For 3, 1 is
  // XORed with all ones, which gives -2.
  return static_cast<int32_t>((zigzag >> 1) ^ (0u - (zigzag & 1u)));
}

int64_t NetworkReader::ReadPackedInt64() {
  uint64_t zigzag = ReadPackedUInt64();
  return static_cast<int64_t>((zigzag >> 1) ^ (0ull - (zigzag & 1ull)));
}

std::optional<std::string> NetworkReader::ReadString() {
  uint16_t length = ReadUInt16();
  if (length == 0) return std::nullopt;
  // The stored length is one more than the byte count, so 0 means no string, 1 an empty one and 6
  // five bytes.
  size_t bytes = length - 1u;
  if (bytes > kMaxStringBytes) throw NetworkReadError("string longer than 32767 bytes");
  std::span<const uint8_t> bytesRead = ReadBytes(bytes);
  std::string text(bytesRead.begin(), bytesRead.end());
  if (!IsValidUtf8(text)) throw NetworkReadError("string is not UTF-8");
  return text;
}

NetworkIdentity* NetworkReader::ReadNetworkIdentity() {
  uint32_t netId = ReadPackedUInt32();
  // The id is read before this test, so the reader moves past it even without a lookup.
  if (netId == 0 || !lookup_) return nullptr;
  return lookup_->FindIdentity(netId);
}

std::optional<std::vector<float>> NetworkReader::ReadFloatArray() {
  int32_t count = ReadPackedInt32();
  if (count < 0) return std::nullopt;
  // Widened to 64 bits because a count of 2^30 times 4 would wrap to 0 in 32 bits and pass.
  if (static_cast<uint64_t>(count) * 4 > remaining()) {
    throw NetworkReadError("float array of " + std::to_string(count) + " with " +
                           std::to_string(remaining()) + " bytes left");
  }
  std::vector<float> values(static_cast<size_t>(count));
  for (float& value : values) value = ReadFloat();
  return values;
}

std::span<const uint8_t> NetworkReader::ReadBytes(size_t count) {
  Require(count);
  // A view into the message, not a copy: it is valid only as long as the buffer behind data_.
  std::span<const uint8_t> bytes = data_.subspan(position_, count);
  position_ += count;
  return bytes;
}

}  // namespace engine
