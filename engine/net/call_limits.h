#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world_bound.h"
#include "engine/net/network_reader.h"
#include "engine/net/network_writer.h"

namespace engine {

class NetworkIdentity;

/// What a received call argument of type T may be. A call declares one limit for each of its
/// arguments (see remote_call.h), and the receiving peer checks every argument before the call
/// runs. `Check` gives nullptr for a value within the limit, else what is wrong with it (to
/// follow "argument 2 ..."); it may tidy the value first (text loses its control characters).
template <class T, class Enable = void>
struct Limit;

/// A number within [min, max]. The defaults take any finite number: no float argument is
/// ever NaN or infinite.
template <class T>
struct Limit<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  T min = std::numeric_limits<T>::lowest();
  T max = std::numeric_limits<T>::max();

  const char* Check(T& value) const {
    return value >= min && value <= max ? nullptr : "is out of range or not a finite number";
  }
};

/// Any finite number.
inline constexpr Limit<float> kFinite{};
/// Within the world bound; for a vector, each of its coordinates.
inline constexpr Limit<float> kWorldCoordinate{-kWorldBound, kWorldBound};
/// Within -1..1: a stick's axis, a direction's component.
inline constexpr Limit<float> kSignedUnit{-1, 1};
/// A body's speed along an axis in metres per second, beyond any body's (Box2D moves one at
/// most 2 m a step).
inline constexpr Limit<float> kBodySpeed{-1000, 1000};

namespace detail {
// A vector whose every component keeps to one limit; made from that limit.
struct ComponentLimit {
  Limit<float> each;
  constexpr ComponentLimit(Limit<float> component = {}) : each(component) {}  // NOLINT
  template <class... F>
  const char* CheckAll(F&... components) const {
    const char* reason = nullptr;
    ((reason = each.Check(components)) || ...);
    return reason;
  }
};
}  // namespace detail

template <>
struct Limit<Vec2> : detail::ComponentLimit {
  using ComponentLimit::ComponentLimit;
  const char* Check(Vec2& v) const { return CheckAll(v.x, v.y); }
};
template <>
struct Limit<Vec3> : detail::ComponentLimit {
  using ComponentLimit::ComponentLimit;
  const char* Check(Vec3& v) const { return CheckAll(v.x, v.y, v.z); }
};

/// Text of minLength to maxLength characters (code points), counted once its control
/// characters (U+0000 to U+001F, U+007F to U+009F) are removed; with `oneOf`, only those texts.
template <>
struct Limit<std::string> {
  size_t minLength = 0;
  size_t maxLength = kMaxStringBytes;
  std::span<const char* const> oneOf = {};

  const char* Check(std::string& text) const;
};

/// Numbers: minCount to maxCount of them, each within `each`.
template <>
struct Limit<std::vector<float>> {
  size_t minCount = 0;
  size_t maxCount = std::numeric_limits<size_t>::max();
  Limit<float> each = {};

  const char* Check(std::vector<float>& values) const;
};

/// A value that may be left out, unless `required`; one that is there keeps to `value`.
template <class T>
struct Limit<std::optional<T>> {
  Limit<T> value = {};
  bool required = false;

  const char* Check(std::optional<T>& v) const {
    if (!v) return required ? "is missing" : nullptr;
    return value.Check(*v);
  }
};

/// Any object or none (an id this peer has no copy of reads as none).
template <>
struct Limit<Ref<NetworkIdentity>> {
  const char* Check(Ref<NetworkIdentity>&) const { return nullptr; }
};
inline constexpr Limit<Ref<NetworkIdentity>> kAnyObject{};

/// A received value beyond its limit in a state or spawn message: the message is refused
/// whole, before anything of it is applied.
struct NetworkRefusal : NetworkReadError {
  using NetworkReadError::NetworkReadError;
};

/// Throws NetworkRefusal, naming `what`, when `value` is beyond `limit`.
template <class T>
void Require(T& value, const Limit<T>& limit, const char* what) {
  if (const char* reason = limit.Check(value)) {
    throw NetworkRefusal(std::string(what) + " that " + reason);
  }
}

/// The text without its control characters.
std::string WithoutControlCharacters(std::string_view text);

}  // namespace engine
