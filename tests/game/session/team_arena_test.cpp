/*
 * Runs a host and a client in a team level and checks how a player asks for a body, what the hint
 * and score board show, and how lost heads become points. The fixture puts the two in opposing
 * teams; tests wait for both local players, press keys through each peer's own input and let the
 * whole session run. Results are read from each peer's world, so what travels between host and
 * client is checked along with the host's own state.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/levels/level_catalogue.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/player/joysticks.h"
#include "game/player/limb_loss.h"
#include "game/common/settings.h"
#include "game/player/team_score.h"
#include "game/session/pause_menu.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::BodyPart;
using testing_support::Peer;
using testing_support::Session;
using vendle::PauseMenu;
using vendle::TeamScore;

// A host in team 1 and a client in team 2 in the team arena, neither with a body yet.
struct TeamArena {
  // Declared ahead of the peers, which are references obtained from it; the order below also
  // starts the host before the client joins.
  Session session{false, {content::kTeamArena, true, false}};
  Peer& host = InTeam(session.StartHost("Host"), 1);
  Peer& client = InTeam(session.Join("Ann"), 2);

  // Returns the peer it was given, so a member initialiser can start a peer and choose its team in
  // one expression.
  static Peer& InTeam(Peer& peer, int team) {
    vendle::Player::SelectedTeam(*peer.world) = team;
    return peer;
  }

  // Tests the condition before each step of 0.1 seconds and once more at the end, so one met
  // during the last step still counts. A condition that already holds costs no session time; one
  // that never holds takes about fifty steps at the default of 5 seconds.
  bool RunUntil(const std::function<bool()>& done, float seconds = 5) {
    for (float t = 0; t < seconds; t += 0.1f) {
      if (done()) return true;
      session.Run(0.1f);
    }
    return done();
  }

  // Presses and lets go of a key on one peer (by default the respawn key).
  void PressRespawn(Peer& peer, engine::Key key = engine::Key::kR) {
    // The session runs rather than one world, so the other peer also advances while the key is
    // held and after its release.
    peer.input().SetKey(key, true);
    session.Run(0.05f);
    peer.input().SetKey(key, false);
    session.Run(0.05f);
  }

  // Null when the peer has no pause menu or the menu has no hint. Checks that use the result
  // directly need both to exist.
  static engine::GameObject* Hint(Peer& peer) {
    PauseMenu* menu = peer.world->FindObjectOfType<PauseMenu>();
    return menu ? menu->enterHint.get() : nullptr;
  }
  // The score object is expected outside team levels too; there only its board is hidden.
  static TeamScore& Score(Peer& peer) { return *TeamScore::Instance(*peer.world); }
};

TEST(TeamArena, APlayerWithoutABodyIsToldTheKeyThatGivesOneAndNoClockShows) {
  TeamArena arena;
  ASSERT_TRUE(arena.RunUntil([&] { return arena.host.local() && arena.client.local(); }));
  // A second without input gives a body granted unasked the time to appear and fail the check
  // below.
  arena.session.Run(1);
  for (Peer* peer : {&arena.host, &arena.client}) {
    engine::World::Scope scope(*peer->world);
    ASSERT_FALSE(peer->local()->HasBody()) << "a team level grants the first body on request";
    engine::GameObject* hint = TeamArena::Hint(*peer);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeInHierarchy());
    auto* text = hint->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Press R or (Y) to enter");
    vendle::Joysticks* overlay = vendle::Joysticks::Instance(*peer->world);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->time->gameObject().activeInHierarchy()) << "no time is kept";
    EXPECT_TRUE(TeamArena::Score(*peer).board->activeInHierarchy());
  }
  // The key the hint names gives the body, on each peer for its own player.
  arena.PressRespawn(arena.client);
  // Read from the host's copy of the client's player, so the request must have crossed the
  // network. The host's own player must still be without a body.
  ASSERT_TRUE(arena.RunUntil([&] { return arena.host.CopyOf(arena.client)->HasBody(); }));
  EXPECT_FALSE(arena.host.local()->HasBody());
  EXPECT_FALSE(TeamArena::Hint(arena.client)->activeInHierarchy());
  EXPECT_TRUE(TeamArena::Hint(arena.host)->activeInHierarchy());
  arena.PressRespawn(arena.host);
  ASSERT_TRUE(arena.session.RunUntilEveryoneHasABody());
  EXPECT_FALSE(TeamArena::Hint(arena.host)->activeInHierarchy());
}

// The respawn key is bound like the others: the hint names the new key, which gives the
// body, and the old key no longer does.
TEST(TeamArena, AReboundRespawnKeyEntersTheHintNamesItAndTheOldKeyDoesNothing) {
  TeamArena arena;
  ASSERT_TRUE(arena.RunUntil([&] { return arena.host.local() && arena.client.local(); }));
  // Settings belong to one world, so this changes the client's keys and leaves the host's alone,
  // as the last check confirms.
  vendle::Settings& settings = vendle::Settings::Of(*arena.client.world);
  // A false result means the key was accepted. Only slot 0 is replaced, and the (Y) part of the
  // hint stays.
  ASSERT_FALSE(settings.Rebind(vendle::Action::kRespawn, 0, engine::Binding::OfKey(engine::Key::kK)));
  auto hintText = [&] { return TeamArena::Hint(arena.client)->GetComponentInChildren<engine::Text>()->text; };
  // The hint may lag behind the setting, so it is polled; on failure the text it shows at that
  // moment is printed.
  ASSERT_TRUE(arena.RunUntil([&] { return hintText() == "Press K or (Y) to enter"; })) << hintText();
  EXPECT_NE(vendle::ControlsText(settings).find("Respawn: K or (Y)"), std::string::npos)
      << "the key help names it";

  arena.PressRespawn(arena.client, engine::Key::kR);
  // Proving that nothing happens needs time: a check right after the key could miss a body that
  // arrives late.
  arena.session.Run(1);
  EXPECT_FALSE(arena.host.CopyOf(arena.client)->HasBody()) << "R is no longer the respawn key";
  EXPECT_FALSE(arena.client.local()->HasBody());

  arena.PressRespawn(arena.client, engine::Key::kK);
  ASSERT_TRUE(arena.RunUntil([&] { return arena.host.CopyOf(arena.client)->HasBody(); }));
  EXPECT_FALSE(TeamArena::Hint(arena.client)->activeInHierarchy());
  // The host kept its own bindings.
  EXPECT_EQ(TeamArena::Hint(arena.host)->GetComponentInChildren<engine::Text>()->text,
            "Press R or (Y) to enter");
}

// A head lost scores one for every other team, once per body, on every peer.
TEST(TeamArena, EachTeamScoresTheOtherTeamsHeadsOnEveryPeer) {
  TeamArena arena;
  ASSERT_TRUE(arena.RunUntil([&] { return arena.host.local() && arena.client.local(); }));
  arena.session.Run(0.5f);
  arena.PressRespawn(arena.host);
  arena.PressRespawn(arena.client);
  ASSERT_TRUE(arena.session.RunUntilEveryoneHasABody());
  // Team 1's score comes first. The host plays in team 1 and the client in team 2.
  auto scores = [&](Peer& peer) {
    TeamScore& score = TeamArena::Score(peer);
    return std::pair{score.Score(1), score.Score(2)};
  };
  // Starts the loss on the owner's peer, inside that peer's world scope, then runs half a second
  // so that the break and its report reach the other peer.
  auto loseHead = [&](Peer& peer) {
    engine::World::Scope scope(*peer.world);
    vendle::WeakenLocalLimb(*BodyPart(*peer.local(), "Head"));
    arena.session.Run(0.5f);
  };

  // The client is in team 2, so its head is a point for team 1: 1 to 0.
  loseHead(arena.client);
  // The owner reports the same head again: it counts once.
  vendle::Player::cmdBreakJoint(*arena.client.local(), std::string("Head"));
  arena.session.Run(0.5f);
  for (Peer* peer : {&arena.host, &arena.client}) {
    EXPECT_EQ(scores(*peer), std::pair(1, 0));
    // The whole rich text is compared, so colours and the spaces between the teams count as well.
    EXPECT_EQ(TeamArena::Score(*peer).text->text,
              "<color=#d63838>Team 1: 1</color>     <color=#3468d6>Team 2: 0</color>");
  }

  // A head counts once per body, so the client needs a new body to lose another. Its second head
  // makes 2 to 0, and the host's then makes 2 to 1.
  arena.PressRespawn(arena.client);
  ASSERT_TRUE(arena.session.RunUntilEveryoneHasABody());
  loseHead(arena.client);
  loseHead(arena.host);
  for (Peer* peer : {&arena.host, &arena.client}) EXPECT_EQ(scores(*peer), std::pair(2, 1));
}

// In the session's default level bodies come without a key press, so the hint has nothing to ask
// for and stays hidden.
TEST(TeamArena, OutsideTeamLevelsTheClockShowsAndTheScoreDoesNot) {
  Session session;
  Peer& host = session.StartHost();
  session.Join("Ann");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  EXPECT_TRUE(vendle::Joysticks::Instance(*host.world)->time->gameObject().activeInHierarchy());
  EXPECT_FALSE(TeamArena::Score(host).board->activeInHierarchy());
  EXPECT_FALSE(TeamArena::Hint(host)->activeInHierarchy());
}

}  // namespace
