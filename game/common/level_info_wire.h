#pragma once

#include "engine/net/net_serialize.h"
#include "game/common/level_info.h"

namespace engine {

/// `name` as a string, then `teams` and `restartRespawn` as booleans; nothing else.
template <>
struct NetSerializer<vendle::LevelInfo> {
  static void Write(NetworkWriter& w, const vendle::LevelInfo& v) {
    w.WriteString(v.name);
    w.WriteBool(v.teams);
    w.WriteBool(v.restartRespawn);
  }
  static vendle::LevelInfo Read(NetworkReader& r) {
    vendle::LevelInfo info;
    info.name = r.ReadString().value_or(std::string());
    info.teams = r.ReadBool();
    info.restartRespawn = r.ReadBool();
    return info;
  }
};

}  // namespace engine
