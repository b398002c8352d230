#pragma once

namespace vendle {

/// The teams of a level played in teams are numbered 1 to kTeamCount; 0 is no team, the only
/// team of every other level.
inline constexpr int kTeamCount = 4;

}  // namespace vendle
