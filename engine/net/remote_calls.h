#pragma once

#include <vector>

#include "engine/net/remote_call.h"

namespace engine {

/// Every registered command and call, in wire-id order (what a tool sends every call with).
std::vector<const RemoteCallEntry*> RemoteCalls();

}  // namespace engine
