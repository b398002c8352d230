#pragma once

#include <optional>
#include <string>

#include "engine/net/net_serialize.h"

/// Wire forms of the game's own value types.
namespace engine {

/// A text that may be absent travels as a string, "no string" for none.
template <>
struct NetSerializer<std::optional<std::string>> {
  static void Write(NetworkWriter& w, const std::optional<std::string>& v) {
    if (v) {
      w.WriteString(*v);
    } else {
      w.WriteNullString();
    }
  }
  static std::optional<std::string> Read(NetworkReader& r) { return r.ReadString(); }
};

}  // namespace engine
