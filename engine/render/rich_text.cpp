/*
 * Parses colour tags into runs in three passes: find the well-formed tags, pair them, then cut the
 * text at the paired ones. Finding all pairs first is what lets a lone tag stay in the output as
 * plain text. Escapes are decoded only after cutting, so an escaped '<' can't begin a tag.
 */
#include "engine/render/rich_text.h"

#include <optional>

namespace engine {

namespace {

struct Tag {
  size_t begin, end;           // byte range of the tag in the text
  std::optional<Color> color;  // set for an opening tag
  bool matched = false;
};

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
constexpr std::string_view kLess = "&lt;";
constexpr std::string_view kAmpersand = "&amp;";

// The text with `&lt;` and `&amp;` read back as the characters they stand for.
std::string Unescape(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  // A single pass never rereads its own output: "&amp;lt;" becomes "&lt;" and not '<'. Other
  // ampersands are copied as they are.
  for (size_t at = 0; at < text.size();) {
    std::string_view rest = text.substr(at);
    if (rest.starts_with(kLess)) {
      plain += '<';
      at += kLess.size();
    } else if (rest.starts_with(kAmpersand)) {
      plain += '&';
      at += kAmpersand.size();
    } else {
      plain += text[at++];
    }
  }
  return plain;
}

// Finds every well-formed opening and closing tag, in order.
std::vector<Tag> FindTags(std::string_view text) {
  std::vector<Tag> tags;
  // After a rejected tag the search resumes one byte later, so a good tag inside a broken one is
  // still found.
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    std::string_view rest = text.substr(at);
    if (rest.starts_with(kClose)) {
      tags.push_back({at, at + kClose.size(), std::nullopt});
    } else if (rest.starts_with(kOpen)) {
      size_t close = rest.find('>');
      if (close == std::string_view::npos) continue;
      std::string_view value = rest.substr(kOpen.size(), close - kOpen.size());
      // Color::FromHex accepts a missing '#', but a tag must have it.
      if (value.empty() || value.front() != '#') continue;
      if (auto color = Color::FromHex(value)) tags.push_back({at, at + close + 1, color});
    }
  }
  return tags;
}

// Pairs each closing tag with the nearest open one before it; the rest stay unmatched.
void MatchTags(std::vector<Tag>& tags) {
  std::vector<size_t> open;
  for (size_t i = 0; i < tags.size(); ++i) {
    if (tags[i].color) {
      open.push_back(i);
    } else if (!open.empty()) {
      tags[open.back()].matched = true;
      tags[i].matched = true;
      open.pop_back();
    }
  }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor) {
  std::vector<Tag> tags = FindTags(text);
  MatchTags(tags);

  std::vector<TextRun> runs;
  std::vector<Color> stack{baseColor};
  // Adds text in the colour on top of the stack, extending the last run when its colour is the
  // same.
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    if (!runs.empty() && runs.back().color == stack.back()) {
      runs.back().text += Unescape(piece);
    } else {
      runs.push_back({Unescape(piece), stack.back()});
    }
  };
  size_t at = 0;
  for (const Tag& tag : tags) {
    if (!tag.matched) continue;
    append(text.substr(at, tag.begin - at));
    if (tag.color) {
      stack.push_back(*tag.color);
    } else {
      // The base colour can't be popped, because a matched closing tag follows its own opening
      // tag.
      stack.pop_back();
    }
    at = tag.end;
  }
  append(text.substr(at));
  return runs;
}

std::string EscapeRichText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // Going character by character means the ampersands of the inserted escapes aren't escaped
  // again.
  for (char c : text) {
    if (c == '<') {
      escaped += kLess;
    } else if (c == '&') {
      escaped += kAmpersand;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace engine
