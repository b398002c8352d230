#pragma once

namespace engine {
class GameObject;
}

namespace vendle {

class Player;

/// The player whose figure `part` is a limb of, or nullptr for anything else.
Player* LimbOwner(engine::GameObject& part);

/// `part` is the limb named "Pelvis" of a player's figure: each figure counts once by it.
bool IsPlayersPelvis(engine::GameObject& part);

}  // namespace vendle
