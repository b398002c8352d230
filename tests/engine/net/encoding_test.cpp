/*
 * Pins down the bytes the network writer produces and checks that the reader turns them back into
 * the same values. Reads must follow the order of the writes, since the stream carries no type
 * tags. Malformed input is mostly built by hand, and the reader must throw NetworkReadError for it
 * instead of returning a partial value. Array counts and object references use the packed
 * integers, so a change to that encoding moves their bytes too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/network_reader.h"
#include "engine/net/network_writer.h"

namespace {

using engine::NetworkReader;
using engine::NetworkReadError;
using engine::NetworkWriter;
using Bytes = std::vector<uint8_t>;

struct PackedCase {
  uint64_t value;
  Bytes bytes;
};

TEST(PackedUnsignedTest, BoundariesEncodeAndDecode) {
  // Up to 240 the value is its own byte. Up to 2287 the excess over 240 is split: 2287 - 240 =
  // 0x7FF gives 0xF1 + 7 = 0xF8, then 0xFF. Up to 67823, 0xF9 precedes two bytes holding the value
  // minus 2288. Beyond that the first byte tells how many little-endian bytes follow, from 0xFA
  // for three to 0xFF for eight: 67824 = 0x0108F0 becomes FA F0 08 01.
  const std::vector<PackedCase> cases = {
      {0, {0x00}},
      {240, {0xF0}},
      {241, {0xF1, 0x01}},
      {2287, {0xF8, 0xFF}},
      {2288, {0xF9, 0x00, 0x00}},
      {67823, {0xF9, 0xFF, 0xFF}},
      {67824, {0xFA, 0xF0, 0x08, 0x01}},
      {(1u << 24) - 1, {0xFA, 0xFF, 0xFF, 0xFF}},
      {1u << 24, {0xFB, 0x00, 0x00, 0x00, 0x01}},
      {UINT32_MAX, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
      {uint64_t{1} << 32, {0xFC, 0x00, 0x00, 0x00, 0x00, 0x01}},
      {UINT64_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const PackedCase& c : cases) {
    NetworkWriter writer;
    writer.WritePackedUInt64(c.value);
    EXPECT_EQ(writer.data(), c.bytes) << c.value;
    NetworkReader reader(c.bytes);
    EXPECT_EQ(reader.ReadPackedUInt64(), c.value);
    EXPECT_EQ(reader.remaining(), 0u);
    // Both widths must produce identical bytes, so a value written by one can be read by the other
    // while it fits.
    if (c.value <= UINT32_MAX) {
      NetworkWriter narrow;
      narrow.WritePackedUInt32(static_cast<uint32_t>(c.value));
      EXPECT_EQ(narrow.data(), c.bytes) << c.value;
    }
  }
}

TEST(PackedUnsignedTest, ThirtyTwoBitReaderRefusesWiderValues) {
  // This is 2^32, whose low 32 bits are zero; a reader that truncated would quietly return 0.
  Bytes wide = {0xFC, 0x00, 0x00, 0x00, 0x00, 0x01};
  NetworkReader reader(wide);
  EXPECT_THROW(reader.ReadPackedUInt32(), NetworkReadError);
}

TEST(PackedSignedTest, ZigZagTable) {
  struct Case {
    int32_t value;
    Bytes bytes;
  };
  // ZigZag maps n >= 0 to 2n and n < 0 to -2n - 1, then packs the result, which keeps small
  // negatives short. So 11 becomes 22 (0x16), and -121 becomes 241, the first value that needs two
  // bytes.
  const std::vector<Case> cases = {
      {0, {0x00}},
      {-1, {0x01}},
      {1, {0x02}},
      {11, {0x16}},
      {-121, {0xF1, 0x01}},
      {120, {0xF0}},
      {INT32_MAX, {0xFB, 0xFE, 0xFF, 0xFF, 0xFF}},
      {INT32_MIN, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    NetworkWriter writer;
    writer.WritePackedInt32(c.value);
    EXPECT_EQ(writer.data(), c.bytes) << c.value;
    NetworkReader reader(c.bytes);
    EXPECT_EQ(reader.ReadPackedInt32(), c.value);
  }
  for (int64_t value : {int64_t{0}, int64_t{-1}, INT64_MAX, INT64_MIN, int64_t{-1234567890123}}) {
    NetworkWriter writer;
    writer.WritePackedInt64(value);
    NetworkReader reader(writer.data());
    EXPECT_EQ(reader.ReadPackedInt64(), value);
  }
  // The lowest value maps to UINT64_MAX: the 0xFF marker and eight 0xFF bytes.
  NetworkWriter min64;
  min64.WritePackedInt64(INT64_MIN);
  EXPECT_EQ(min64.data(), Bytes(9, 0xFF));
}

TEST(FixedEncodingTest, BoolFloatVectorsAndHandshake) {
  NetworkWriter writer;
  writer.WriteBool(true);
  writer.WriteBool(false);
  writer.WriteFloat(1.0f);
  writer.WriteVector2({-2.0f, 0.5f});
  writer.WriteVector3({0, 0, 1});
  writer.WriteUInt64(0x0102030405060708ull);
  // Numbers are little-endian: 1.0f is 0x3F800000 and goes out as 00 00 80 3F. The last row starts
  // with the end of the vector's z, then the handshake.
  Bytes expected = {0x01, 0x00,                                      //
                    0x00, 0x00, 0x80, 0x3F,                          // 1
                    0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x3F,  // -2, 0.5
                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                    0x80, 0x3F, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(writer.data(), expected);
  NetworkReader reader(writer.data());
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_EQ(reader.ReadFloat(), 1.0f);
  EXPECT_EQ(reader.ReadVector2(), (engine::Vec2{-2.0f, 0.5f}));
  EXPECT_EQ(reader.ReadVector3(), (engine::Vec3{0, 0, 1}));
  EXPECT_EQ(reader.ReadUInt64(), 0x0102030405060708ull);
  EXPECT_THROW(reader.ReadByte(), NetworkReadError);
}

TEST(StringEncodingTest, NoneEmptyTextAndLimits) {
  NetworkWriter writer;
  writer.WriteNullString();
  writer.WriteString("");
  writer.WriteString("hé");
  // The prefix is the byte count plus one, which leaves 0 for no string and 1 for an empty one.
  // The two-byte é makes the last text three bytes, so its prefix is 4.
  EXPECT_EQ(writer.data(), (Bytes{0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 'h', 0xC3, 0xA9}));
  NetworkReader reader(writer.data());
  EXPECT_EQ(reader.ReadString(), std::nullopt);
  EXPECT_EQ(reader.ReadString(), std::string());
  EXPECT_EQ(reader.ReadString(), std::string("hé"));

  // The longest text allowed: 32767 + 1 = 0x8000, stored low byte first as 00 80.
  std::string longest(32767, 'x');
  NetworkWriter limit;
  limit.WriteString(longest);
  ASSERT_EQ(limit.size(), 2u + 32767u);
  EXPECT_EQ(limit.data()[0], 0x00);
  EXPECT_EQ(limit.data()[1], 0x80);
  NetworkReader limitReader(limit.data());
  EXPECT_EQ(limitReader.ReadString(), longest);

  NetworkWriter tooLong;
  EXPECT_THROW(tooLong.WriteString(std::string(32768, 'x')), engine::NetworkWriteError);

  // A length of 32769 (32768 bytes) is refused even when the bytes are there.
  Bytes over = {0x01, 0x80};
  over.resize(2 + 32768, 'x');
  NetworkReader overReader(over);
  EXPECT_THROW(overReader.ReadString(), NetworkReadError);
}

TEST(StringEncodingTest, ShortStringFailsBeforeAllocating) {
  // The prefix 0x7FFF promises 32766 bytes, but two follow.
  Bytes truncated = {0xFF, 0x7F, 'a', 'b'};
  NetworkReader reader(truncated);
  EXPECT_THROW(reader.ReadString(), NetworkReadError);
}

// A string is its 2-byte length (bytes + 1) and bytes; only well-formed UTF-8 reads.
TEST(StringEncodingTest, TextThatIsNotUtf8MakesTheMessageMalformed) {
  struct Case {
    const char* what;
    Bytes text;
    bool valid;
  };
  // The refused cases include 0x28 where a continuation byte belongs, '/' spelled in two bytes,
  // the surrogate U+D800 and U+110000, one past the highest code point.
  const std::vector<Case> cases = {
      {"ascii", {'a', 'b'}, true},
      {"two, three and four bytes", {0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x99, 0x82}, true},
      {"highest code point", {0xF4, 0x8F, 0xBF, 0xBF}, true},
      {"stray bytes then a broken pair", {0xFF, 0xFE, 0xC3, 0x28}, false},
      {"lone continuation byte", {0x80}, false},
      {"truncated sequence", {0xE2, 0x82}, false},
      {"overlong slash", {0xC0, 0xAF}, false},
      {"surrogate", {0xED, 0xA0, 0x80}, false},
      {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, false},
  };
  for (const Case& test : cases) {
    Bytes message = {static_cast<uint8_t>(test.text.size() + 1), 0x00};
    message.insert(message.end(), test.text.begin(), test.text.end());
    NetworkReader reader(message);
    if (test.valid) {
      EXPECT_EQ(reader.ReadString(), std::string(test.text.begin(), test.text.end())) << test.what;
    } else {
      EXPECT_THROW(reader.ReadString(), NetworkReadError) << test.what;
    }
  }
}

TEST(FloatArrayEncodingTest, NoneAndElevenAngles) {
  NetworkWriter none;
  // The count is a packed signed integer, so "no array" is -1, which ZigZag turns into 0x01.
  none.WriteFloatArray(nullptr);
  EXPECT_EQ(none.data(), Bytes{0x01});

  std::vector<float> angles(11, 90.0f);
  NetworkWriter eleven;
  eleven.WriteFloatArray(&angles);
  ASSERT_EQ(eleven.size(), 1u + 44u);
  EXPECT_EQ(eleven.data()[0], 0x16);
  NetworkReader reader(eleven.data());
  EXPECT_EQ(reader.ReadFloatArray(), angles);

  NetworkReader noneReader(none.data());
  EXPECT_EQ(noneReader.ReadFloatArray(), std::nullopt);
  Bytes negative = {0x05};  // -3 reads as no array too
  NetworkReader negativeReader(negative);
  EXPECT_EQ(negativeReader.ReadFloatArray(), std::nullopt);
}

TEST(FloatArrayEncodingTest, CountBeyondTheBytesLeftFails) {
  // Four bytes per float makes 4294967292, which a signed 32-bit size would hold as -4, so a
  // careless comparison with the bytes left could pass.
  Bytes huge = {0xFB, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x3F};  // 1073741823 floats
  NetworkReader reader(huge);
  EXPECT_THROW(reader.ReadFloatArray(), NetworkReadError);
  Bytes twoOfOne = {0x04, 0x00, 0x00, 0x80, 0x3F};
  NetworkReader shortReader(twoOfOne);
  EXPECT_THROW(shortReader.ReadFloatArray(), NetworkReadError);
}

TEST(SyncPayloadTest, SeventyEightBytes) {
  NetworkWriter writer;
  std::vector<float> angles(11, 0.0f);
  writer.WriteVector3({1, 2, 0});
  writer.WriteFloatArray(&angles);
  writer.WriteVector3({0.5f, 0.5f, 0});
  writer.WriteFloat(0.34f);
  for (int i = 0; i < 5; ++i) writer.WriteBool(i % 2 == 0);
  // 12 for the vector, 1 + 44 for the angles, 12 + 4 for the next vector and float, and 5 bools.
  EXPECT_EQ(writer.size(), 78u);
}

TEST(ReferenceEncodingTest, UnknownIdReadsAsNone) {
  NetworkWriter writer;
  writer.WriteNetworkIdentity(nullptr);
  // No object has id 7 here, so the reference reads as null without an error, just like the
  // written null.
  writer.WritePackedUInt32(7);
  EXPECT_EQ(writer.data(), (Bytes{0x00, 0x07}));
  NetworkReader reader(writer.data());
  EXPECT_EQ(reader.ReadNetworkIdentity(), nullptr);
  EXPECT_EQ(reader.ReadNetworkIdentity(), nullptr);
}

}  // namespace
