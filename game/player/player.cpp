#include "game/player/player.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace vendle {

namespace {

constexpr const char* kNicknameKey = "nickname";

struct PlayerStatics {
  engine::Ref<Player> local;
  int selectedTeam = 0;
  std::vector<engine::Ref<Player>> players;
};

PlayerStatics& Statics() { return engine::PerWorld<PlayerStatics>::Get(); }

}  // namespace

Player* Player::Local() { return Statics().local.get(); }
int& Player::SelectedTeam() { return Statics().selectedTeam; }
std::vector<engine::Ref<Player>>& Player::Players() { return Statics().players; }

std::optional<std::string> Player::MyNickname() {
  engine::Prefs& prefs = engine::World::Current().prefs();
  if (!prefs.HasKey(kNicknameKey)) return std::nullopt;
  return prefs.GetString(kNicknameKey);
}

void Player::SetMyNickname(const std::string& name) {
  engine::World::Current().prefs().SetString(kNicknameKey, name);
}

void Player::Colorize(const engine::Color& color) {
  for (auto& sprite : spriteRenderers) {
    if (sprite) sprite->color = color;
  }
}

}  // namespace vendle
