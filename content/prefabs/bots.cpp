#include "content/prefabs/bots.h"

#include "content/player/pose_rig.h"
#include "content/player/stickman.h"
#include "content/prefabs/weapon_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/bot_stickman.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_controller.h"

namespace content {

namespace {

// A training dummy's wood, darker on the near side, so nobody takes it for a player.
constexpr engine::Color kBotNear = engine::Color::Bytes(122, 82, 46);
constexpr engine::Color kBotFar = engine::Color::Bytes(168, 128, 86);

// The figure's body with its soles at the bot's origin, under the controller and pose rig the
// server drives; each part's state goes from the server to every client.
void BuildBot(engine::GameObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  // Made before the controller, so its neutral input is in place when the controller steps.
  auto& bot = root.AddComponent<vendle::BotStickman>();
  auto& controller = AddStickmanController(root);
  bot.controller = &controller;
  engine::GameObject& body = root.world().CreateObject("Body", &root.transform());
  BuildStickman(body);
  controller.rag = body.GetComponent<vendle::Ragdoll>();
  for (auto* part : body.GetComponentsInChildren<engine::Rigidbody2D>()) {
    ServerBody(part->gameObject(), false);
  }
  for (auto* sprite : body.GetComponentsInChildren<engine::SpriteRenderer>()) {
    sprite->color = sprite->sortingOrder < 0 ? kBotFar : kBotNear;
  }
}

}  // namespace

void RegisterBots(engine::Resources& resources) {
  resources.Register(kBotPrefab, BuildBot, engine::Replication::kNetworked);
}

}  // namespace content
