/*
 * Checks the limits that remote-call arguments must keep to: numeric ranges, vectors, text,
 * optional arrays and whole argument tuples. Check returns null for an accepted value and a reason
 * otherwise. It also edits text in place, so the text tests look at both the result and the string
 * left behind. The last test runs CheckArguments, which pairs each argument with the limit at the
 * same position.
 */
#include "engine/net/call_limits.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/net/remote_call.h"

namespace {

using engine::Limit;
using engine::Vec2;
using engine::Vec3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(CallLimits, NumbersKeepToTheirRangeAndFloatsAreAlwaysFinite) {
  struct Case {
    Limit<float> limit;
    float value;
    bool accepted;
  };
  // NaN makes every ordered comparison false, so a check written as value < min || value > max
  // would let it through. Floats near 10000 lie about 0.00098 apart, so 10000.001f is the next
  // float above the bound: 10000 itself passes and its neighbour does not.
  const Case cases[] = {
      {engine::kFinite, 3e38f, true},           {engine::kFinite, -3e38f, true},
      {engine::kFinite, kNaN, false},           {engine::kFinite, kInfinity, false},
      {engine::kFinite, -kInfinity, false},     {engine::kWorldCoordinate, 10000, true},
      {engine::kWorldCoordinate, -10000, true}, {engine::kWorldCoordinate, 10000.001f, false},
      {engine::kWorldCoordinate, 3e38f, false}, {engine::kSignedUnit, -1, true},
      {engine::kSignedUnit, 1.0001f, false},    {engine::kSignedUnit, kNaN, false},
  };
  for (Case c : cases) {
    EXPECT_EQ(c.limit.Check(c.value) == nullptr, c.accepted) << c.value;
  }
  Limit<int32_t> team{0, 4};
  for (int32_t value : {0, 4}) EXPECT_EQ(team.Check(value), nullptr) << value;
  for (int32_t value : {-1, 5, INT32_MAX, INT32_MIN}) EXPECT_NE(team.Check(value), nullptr);
}

TEST(CallLimits, AVectorKeepsEveryComponentToTheLimit) {
  const Limit<Vec2> flat = engine::kWorldCoordinate;
  const Limit<Vec3> deep = engine::kWorldCoordinate;
  for (Vec2 inside : {Vec2{0, 0}, Vec2{-10000, 10000}}) EXPECT_EQ(flat.Check(inside), nullptr);
  for (Vec2 outside : {Vec2{3e38f, 0}, Vec2{0, -10001}, Vec2{kNaN, 0}, Vec2{0, kInfinity}}) {
    EXPECT_NE(flat.Check(outside), nullptr) << outside.x << ", " << outside.y;
  }
  Vec3 lifted{1, 2, 1e20f};
  EXPECT_NE(deep.Check(lifted), nullptr) << "z counts too";
}

TEST(CallLimits, TextIsCountedInCharactersOnceItsControlCharactersAreGone) {
  const Limit<std::string> name{.minLength = 1, .maxLength = 3};
  struct Case {
    std::string sent;
    bool accepted;
    std::string received;
  };
  // Control characters go before the count: "A\tn\nn" has five characters, becomes "Ann" and meets
  // the maximum of three. Text that is too long is refused, not shortened, as "Anna" shows. The
  // case with a NUL passes its length, because a plain literal would end there.
  const Case cases[] = {
      {"Ann", true, "Ann"},
      {"\xc3\xa9\xc3\xa9\xc3\xa9", true,
       "\xc3\xa9\xc3\xa9\xc3\xa9"},  // three characters, six bytes
      {"\xf0\x9f\x99\x82\xf0\x9f\x99\x82", true, "\xf0\x9f\x99\x82\xf0\x9f\x99\x82"},
      {"Anna", false, "Anna"},
      {"", false, ""},
      {"A\tn\nn", true, "Ann"},
      {std::string("A\0n", 3), true, "An"},
      {"\x7f\xc2\x85\xc2\x9f", false, ""},  // DEL and two C1 controls: nothing is left
      {"\x1b[31mAnn", false, "[31mAnn"},    // an escape sequence loses its escape only
  };
  for (const Case& c : cases) {
    std::string text = c.sent;
    EXPECT_EQ(name.Check(text) == nullptr, c.accepted) << c.sent;
    EXPECT_EQ(text, c.received);
  }

  static constexpr std::array<const char*, 2> kNames{"Head", "Torso"};
  const Limit<std::string> limb{.oneOf = kNames};
  // The literal is split because a hex escape takes every hex digit after it, so \x01ad would be
  // one escape. Once cleaned, the text equals "Head".
  for (std::string listed : {"Head", "Torso",
                             "He\x01"
                             "ad"})
    EXPECT_EQ(limb.Check(listed), nullptr);
  for (std::string other : {"head", "Tail", "", "Head "}) EXPECT_NE(limb.Check(other), nullptr);
}

TEST(CallLimits, AnArrayHasItsCountAndEveryValueInRange) {
  // Equal counts demand exactly three entries. A missing array passes because required is not set,
  // unlike the string limit below.
  const Limit<std::optional<std::vector<float>>> pose{
      {.minCount = 3, .maxCount = 3, .each = {0, 360}}};
  struct Case {
    std::optional<std::vector<float>> values;
    bool accepted;
  };
  const Case cases[] = {
      {std::nullopt, true},
      {std::vector<float>{0, 180, 360}, true},
      {std::vector<float>{0, 180}, false},
      {std::vector<float>(5000, 0.0f), false},
      {std::vector<float>{0, 180, 361}, false},
      {std::vector<float>{0, kNaN, 1}, false},
  };
  for (Case c : cases) EXPECT_EQ(pose.Check(c.values) == nullptr, c.accepted);

  Limit<std::optional<std::string>> required{.required = true};
  std::optional<std::string> none;
  EXPECT_NE(required.Check(none), nullptr);
}

TEST(CallLimits, TheRefusalNamesTheFirstArgumentBeyondItsLimit) {
  const std::tuple<Limit<Vec2>, Limit<float>, Limit<std::string>> limits{
      engine::kWorldCoordinate, engine::kSignedUnit, {.maxLength = 2}};
  std::tuple<Vec2, float, std::string> fine{{1, 2}, 0.5f, "ok"};
  EXPECT_EQ(engine::detail::CheckArguments(fine, limits), std::nullopt);
  // Two arguments break their limits, 2 against a maximum of 1 and four characters against two.
  // The refusal names the earlier one, counting from 1.
  std::tuple<Vec2, float, std::string> bad{{1, 2}, 2, "long"};
  EXPECT_EQ(engine::detail::CheckArguments(bad, limits),
            "with argument 2 that is out of range or not a finite number");
}

}  // namespace
