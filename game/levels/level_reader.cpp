/*
 * Parses level JSON as a stream of events and fills the records as the values arrive. A start
 * event or scalar goes to Value, which looks at the top of a stack of frames to decide what is
 * expected, and an end event goes to Close, which checks that the required keys came. Scalars wait
 * in a shared member (flag_, text_ or number_) until the frame's handler takes them, so they must
 * be stored before Value is called. The first failure sets `error` and returns false, which stops
 * the parser.
 */
#include "game/levels/level_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/json.h"

namespace vendle {

namespace {

using Json = nlohmann::json;

// The fields of one entry in file order, and the vector components each vector field has.
enum Field { kPrefabName, kPosition, kScale, kRotation, kPhysics, kColor, kFieldCount };
// Indexed by Field, so the order here must match the enum; the names also appear in error
// messages.
constexpr std::array<const char*, kFieldCount> kFieldNames = {"prefabName", "position", "scale",
                                                              "rotation",   "physics",  "color"};
constexpr std::array<const char*, 4> kComponents = {"x", "y", "z", "w"};
// The fields of one link.
enum LinkField { kTarget, kInput, kSource, kLinkFieldCount };
constexpr std::array<const char*, kLinkFieldCount> kLinkFieldNames = {"target", "input", "source"};

// Objects and lists inside one another that a level may hold, unknown keys' values included;
// a level itself needs four.
constexpr size_t kDeepestNesting = 64;

// Compares exactly, case included; -1 marks an unknown key, whose value the caller skips.
int FieldOf(std::string_view key) {
  for (int i = 0; i < kFieldCount; ++i) {
    if (key == kFieldNames[i]) return i;
  }
  return -1;
}

int LinkFieldOf(std::string_view key) {
  for (int i = 0; i < kLinkFieldCount; ++i) {
    if (key == kLinkFieldNames[i]) return i;
  }
  return -1;
}

// `count` limits which components exist: with 2, "z" gives -1 and is skipped, while a colour's 4
// admits "w".
int ComponentOf(std::string_view key, int count) {
  for (int i = 0; i < count; ++i) {
    if (key == kComponents[i]) return i;
  }
  return -1;
}

// Walks the parser's events with a stack of what each open object or list is.
class LevelHandler final : public nlohmann::json_sax<Json> {
 public:
  Level level;
  std::string error;

  // A null is skipped under an unknown key, but under a known one it is refused, since no field
  // takes kOther.
  bool null() override { return Value(Kind::kOther); }
  bool boolean(bool value) override {
    flag_ = value;
    return Value(Kind::kBool);
  }
  bool number_integer(number_integer_t value) override {
    return Number(static_cast<double>(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return Number(static_cast<double>(value));
  }
  bool number_float(number_float_t value, const string_t&) override { return Number(value); }
  bool string(string_t& value) override {
    // Points at the parser's own string, which is good just for the length of this call;
    // EntryValue moves the text out before it returns.
    text_ = &value;
    return Value(Kind::kString);
  }
  bool binary(binary_t&) override { return Value(Kind::kOther); }
  bool start_object(std::size_t) override { return Value(Kind::kObject); }
  bool start_array(std::size_t) override { return Value(Kind::kArray); }
  bool key(string_t& value) override {
    // Kept because the value arrives as a separate event. Nested keys overwrite it, which does no
    // harm: the next key of the outer object arrives before that key's value.
    key_ = value;
    return true;
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  // The parser's own text is long and technical; where it stopped is what helps.
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    error = "parse error at byte " + std::to_string(position) + ": it is not JSON";
    return false;
  }

 private:
  enum class Kind { kObject, kArray, kString, kNumber, kBool, kOther };
  // The position of a piece is read with the stack kRoot, kList, kEntry, kVector; a link's fields
  // are read with kRoot, kLinks, kLink. kSkip stands for any object or list under an unknown key,
  // and everything inside it is skipped too.
  enum class Frame { kRoot, kList, kEntry, kVector, kLinks, kLink, kSkip };
  struct Context {
    Frame frame;
    int field;     // the entry field a vector fills
    // Eight bits are enough for the six entry fields; a ninth field would need a wider type here
    // and in the casts that set the bits.
    uint8_t seen;  // bit per field (entry) or component (vector) read so far
  };

  // Names the entry being read, counted from 0. The entry must have been appended already, or
  // size() - 1 would wrap around.
  std::string EntryPath() const {
    return "levelObjects[" + std::to_string(level.levelObjects.size() - 1) + "]";
  }
  std::string FieldPath(int field) const { return EntryPath() + "." + kFieldNames[field]; }
  std::string LinkPath(int field) const {
    return "links[" + std::to_string(level.links.size() - 1) + "]." + kLinkFieldNames[field];
  }

  bool Fail(std::string text) {
    error = std::move(text);
    return false;
  }

  bool Number(double value) {
    number_ = value;
    return Value(Kind::kNumber);
  }

  // A value where the top frame expects one (a scalar, or the start of an object or list).
  bool Value(Kind kind) {
    if (stack_.empty()) {
      // An empty stack means this is the outermost value, which has to be an object.
      if (kind != Kind::kObject) return Fail("the document is not an object");
      stack_.push_back({Frame::kRoot, -1, 0});
      return true;
    }
    Context& top = stack_.back();
    bool container = kind == Kind::kObject || kind == Kind::kArray;
    // Accepts a value without storing it. A scalar needs nothing more; a container gets a frame so
    // that its end event has something to pop. The depth check sits here because unknown values
    // can nest freely, while the known frames go no deeper than four.
    auto skip = [&] {
      if (!container) return true;
      if (stack_.size() >= kDeepestNesting) {
        return Fail("it is nested deeper than " + std::to_string(kDeepestNesting) + " levels");
      }
      stack_.push_back({Frame::kSkip, -1, 0});
      return true;
    };
    switch (top.frame) {
      case Frame::kSkip:
        return skip();
      case Frame::kRoot:
        // Optional: no bit is recorded for links, so Close accepts a level without them.
        if (key_ == "links") {
          if (kind != Kind::kArray) return Fail("links is not a list");
          stack_.push_back({Frame::kLinks, -1, 0});
          return true;
        }
        if (key_ != "levelObjects") return skip();
        if (kind != Kind::kArray) return Fail("levelObjects is not a list");
        // Set before the push, since push_back may move the frames and leave `top` dangling. Close
        // reads this bit to tell an empty list, which is accepted, from a missing one.
        top.seen = 1;
        stack_.push_back({Frame::kList, -1, 0});
        return true;
      case Frame::kLinks:
        if (level.links.size() >= kMaxLevelLinks) {
          return Fail("it holds more than " + std::to_string(kMaxLevelLinks) + " links");
        }
        // Appended before the kind is checked, so that the index in the message is that of the
        // faulty link. The entries of kList do the same.
        level.links.emplace_back();
        if (kind != Kind::kObject) {
          return Fail("links[" + std::to_string(level.links.size() - 1) + "] is not an object");
        }
        stack_.push_back({Frame::kLink, -1, 0});
        return true;
      case Frame::kLink:
        return LinkValue(top, kind, skip);
      case Frame::kList:
        if (level.levelObjects.size() >= kMaxLevelObjects) {
          return Fail("it holds more than " + std::to_string(kMaxLevelObjects) +
                      " objects; at most " + std::to_string(kMaxLevelObjects) + " are allowed");
        }
        level.levelObjects.emplace_back();
        if (kind != Kind::kObject) return Fail(EntryPath() + " is not an object");
        stack_.push_back({Frame::kEntry, -1, 0});
        return true;
      case Frame::kEntry:
        return EntryValue(top, kind, skip);
      case Frame::kVector:
        return VectorValue(top, kind, skip);
    }
    return true;
  }

  template <class Skip>
  bool EntryValue(Context& entry, Kind kind, Skip skip) {
    int field = FieldOf(key_);
    if (field < 0) return skip();
    LevelObject& object = level.levelObjects.back();
    // Marked before the value is checked, which is fine because a bad value ends the parse. A
    // repeated key sets the same bit again and its later value replaces the earlier one.
    entry.seen |= static_cast<uint8_t>(1u << field);
    switch (field) {
      case kPrefabName:
        if (kind != Kind::kString) return Fail(FieldPath(field) + " is not text");
        object.prefabName = std::move(*text_);
        return true;
      case kRotation:
        return ReadFloat(kind, object.rotation, FieldPath(field));
      case kPhysics:
        if (kind != Kind::kBool) return Fail(FieldPath(field) + " is not true or false");
        object.physics = flag_;
        return true;
      default:  // the vectors
        if (kind != Kind::kObject) return Fail(FieldPath(field) + " is not an object");
        stack_.push_back({Frame::kVector, field, 0});
        return true;
    }
  }

  template <class Skip>
  bool VectorValue(Context& vector, Kind kind, Skip skip) {
    // field is always a vector field here, as EntryValue pushes kVector from its default case
    // alone.
    int component = ComponentOf(key_, ComponentCount(vector.field));
    if (component < 0) return skip();
    vector.seen |= static_cast<uint8_t>(1u << component);
    LevelObject& object = level.levelObjects.back();
    // Rows are position, scale and colour. The first two leave their last pointers null, and
    // ComponentCount keeps `component` below 2 for them. A colour's x, y, z, w land in r, g, b, a.
    float* targets[3][4] = {{&object.position.x, &object.position.y},
                            {&object.scale.x, &object.scale.y},
                            {&object.color.r, &object.color.g, &object.color.b, &object.color.a}};
    int row = vector.field == kPosition ? 0 : vector.field == kScale ? 1 : 2;
    return ReadFloat(kind, *targets[row][component],
                     FieldPath(vector.field) + "." + kComponents[component]);
  }

  // A link's index: a whole number of at least 0; one beyond any object names none.
  template <class Skip>
  bool LinkValue(Context& link, Kind kind, Skip skip) {
    int field = LinkFieldOf(key_);
    if (field < 0) return skip();
    link.seen |= static_cast<uint8_t>(1u << field);
    // 2 and 2.0 pass; 2.5 fails because its floor is 2, and -1 fails the first test. The negated
    // comparison would turn away a NaN as well.
    if (kind != Kind::kNumber || !(number_ >= 0) || std::floor(number_) != number_) {
      return Fail(LinkPath(field) + " is not a whole number of at least 0");
    }
    LevelLink& read = level.links.back();
    uint32_t* targets[kLinkFieldCount] = {&read.target, &read.input, &read.source};
    // A double holds this limit exactly. Clamping comes before the cast because converting an
    // out-of-range double to an integer is undefined: 1e12 becomes 4294967295.
    constexpr double kLargest = std::numeric_limits<uint32_t>::max();
    *targets[field] = static_cast<uint32_t>(std::min(number_, kLargest));
    return true;
  }

  static int ComponentCount(int field) { return field == kColor ? 4 : 2; }

  bool ReadFloat(Kind kind, float& target, const std::string& path) {
    if (kind != Kind::kNumber) return Fail(path + " is not a number");
    std::optional<float> value = engine::JsonReader::NarrowToFloat(number_);
    if (!value) return Fail(path + " is out of range");
    target = *value;
    return true;
  }

  // The end of an object or list: every required key must have come.
  bool Close() {
    // Copied, because pop_back destroys the frame while its bits are still needed.
    Context closing = stack_.back();
    stack_.pop_back();
    switch (closing.frame) {
      case Frame::kRoot:
        return closing.seen ? true : Fail("levelObjects is missing");
      case Frame::kEntry:
        // A full entry has all six bits set, 63. With just "color" absent the value is 31, and the
        // loop stops at field 5.
        for (int field = 0; field < kFieldCount; ++field) {
          if (!(closing.seen & (1u << field))) return Fail(FieldPath(field) + " is missing");
        }
        return true;
      case Frame::kLink:
        for (int field = 0; field < kLinkFieldCount; ++field) {
          if (!(closing.seen & (1u << field))) return Fail(LinkPath(field) + " is missing");
        }
        return true;
      case Frame::kVector:
        for (int component = 0; component < ComponentCount(closing.field); ++component) {
          if (!(closing.seen & (1u << component))) {
            return Fail(FieldPath(closing.field) + "." + kComponents[component] + " is missing");
          }
        }
        return true;
      default:
        return true;
    }
  }

  std::vector<Context> stack_;
  std::string key_;
  std::string* text_ = nullptr;
  double number_ = 0;
  bool flag_ = false;
};

}  // namespace

std::optional<Level> ReadLevelText(std::string_view text, std::string& error) {
  LevelHandler handler;
  bool parsed = false;
  try {
    // Strict by default, so text left over after the level's closing brace is a parse error too.
    parsed = Json::sax_parse(text.data(), text.data() + text.size(), &handler);
  } catch (const nlohmann::json::exception& failure) {
    handler.error = failure.what();
  }
  if (!parsed) {
    // The fallback covers a parse that stopped without the handler having recorded a reason.
    error = handler.error.empty() ? "it is not a level" : handler.error;
    return std::nullopt;
  }
  return std::move(handler.level);
}

}  // namespace vendle
