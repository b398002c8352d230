// Getting up: the real player's figure, in a session, goes limp from any orientation and any
// moment of its stride and stands again on its owner, with its copy showing the same.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/player/figure_shape.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/stickman_controller.h"
#include "game/player/stickman_limb.h"
#include "tests/game/player/session_fixture.h"

namespace {

using namespace content::figure;
using testing_support::Peer;
using testing_support::Session;
using vendle::Player;

engine::Rigidbody2D& PartOf(Player& player, int index) {
  return *player.rag->ragdoll->GetChild(index)->gameObject().GetComponent<engine::Rigidbody2D>();
}

// Degrees between two angles, whichever way round.
float Apart(float a, float b) {
  return std::fabs(std::remainder(a - b, 360.0f));
}

// Standing: the torso upright at its height, the pelvis under it.
bool Stands(Player& player) {
  engine::Rigidbody2D& torso = PartOf(player, kTorso);
  engine::Rigidbody2D& pelvis = PartOf(player, kPelvis);
  return Apart(torso.rotation(), 0) < 15 && Apart(pelvis.rotation(), torso.rotation()) < 30 &&
         torso.position().y > kTorsoCenterY - 0.2f && torso.position().y < kTorsoCenterY + 0.3f;
}

std::string Describe(Player& player) {
  engine::Rigidbody2D& torso = PartOf(player, kTorso);
  return "torso at " + std::to_string(torso.position().y) + " m, turned " +
         std::to_string(torso.rotation()) + "°, pelvis " +
         std::to_string(PartOf(player, kPelvis).rotation()) + "°";
}

// Turns the whole figure by `degrees` about its soles and lifts it so that its lowest point is
// `drop` above the ground at y = 0, still.
void Tilt(Player& player, float degrees, float drop) {
  engine::Vec2 soles{PartOf(player, kTorso).position().x, 0};
  float lowest = INFINITY;
  for (int i = 0; i < kPartCount; ++i) {
    engine::Rigidbody2D& part = PartOf(player, i);
    engine::Vec2 centre = soles + engine::Rotate(part.position() - soles, degrees);
    engine::Vec2 half =
        engine::Rotate({0, (kParts[i].top - kParts[i].bottom) / 2}, part.rotation() + degrees);
    lowest = std::min(
        {lowest, (centre + half).y - kParts[i].radius, (centre - half).y - kParts[i].radius});
  }
  for (int i = 0; i < kPartCount; ++i) {
    engine::Rigidbody2D& part = PartOf(player, i);
    engine::Vec2 centre = soles + engine::Rotate(part.position() - soles, degrees);
    part.SetPosition(centre + engine::Vec2{0, drop - lowest});
    part.SetRotation(part.rotation() + degrees);
    part.SetVelocity({});
    part.SetAngularVelocity(0);
  }
}

bool Limp(Player& player) {
  return !player.controller->limbs.front()->enabled();
}

struct GetUp {
  std::string name;
  float lean;     // degrees, positive leans a figure facing right backwards
  float walkFor;  // seconds of walking left (or running) before it goes limp, 0: standing
  bool run;
};

class GetUpTest : public ::testing::TestWithParam<GetUp> {};

TEST_P(GetUpTest, EndsStandingWithinTwoSecondsOnTheOwnerAndItsCopy) {
  const GetUp& c = GetParam();
  Session session;
  Peer& host = session.StartHost("Host");
  Peer& ann = session.Join("Ann");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  session.Run(1);
  Player& owner = *ann.local();
  ASSERT_TRUE(Stands(owner)) << Describe(owner);

  if (c.walkFor > 0) {
    ann.input().SetKey(engine::Key::kLeft, true);  // the way with no step in it
    if (c.run) ann.input().SetKey(engine::Key::kLeftShift, true);
    session.Run(c.walkFor);
    ann.input().SetKey(engine::Key::kLeft, false);
    ann.input().SetKey(engine::Key::kLeftShift, false);
  }
  ann.input().SetKey(engine::Key::kDown, true);
  for (int frame = 0; frame < 60 && !Limp(owner); ++frame) session.Run(1.0f / 60);
  ASSERT_TRUE(Limp(owner));
  if (c.lean != 0) {
    engine::World::Scope scope(*ann.world);
    Tilt(owner, c.lean, 0.1f);
  }
  session.Run(1.5f);
  ann.input().SetKey(engine::Key::kDown, false);

  session.Run(2);
  EXPECT_TRUE(Stands(owner)) << "still down 2 s after getting up: " << Describe(owner);
  session.Run(1);
  Player& copy = *host.CopyOf(ann);
  EXPECT_TRUE(Stands(owner)) << Describe(owner);
  EXPECT_TRUE(Stands(copy)) << "the host's copy: " << Describe(copy);
  for (int i = 0; i < kLimbCount; ++i) {
    EXPECT_LT(Apart(PartOf(copy, i).rotation(), PartOf(owner, i).rotation()), 20)
        << kParts[i].name << " of the copy is posed unlike the owner's";
  }
  EXPECT_LT(engine::Distance(PartOf(copy, kTorso).position(), PartOf(owner, kTorso).position()),
            0.2f);
}

// Every 15° round, facing right and (after a few steps) left, the backward leans that used to
// lock the hips, and moments spread over a stride at 3 m/s (about 0.8 s long) and at 5 m/s
// (about 0.6 s).
std::vector<GetUp> Cases() {
  std::vector<GetUp> cases;
  for (int lean = -180; lean < 180; lean += 15) {
    cases.push_back({"Turned" + std::to_string(lean + 180) + "FacingRight", float(lean), 0, false});
    cases.push_back(
        {"Turned" + std::to_string(lean + 180) + "FacingLeft", float(lean), 0.35f, false});
  }
  for (int lean : {8, 10, 12, 14, 16}) {
    cases.push_back({"LeansBack" + std::to_string(lean), float(lean), 0, false});
  }
  for (int phase = 0; phase < 4; ++phase) {
    cases.push_back({"Walking" + std::to_string(phase), 0, 1.0f + 0.2f * phase, false});
  }
  for (int phase = 0; phase < 2; ++phase) {
    cases.push_back({"Running" + std::to_string(phase), 0, 1.0f + 0.3f * phase, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Figure, GetUpTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
