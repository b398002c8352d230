/*
 * Checks the JSON text layer: FloatText for numbers, JsonWriter for building text through chained
 * calls, and JsonReader for parsing and reading fields with fallbacks. The writer's output is fed
 * to JsonReader::Parse, so that test needs both halves to agree. A reader does not stop at a wrong
 * field; it hands back the fallback and adds a line to an error list, which is compared in order.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using engine::FloatText;
using engine::JsonReader;
using engine::JsonWriter;

TEST(Json, FloatsAreTheShortestTextThatReadsBackTheSameFloat) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},
      {2.5f, "2.5"},
      {-1.0f, "-1"},
      {90.0f, "90"},
      {330.0f, "330"},
      {0.3f, "0.3"},
      {1e30f, "1e+30"},
      {-0.0f, "-0"},
      {FLT_MAX, "3.4028235e+38"},
      {FLT_TRUE_MIN, "1e-45"},
      {16777216.0f, "16777216"},
  };
  for (const Case& c : cases) {
    // -0 equals 0 as a float, so this text comparison is what holds the sign.
    EXPECT_EQ(FloatText(c.value), c.text);
    // Every JSON reader that parses as double and narrows gets the same float back.
    EXPECT_EQ(static_cast<float>(std::strtod(c.text, nullptr)), c.value) << c.text;
  }
  // JSON has no NaN or infinity, so null takes their place.
  EXPECT_EQ(FloatText(std::numeric_limits<float>::quiet_NaN()), "null");
  EXPECT_EQ(FloatText(-std::numeric_limits<float>::infinity()), "null");
}

TEST(Json, WriterKeepsKeyOrderAndAlwaysWritesValidJson) {
  JsonWriter writer;
  writer.BeginObject().Key("z").Float(1).Key("a").BeginArray();
  // In the second string 0xC3 opens a two-byte sequence that '(' does not continue, so that byte
  // is replaced alone and the '(' stays.
  writer.String("quote \" slash \\ tab \t bell \x07").String("broken \xff\xfe\xc3( end");
  writer.BeginObject().EndObject().Bool(false).EndArray().Key("m").Bool(true).EndObject();
  std::string error;
  auto parsed = JsonReader::Parse(writer.text(), error);
  ASSERT_TRUE(parsed) << error << " in " << writer.text();
  // Key order is checked on the raw text, since nlohmann::json sorts the keys of what it parses.
  EXPECT_EQ(writer.text().substr(0, 12), "{\"z\":1,\"a\":[");
  EXPECT_EQ((*parsed)["a"][0], "quote \" slash \\ tab \t bell \x07");
  EXPECT_EQ((*parsed)["a"][1], "broken \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD( end");
  EXPECT_TRUE(writer.text().ends_with("{},false],\"m\":true}")) << writer.text();
}

TEST(Json, ReaderGivesFallbacksAndNamesWhatIsWrong) {
  std::string error;
  auto document = JsonReader::Parse(
      R"({"n":7,"big":1e300,"huge":123456789012345678901234567890,"t":"x","b":true,)"
      R"("o":{"inner":"no"},"list":[{"k":1},3]})",
      error);
  ASSERT_TRUE(document) << error;
  JsonReader reader(*document);
  EXPECT_EQ(reader.Float("n", -1), 7);
  // About 1.2e29: too large for a 64-bit integer yet within float, unlike the 1e300 below.
  EXPECT_EQ(reader.Float("huge", -1), 123456789012345678901234567890.0f) << "any JSON number";
  // Has to come before the failing reads below, which add errors.
  EXPECT_TRUE(reader.ok());
  // The initialisers run from top to bottom, so the notes are also in the order the errors arrive.
  // The nested reader for o reports to the same list, with its path in front.
  struct Expectation {
    float got;
    float want;
    const char* note;
  } floats[] = {
      {reader.Float("big", -1), -1, "big is out of range"},
      {reader.Float("t", -2), -2, "t is not a number"},
      {reader.Float("gone", -3), -3, "gone is missing"},
      {reader.Object("o").Float("inner", -4), -4, "o.inner is not a number"},
  };
  const nlohmann::json* list = reader.Array("list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(reader.Element("list", 0, (*list)[0]).Float("k", 0), 1);
  // The element 3 is no object; that is reported once, and reading k from it adds no second error.
  reader.Element("list", 1, (*list)[1]).Float("k", 0);
  EXPECT_EQ(reader.String("b", "fallback"), "fallback");
  EXPECT_TRUE(reader.Bool("t", true));
  EXPECT_EQ(reader.Array("o"), nullptr);
  std::vector<std::string> expected;
  for (const Expectation& e : floats) {
    EXPECT_EQ(e.got, e.want) << e.note;
    expected.push_back(e.note);
  }
  expected.insert(expected.end(), {"list[1] is not an object", "b is not text",
                                   "t is not true or false", "o is not a list"});
  EXPECT_EQ(reader.errors(), expected);
}

TEST(Json, ParseRefusesWhatIsNotJson) {
  for (const char* text : {"", "{", "{\"a\":1,}", "nan", "[1 2]", "{\"a\":\"\xff\"}", "1e"}) {
    std::string error;
    EXPECT_FALSE(JsonReader::Parse(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
