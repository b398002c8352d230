#pragma once

#include <string>

#include "engine/core/component.h"

namespace vendle {

/// One entry of the server list: the host's address and TCP port.
class JoinServerBtn final : public engine::Component {
 public:
  std::string networkAddress;
  int port = 0;

  /// Joins that host.
  void Connect();
};

}  // namespace vendle
