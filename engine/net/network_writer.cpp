/*
 * Encodes numbers, vectors, strings, identity ids and float arrays as bytes appended to the
 * writer's single buffer. The fixed-width numbers go through WriteLittleEndian, which shifts the
 * value and so gives the same bytes whatever the host's byte order. Packed signed values are first
 * mapped to unsigned ones and end up in WritePackedUInt64, which picks the length from the size of
 * the value.
 */
#include "engine/net/network_writer.h"

#include <bit>
#include <cstring>

#include "engine/net/network_identity.h"

namespace engine {

namespace {
void WriteLittleEndian(std::vector<uint8_t>& buffer, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) buffer.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
}  // namespace

void NetworkWriter::WriteUInt16(uint16_t value) {
  WriteLittleEndian(buffer_, value, 2);
}
void NetworkWriter::WriteUInt64(uint64_t value) {
  WriteLittleEndian(buffer_, value, 8);
}

void NetworkWriter::WriteFloat(float value) {
  WriteLittleEndian(buffer_, std::bit_cast<uint32_t>(value), 4);
}

void NetworkWriter::WriteVector2(Vec2 value) {
  WriteFloat(value.x);
  WriteFloat(value.y);
}

void NetworkWriter::WriteVector3(Vec3 value) {
  WriteFloat(value.x);
  WriteFloat(value.y);
  WriteFloat(value.z);
}

void NetworkWriter::WritePackedUInt64(uint64_t value) {
  if (value <= 240) {
    WriteByte(static_cast<uint8_t>(value));
  } else if (value <= 2287) {
    // For 2287 the remainder is 2047, so the bytes are 241 + 7 = 248 and 255.
    WriteByte(static_cast<uint8_t>(241 + (value - 240) / 256));
    WriteByte(static_cast<uint8_t>((value - 240) % 256));
  } else if (value <= 67823) {
    WriteByte(249);
    WriteByte(static_cast<uint8_t>((value - 2288) / 256));
    WriteByte(static_cast<uint8_t>((value - 2288) % 256));
  } else {
    // The lead byte gives the length: 67824 fits 3 bytes and gets 250, a full 64-bit value takes 8
    // and gets 255. Testing bytes < 8 first avoids a shift by 64, which is undefined.
    int bytes = 3;
    while (bytes < 8 && (value >> (8 * bytes)) != 0) ++bytes;
    WriteByte(static_cast<uint8_t>(250 + bytes - 3));
    WriteLittleEndian(buffer_, value, bytes);
  }
}

void NetworkWriter::WritePackedInt32(int32_t value) {
  // The right shift gives all ones for a negative value, so 0, -1, 1, -2 become 0, 1, 2, 3 and
  // small negatives stay short.
  uint32_t zigzag = (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
  WritePackedUInt32(zigzag);
}

void NetworkWriter::WritePackedInt64(int64_t value) {
  uint64_t zigzag = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
  WritePackedUInt64(zigzag);
}

void NetworkWriter::WriteString(std::string_view value) {
  if (value.size() > kMaxStringBytes) {
    throw NetworkWriteError("string of " + std::to_string(value.size()) +
                            " bytes is longer than the limit of 32767");
  }
  // An empty string writes 1, which keeps 0 free for WriteNullString; the longest one writes 32768
  // and still fits 16 bits.
  WriteUInt16(static_cast<uint16_t>(value.size() + 1));
  WriteBytes(reinterpret_cast<const uint8_t*>(value.data()), value.size());
}

void NetworkWriter::WriteNetworkIdentity(const NetworkIdentity* identity) {
  WritePackedUInt32(identity ? identity->netId() : 0);
}

void NetworkWriter::WriteFloatArray(const std::vector<float>* values) {
  if (!values) {
    // Zig-zag turns -1 into the byte 1, while an empty array writes 0, so the two stay distinct.
    WritePackedInt32(-1);
    return;
  }
  WritePackedInt32(static_cast<int32_t>(values->size()));
  for (float value : *values) WriteFloat(value);
}

}  // namespace engine
