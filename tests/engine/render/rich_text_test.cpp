/*
 * Checks how text with colour tags becomes coloured runs and how runs become lines that fit a box.
 * The parser tests cover valid, nested and broken tags, escaping of typed text, and arbitrary
 * bytes; the colour test ties the hex writer to the parser. The layout tests use the
 * NullRenderer's fixed character width, so that line breaks can be worked out by hand.
 */
#include "engine/render/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/null_renderer.h"
#include "engine/render/text_layout.h"

namespace engine {
namespace {

const Color kBase = Color::White();
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

struct RichCase {
  std::string input;
  std::vector<TextRun> runs;
};

TEST(RichText, ParsesTagsAndKeepsBrokenOnesAsText) {
  // Empty input gives no runs at all, and text outside tags takes the base colour. Eight hex
  // digits carry alpha last: 80 is 128 of 255.
  const RichCase cases[] = {
      {"", {}},
      {"plain", {{"plain", kBase}}},
      {"<color=#ff0000>Ann</color>, Bob.", {{"Ann", kRed}, {", Bob.", kBase}}},
      {"<color=#FF000080>x</color>", {{"x", kRed.WithAlpha(128 / 255.0f)}}},
      // Nested: the inner colour wins, the outer comes back after it.
      {"<color=#ff0000>a<color=#00ff00>b</color>c</color>",
       {{"a", kRed}, {"b", kGreen}, {"c", kRed}}},
      // Unclosed, stray closing and malformed tags are shown as they are.
      {"<color=#ff0000>open", {{"<color=#ff0000>open", kBase}}},
      {"stray</color>", {{"stray</color>", kBase}}},
      {"<color=#ff00>short</color>", {{"<color=#ff00>short</color>", kBase}}},
      {"<color=#gg0000>hex</color>", {{"<color=#gg0000>hex</color>", kBase}}},
      {"<color=red>named</color>", {{"<color=red>named</color>", kBase}}},
      {"<color=#ff0000", {{"<color=#ff0000", kBase}}},
      {"<<color=#ff0000>>x</color>", {{"<", kBase}, {">x", kRed}}},
      {"<color=#ff0000>a</color></color>", {{"a", kRed}, {"</color>", kBase}}},
  };
  for (const RichCase& c : cases) {
    std::vector<TextRun> runs = ParseRichText(c.input, kBase);
    // Stops the test on a wrong count, since the loop below indexes both lists by the same number.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.input;
      EXPECT_EQ(runs[i].color, c.runs[i].color) << c.input;
    }
  }
}

TEST(RichText, LobbyStatusLine) {
  std::string status =
      "Waiting for players to connect...\n Players waiting: <color=#ffffff>Ann</color>, "
      "<color=#ff0000>Bob</color>.";
  std::vector<TextRun> runs = ParseRichText(status, Color::Black());
  // The runs are the text before Ann, Ann, the comma and space, Bob, and the full stop. The line
  // break stays inside the first run.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[1].text, "Ann");
  EXPECT_EQ(runs[1].color, Color::White());
  EXPECT_EQ(runs[3].text, "Bob");
  EXPECT_EQ(runs[3].color, kRed);
  EXPECT_EQ(runs[4].text, ".");
}

// Text is checked twice, alone and inside a red tag. Alone it must come back as one run in the
// base colour; framed, a typed closing tag must not end the red run early. The rows that already
// contain entities make sure they are not decoded twice.
TEST(RichText, EscapedTextShowsAsItIsWhereverItStands) {
  const std::string cases[] = {
      "<color=#00000000>", "</color>", "<color=#ff0000>x</color>",
      "a &lt; b &amp; c",  "&",        "&&lt;;",
      "<<color=#ff0000>>", "plain",
  };
  for (const std::string& typed : cases) {
    std::vector<TextRun> alone = ParseRichText(EscapeRichText(typed), kBase);
    ASSERT_EQ(alone.size(), 1u) << typed;
    EXPECT_EQ(alone[0].text, typed);
    EXPECT_EQ(alone[0].color, kBase);

    std::string framed =
        "<color=#ff0000>" + EscapeRichText(typed) + "</color>, <color=#00ff00>Bob</color>";
    std::vector<TextRun> runs = ParseRichText(framed, kBase);
    ASSERT_EQ(runs.size(), 3u) << typed;
    EXPECT_EQ(runs[0].text, typed);
    EXPECT_EQ(runs[0].color, kRed);
    EXPECT_EQ(runs[2].text, "Bob");
    EXPECT_EQ(runs[2].color, kGreen);
  }
}

TEST(RichText, ArbitraryBytesNeverBreakIt) {
  std::string junk;
  // The pattern has 11 characters, so the remainder stays within it. As 7919 leaves 10 when
  // divided by 11, the index runs backwards through it and yields tag fragments in the wrong
  // order.
  for (int i = 0; i < 2000; ++i) junk += "<c/o>l=#r0<"[static_cast<size_t>(i * 7919) % 11];
  // Adds bytes that are not valid UTF-8, six of them where a tag would have its hex digits.
  junk += "\xff\xfe<color=#\x80\x80\x80\x80\x80\x80>";
  std::string joined;
  for (const TextRun& run : ParseRichText(junk, kBase)) joined += run.text;
  EXPECT_LE(joined.size(), junk.size());  // only matched tags are removed
}

TEST(ColorHex, WritesWhatRichTextReads) {
  const Color cases[] = {Color::Bytes(255, 204, 51), Color::Bytes(0, 16, 255, 128), Color::Black(),
                         Color::Clear()};
  for (const Color& color : cases) {
    const std::string hex = color.Hex();
    EXPECT_EQ(Color::FromHex(hex), color) << hex;
    EXPECT_EQ(ParseRichText("<color=" + hex + ">x</color>", kBase)[0].color, color) << hex;
  }
  EXPECT_EQ(Color::Bytes(255, 204, 51).Hex(), "#ffcc33");
  // 2 and -1 clamp to ff and 00, while 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex.
  EXPECT_EQ(Color(2, -1, 0.5f).Hex(), "#ff0080");  // out-of-range channels clamp
}

TEST(TextLayout, WrapsBetweenWordsAndAtLineBreaks) {
  NullRenderer renderer;  // 0.6 x size per character
  std::vector<TextRun> runs{{"aaa bbb ccc\nd", kBase}};
  // 10 px font: a word is 18 px, " word" 24 px; 45 px fits two words.
  std::vector<TextLine> lines = LayoutText(renderer, runs, 10, 45);
  ASSERT_EQ(lines.size(), 3u);
  // "aaa bbb" takes 7 * 6 = 42 px, and " ccc" would make it 66. The space at the wrap belongs to
  // neither line.
  EXPECT_EQ(lines[0].runs[0].text, "aaa bbb");
  EXPECT_EQ(lines[1].runs[0].text, "ccc");
  EXPECT_EQ(lines[2].runs[0].text, "d");
  EXPECT_EQ(LayoutText(renderer, runs, 10, 0).size(), 2u);  // no wrapping: only the break
}

// A path or a name without spaces is cut where a line is full, and lines beyond what a box
// holds end in an ellipsis, so a long message never runs out of its box.
TEST(TextLayout, CutsAWordWiderThanALineAndKeepsTheLinesABoxHolds) {
  NullRenderer renderer;  // 6 px a character at 10 px
  std::vector<TextRun> runs{{"see /a/very/long/path/without/spaces.json now", kBase}};
  std::vector<TextLine> lines = LayoutText(renderer, runs, 10, 60);
  // 60 px hold 10 characters, so the path of 37 needs at least four lines by itself.
  ASSERT_GE(lines.size(), 4u);
  for (const TextLine& line : lines) EXPECT_LE(line.width, 60) << line.runs[0].text;
  // Keeps 2 lines at font size 10. The text that is cut off must leave its mark at the end of the
  // second line.
  KeepLines(renderer, lines, 2, 10);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].runs.back().text.ends_with("\u2026")) << lines[1].runs.back().text;
}

}  // namespace
}  // namespace engine
