/*
 * Checks the UTF-8 helpers on well-formed and malformed text. They share one rule: a byte that
 * belongs to no valid sequence is stepped over alone and counts as one code point, so counting,
 * cutting and reading always move forward.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextCase {
  std::string text;
  bool valid;
  size_t length;         // code points, a malformed byte counting as one
  std::string firstTwo;  // what Utf8Truncate keeps of two code points
};

TEST(Utf8Test, CountsAndCutsWholeCodePointsAndStepsOverMalformedBytes) {
  const std::vector<TextCase> cases = {
      {"", true, 0, ""},
      {"ab", true, 2, "ab"},
      {"\xc3\xa9t\xc3\xa9", true, 3, "\xc3\xa9t"},          // é t é
      {"\xf0\x9f\x98\x80!", true, 2, "\xf0\x9f\x98\x80!"},  // a four-byte emoji
      {"\x80z", false, 2, "\x80z"},                         // stray continuation byte
      {"\xe2\x82", false, 2, "\xe2\x82"},                   // cut-off three-byte sequence
      {"\xc0\xafx", false, 3, "\xc0\xaf"},                  // overlong '/'
      {"\xed\xa0\x80", false, 3, "\xed\xa0"},               // a surrogate
      {"\xf4\x90\x80\x80", false, 4, "\xf4\x90"},           // past U+10FFFF
  };
  // The overlong case shows the rule at work: its two bad bytes count one each and the x makes
  // three, so a cut to two keeps just the bad bytes.
  for (const TextCase& c : cases) {
    EXPECT_EQ(engine::IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
    EXPECT_EQ(engine::Utf8Length(c.text), c.length) << testing::PrintToString(c.text);
    EXPECT_EQ(engine::Utf8Truncate(c.text, 2), c.firstTwo) << testing::PrintToString(c.text);
  }
}

TEST(Utf8Test, MalformedBytesReadAsReplacementMarks) {
  const std::string text = "a\xff\xc3\xa9";
  // Utf8Next moves `at` past what it read: to 1 after the letter, to 2 after the single bad byte,
  // and to 4 after the two-byte character.
  size_t at = 0;
  EXPECT_EQ(engine::Utf8Next(text, at), U'a');
  EXPECT_EQ(engine::Utf8Next(text, at), U'\xfffd');
  EXPECT_EQ(at, 2u);
  EXPECT_EQ(engine::Utf8Next(text, at), U'\xe9');
  EXPECT_EQ(at, text.size());
}

TEST(Utf8Test, StepsBackToTheStartOfTheCodePointBefore) {
  const std::string text = "a\xf0\x9f\x98\x80\xc3\xa9";
  // The positions are byte offsets: the letter is at 0, the four-byte emoji at 1 and the two-byte
  // character at 5. Stepping back from 0 stays at 0 instead of wrapping around.
  EXPECT_EQ(engine::Utf8Previous(text, text.size()), 5u);
  EXPECT_EQ(engine::Utf8Previous(text, 5), 1u);
  EXPECT_EQ(engine::Utf8Previous(text, 1), 0u);
  EXPECT_EQ(engine::Utf8Previous(text, 0), 0u);
}

}  // namespace
