/*
 * Sends player commands with good and bad arguments and checks that the server applies the good
 * ones and refuses the rest. Each test starts a session, lets Ann issue the command, runs the
 * session long enough for it to travel, then reads Ann's copies together with the host's tally of
 * refused messages. The tally tells a refusal from a value that merely did not change.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/levels/level_catalogue.h"
#include "engine/net/network_server.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using vendle::Player;

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The tally belongs to the sender's connection and accumulates over a session, so callers compare
// it with an earlier reading or a known total.
int RefusedFrom(Peer& host, Peer& sender) {
  return host.CopyOf(sender)->netIdentity()->connectionToClient()->malformed().refused();
}

TEST(PlayerRules, TheServerKeepsNicknamesToOneToTwentyNineCharactersWithoutControls) {
  Session session;
  Peer& host = session.StartHost("Host");
  Peer& ann = session.Join("Ann");
  Peer& bob = session.Join("Bob");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  struct Case {
    std::optional<std::string> sent;
    std::optional<std::string> shown;  // on the host and on Bob's peer; "Ann" when refused
  };
  const std::string e = "\xc3\xa9";            // two bytes, one character
  const std::string smile = "\xf0\x9f\x99\x82";  // four bytes, one character
  // Controls are stripped before the length is checked, and the length counts characters, not
  // bytes: 29 smiles take 116 bytes and pass, while 30 plain letters are refused.
  const Case cases[] = {
      {"Lee", "Lee"},
      {"Ann\tLee\n", "AnnLee"},
      {"\x1b[1mAnn", "[1mAnn"},
      {Repeat(e, 29), Repeat(e, 29)},
      {Repeat(smile, 29), Repeat(smile, 29)},
      {Repeat("n", 29), Repeat("n", 29)},
      {Repeat(e, 30), "Ann"},
      {Repeat("n", 30), "Ann"},
      {Repeat("n", 16000), "Ann"},  // within the byte budget of a tick
      {"", "Ann"},
      {"\x01\x02\x7f", "Ann"},
      {std::nullopt, std::nullopt},  // no nickname stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent.value_or("(none)").substr(0, 40));
    // Each round starts from Ann again, so a refused name shows up as Ann and not as the previous
    // row's name.
    Player::cmdSetName(*ann.local(), std::optional<std::string>("Ann"));
    session.Run(0.1f);
    int refused = RefusedFrom(host, ann);
    Player::cmdSetName(*ann.local(), c.sent);
    session.Run(0.1f);
    for (Peer* peer : {&host, &bob}) EXPECT_EQ(peer->CopyOf(ann)->nickname.value(), c.shown);
    EXPECT_EQ(RefusedFrom(host, ann), refused + (c.shown == "Ann" ? 1 : 0));
  }
}

TEST(PlayerRules, OnlyTheLimbsAFigureHasCanBeReportedLost) {
  Session session;
  Peer& host = session.StartHost("Host");
  Peer& ann = session.Join("Ann");
  Peer& bob = session.Join("Bob");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  // Names must match exactly, case included: leftshin is refused here, LeftShin is accepted below.
  for (const char* other : {"Tail", "leftshin", "LeftHand", "Grip", ""}) {
    Player::cmdBreakJoint(*ann.local(), other);
  }
  session.Run(0.3f);
  EXPECT_EQ(RefusedFrom(host, ann), 5);
  for (Peer* peer : {&host, &bob}) EXPECT_FLOAT_EQ(peer->CopyOf(ann)->Health(), 1);

  Player::cmdBreakJoint(*ann.local(), "LeftShin");
  session.Run(0.3f);
  EXPECT_EQ(RefusedFrom(host, ann), 5);
  for (Peer* peer : {&host, &bob}) {
    EXPECT_EQ(LostLimbs(*peer->CopyOf(ann)), std::set<std::string>{"LeftShin"});
  }
}

TEST(PlayerRules, ATeamIsOneOfTheLevelsTeamsAndNoneOutsideATeamsLevel) {
  struct Case {
    bool teamsLevel;
    int32_t sent;
    int32_t taken;  // -1: refused
  };
  // A teams level takes 0 to 4. Elsewhere 3 is accepted but stored as 0, while 7 is refused there
  // too.
  const Case cases[] = {
      {true, 1, 1},  {true, 4, 4},        {true, 0, 0},          {true, 5, -1},
      {true, -1, -1}, {true, INT32_MAX, -1}, {false, 3, 0}, {false, 0, 0},
      {false, 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sent) + (c.teamsLevel ? " in teams" : " alone"));
    Session session(false, {content::kSandboxArena, c.teamsLevel, false});
    Peer& host = session.StartHost("Host");
    Peer& ann = session.Join("Ann");
    ASSERT_TRUE(RunUntil(session, [&] { return host.CopyOf(ann) && ann.CopyOf(ann); }));
    // Choosing team 2 first gives a refusal something to preserve: in a teams level a refused 5
    // must leave 2, not 0.
    Player::cmdSetTeam(*ann.local(), 2);
    session.Run(0.1f);
    int32_t before = host.CopyOf(ann)->team;
    Player::cmdSetTeam(*ann.local(), c.sent);
    session.Run(0.1f);
    EXPECT_EQ(host.CopyOf(ann)->team, c.taken < 0 ? before : c.taken);
    EXPECT_EQ(ann.local()->team, host.CopyOf(ann)->team);
    EXPECT_EQ(RefusedFrom(host, ann), c.taken < 0 ? 1 : 0);
  }
}

}  // namespace
