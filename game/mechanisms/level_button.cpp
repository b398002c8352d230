/*
 * Turns the height of a cap into a switch value. On the server each step decides the value,
 * reports a change through the client calls, colours the marker and then tries to rest; a client
 * only colours the marker. Deciding comes first so that the colour shows this step's value, and
 * resting comes last because a suspended button would keep a stale colour.
 */
#include "game/mechanisms/level_button.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"

namespace vendle {

void LevelButton::FixedUpdate() {
  if (!isServer()) {
    ShowState();
    return;
  }
  Decide();
  ShowState();
  RestWithCap();
}

void LevelButton::ShowState() {
  if (engine::SpriteRenderer* sprite = marker.get()) sprite->color = value ? pressed : unpressed;
}

// The server's state only changes when the cap or the mark moves; clients colour the marker
// from the value they receive, so they keep running.
void LevelButton::RestWithCap() {
  engine::Transform* cap = button.get();
  engine::Transform* mark = height.get();
  if (!cap || !mark) return;
  engine::Rigidbody2D* body = cap->GetComponent<engine::Rigidbody2D>();
  // A cap without a body keeps the button running, as there is no sleep to wait for.
  if (!body || !body->IsSleeping()) return;
  body->SuspendWhileAsleep(*this);
  world().ResumeOn(*this, *mark);
}

void LevelButton::Decide() {
  const engine::Transform* cap = button.get();
  const engine::Transform* mark = height.get();
  if (!cap || !mark) return;
  // Equal heights count as pressed.
  value = cap->position().y <= mark->position().y;
  OnEdge(
      value, lastState, [this] { rpcInvokeOnPressed(*this); },
      [this] { rpcInvokeOnUnpressed(*this); });
}

void LevelButton::RpcInvokeOnPressed() {
  OnPressed.Invoke();
}

void LevelButton::RpcInvokeOnUnpressed() {
  OnUnpressed.Invoke();
}

const engine::ClientCall<&LevelButton::RpcInvokeOnPressed> LevelButton::rpcInvokeOnPressed{
    "LevelButton", "RpcInvokeOnPressed"};
const engine::ClientCall<&LevelButton::RpcInvokeOnUnpressed> LevelButton::rpcInvokeOnUnpressed{
    "LevelButton", "RpcInvokeOnUnpressed"};

}  // namespace vendle
