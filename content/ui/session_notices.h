#pragma once

namespace engine {
class World;
}

namespace content {

/// The notice board of a session's scene (the lobby and every level): a few short lines at
/// the top right about players who join, leave or are lost, and the host's pause.
void BuildSessionNotices(engine::World& world);

}  // namespace content
