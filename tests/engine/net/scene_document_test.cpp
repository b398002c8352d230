/*
 * Runs a host and a client in one process and checks how a scene document travels from
 * SetSceneDocument on the server to the client's document and refusal callbacks, and how a spawn's
 * placement is applied or refused. Documents hooks the callbacks and starts the host;
 * HandMadeChunks and Placements build on it, join, and wait for the lobby's objects. Some tests
 * tick both worlds until a condition holds. The others write raw messages and hand them straight
 * to the client, so their result can be checked without a tick.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/net/frame.h"
#include "engine/net/messages.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/net/session_fixture.h"

namespace {

using engine::MessageType;
using engine::NetworkWriter;
using net_testing::Peer;
using net_testing::RunUntil;
using Bytes = std::vector<uint8_t>;

// Makes bytes that depend on their position, so that misplaced or repeated chunks are likely to
// show in a comparison. Cut to a byte, i * 31 repeats every 256 bytes, and i / 977 shifts that
// pattern: byte 977 is 30287 + 1 = 30288, stored as 80 instead of 79.
Bytes Document(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + i / 977);
  return bytes;
}

// A host and a client; the client keeps every document it takes and every refusal, and
// whether the scene's objects had arrived when a document came.
struct Documents : testing::Test {
  Peer host{"host"};
  Peer client{"client"};
  std::vector<Bytes> received;
  std::vector<std::string> refusals;
  // Filled together with received, so both use the same index.
  std::vector<bool> spawnsBeforeDocument;

  void SetUp() override {
    // 4u << 20 is 4194304 bytes. A test may lower the cap, but must do so before it joins.
    client.client().maxSceneDocumentBytes = 4u << 20;
    client.client().onSceneDocument = [this](std::span<const uint8_t> bytes) {
      // The span is only a view, so the bytes are copied for checks made after the callback has
      // returned.
      received.emplace_back(bytes.begin(), bytes.end());
      spawnsBeforeDocument.push_back(!client.client().spawned().empty());
    };
    client.client().onSceneDocumentRefused = [this](const std::string& why) {
      refusals.push_back(why);
    };
    ASSERT_TRUE(host.manager->StartHost());
    ASSERT_TRUE(RunUntil({&host}, [&] { return host.scene() == "Lobby"; }));
  }

  void Join() {
    // Peers start with port 0, which lets the system choose a free one, so the real port is known
    // only once the host is listening.
    client.transport->port = host.transport->boundPort();
    ASSERT_TRUE(client.manager->StartClient());
  }
  bool ClientHasLobby() { return client.client().spawned().size() >= 2; }  // lamp and avatar
};

TEST_F(Documents, ADocumentOfManyChunksArrivesWholeBeforeTheScenesObjects) {
  // Over a tick's worth of chunks, so it crosses several frames and ticks.
  Bytes document = Document(engine::kSceneDocumentBytesPerTick * 3 + 1234);
  host.server().SetSceneDocument(document);
  Join();
  // Waits for the objects and not for the document: if the document came after them, the size
  // check below could find nothing received.
  ASSERT_TRUE(RunUntil({&host, &client}, [&] { return ClientHasLobby(); }));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], document);
  EXPECT_FALSE(spawnsBeforeDocument[0]);
  EXPECT_TRUE(refusals.empty());
}

TEST_F(Documents, AClientAlreadyInTheSceneGetsADocumentSetLater) {
  Join();
  ASSERT_TRUE(RunUntil({&host, &client}, [&] { return ClientHasLobby(); }));
  Bytes document = Document(5000);
  host.server().SetSceneDocument(document);
  ASSERT_TRUE(RunUntil({&host, &client}, [&] { return !received.empty(); }));
  EXPECT_EQ(received[0], document);
}

TEST_F(Documents, ASceneChangeForgetsTheDocument) {
  host.server().SetSceneDocument(Document(100));
  host.server().ChangeScene("Level");
  // Checked with no tick in between, so ChangeScene itself must drop the document.
  EXPECT_TRUE(host.server().sceneDocument().empty());
  Join();
  // A document would arrive before the scene's objects, so once these are here an empty received
  // means that none was sent.
  ASSERT_TRUE(RunUntil({&host, &client}, [&] { return client.scene() == "Level" &&
                                                       !client.client().spawned().empty(); }));
  EXPECT_TRUE(received.empty());
}

TEST_F(Documents, ADocumentOverTheClientsCapIsRefusedAndTheSessionGoesOn) {
  // Replaces the fixture's cap before joining; the document is one byte over it.
  client.client().maxSceneDocumentBytes = 1000;
  host.server().SetSceneDocument(Document(1001));
  Join();
  ASSERT_TRUE(RunUntil({&host, &client}, [&] { return ClientHasLobby(); }));
  EXPECT_TRUE(received.empty());
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_NE(refusals[0].find("1001 bytes"), std::string::npos) << refusals[0];
  EXPECT_TRUE(client.client().isConnected());
}

// Chunks as a hostile host could send them, straight into the connected client.
struct HandMadeChunks : Documents {
  // The lobby's objects are awaited first, so the hand-made chunks meet a client that has finished
  // joining.
  void SetUp() override {
    Documents::SetUp();
    Join();
    ASSERT_TRUE(RunUntil({&host, &client}, [&] { return ClientHasLobby(); }));
  }
  // Writes the message type, the whole document's size, this chunk's offset, the chunk's length
  // and then its bytes. A statedLength changes only the length field, so the message can claim
  // more bytes than it carries.
  static NetworkWriter Chunk(uint64_t size, uint64_t offset, const Bytes& bytes,
                             std::optional<uint64_t> statedLength = std::nullopt) {
    NetworkWriter chunk;
    chunk.WriteByte(static_cast<uint8_t>(MessageType::kSceneDocument));
    chunk.WritePackedUInt64(size);
    chunk.WritePackedUInt64(offset);
    chunk.WritePackedUInt64(statedLength.value_or(bytes.size()));
    chunk.WriteBytes(bytes.data(), bytes.size());
    return chunk;
  }
  void Send(const std::vector<NetworkWriter>& messages) {
    // Only the first frame is handed to the client, so the batch gets the largest possible limit
    // to keep the messages together in one.
    engine::FrameBatcher batch(SIZE_MAX);
    for (const NetworkWriter& message : messages) batch.Add(message.data());
    client.client().HandleFrame(batch.Take().front());
  }
};

TEST_F(HandMadeChunks, ChunksThatDoNotFitTogetherRefuseTheDocument) {
  struct Case {
    const char* what;
    std::vector<NetworkWriter> chunks;
  };
  const Bytes four{1, 2, 3, 4};
  // In the gap case the first chunk covers bytes 0 to 3, so the next should start at 4, not 8.
  // Past the end, 4 + 4 = 8 exceeds the stated 6. The last case states 2^40 bytes against a cap of
  // 2^22 and must be refused on its first chunk.
  const Case cases[] = {
      {"a gap", {Chunk(12, 0, four), Chunk(12, 8, four)}},
      {"another size", {Chunk(12, 0, four), Chunk(16, 4, four)}},
      {"past the end", {Chunk(6, 0, four), Chunk(6, 4, four)}},
      {"a size beyond the cap", {Chunk(uint64_t{1} << 40, 0, four)}},
  };
  for (const Case& c : cases) {
    size_t before = refusals.size();
    Send(c.chunks);
    Send({Chunk(12, 8, four)});  // a later chunk of the refused document is dropped unread
    // Exactly one more: the trailing chunk must not report the same document a second time.
    EXPECT_EQ(refusals.size(), before + 1) << c.what;
  }
  EXPECT_TRUE(received.empty());
  Send({Chunk(8, 0, four), Chunk(8, 4, four)});  // a whole one is still taken
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (Bytes{1, 2, 3, 4, 1, 2, 3, 4}));
  EXPECT_TRUE(client.client().isConnected());
}

TEST_F(HandMadeChunks, AChunkLongerThanItsMessageIsMalformed) {
  int before = client.client().malformed().count();
  // A length of 50 would fit a document of 100, but only three bytes follow, so the message itself
  // runs short.
  Send({Chunk(100, 0, {1, 2, 3}, 50)});
  EXPECT_EQ(client.client().malformed().count(), before + 1);
  EXPECT_TRUE(received.empty());
}

// A template copy placed with its own scale, body type and tint is placed alike on the
// client; a placement beyond its limits refuses the spawn.
struct Placements : Documents {
  std::vector<engine::Tint> tints;

  void SetUp() override {
    for (Peer* peer : {&host, &client}) {
      // Both worlds need the template under the same name, because a spawn message names it by
      // that string.
      peer->world.resources().Register(
          "Props/Box",
          [](engine::GameObject& root) {
            root.AddComponent<engine::NetworkIdentity>();
            root.AddComponent<engine::Rigidbody2D>();
          },
          engine::Replication::kNetworked);
    }
    client.client().applyTint = [this](engine::GameObject&, const engine::Tint& tint) {
      tints.push_back(tint);
    };
    Documents::SetUp();
    Join();
    ASSERT_TRUE(RunUntil({&host, &client}, [&] { return ClientHasLobby(); }));
  }
};

TEST_F(Placements, AClientsCopyTakesThePlacement) {
  engine::GameObject& box =
      host.world.Instantiate(*host.world.resources().Load("Props/Box"), {3, 4, 0}, 0);
  auto* identity = box.GetComponent<engine::NetworkIdentity>();
  // Set between Instantiate and Spawn, so the placement is already there when the spawn is sent.
  identity->placement =
      engine::Placement{{2, 0.5f, 0}, engine::RigidbodyType2D::Static, engine::Tint{1, 0, 0, 1}};
  host.server().Spawn(box);
  engine::GameObject* copy = nullptr;
  ASSERT_TRUE(RunUntil({&host, &client}, [&] {
    // Nothing else in the client's world has a Rigidbody2D, so a body found here belongs to the
    // copy.
    for (auto* body : client.world.FindObjectsOfType<engine::Rigidbody2D>()) copy = &body->gameObject();
    return copy != nullptr;
  }));
  EXPECT_EQ(copy->transform().localScale(), (engine::Vec3{2, 0.5f, 0}));
  EXPECT_EQ(copy->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Static);
  ASSERT_EQ(tints.size(), 1u);
  EXPECT_EQ(tints[0], (engine::Tint{1, 0, 0, 1}));
}

TEST_F(Placements, APlacementBeyondItsLimitsRefusesTheSpawn) {
  struct Case {
    const char* what;
    engine::Vec3 scale;
    uint8_t bodyType;  // 0: none, else 1 + the type
    std::optional<engine::Tint> tint;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each row breaks one limit and keeps the other fields plain. A body type byte of 9 would mean
  // type 8.
  const Case cases[] = {
      {"a huge scale", {1e6f, 1, 0}, 0, std::nullopt},
      {"a scale that is not a number", {1, nan, 0}, 0, std::nullopt},
      {"an unknown body type", {1, 1, 0}, 9, std::nullopt},
      {"a tint beyond 1", {1, 1, 0}, 0, engine::Tint{2, 0, 0, 1}},
  };
  // The first spawn uses 901 and each case takes a new id, so FindIdentity cannot be answered by
  // an earlier case.
  uint32_t netId = 900;
  for (const Case& c : cases) {
    NetworkWriter spawn;
    spawn.WriteByte(static_cast<uint8_t>(MessageType::kSpawn));
    spawn.WritePackedUInt32(++netId);
    spawn.WriteByte(engine::kSpawnPlaced);
    spawn.WritePackedUInt64(0);
    spawn.WriteString("Props/Box");
    spawn.WriteVector3({0, 0, 0});
    spawn.WriteFloat(0);
    spawn.WriteVector3(c.scale);
    spawn.WriteByte(c.bodyType);
    // The flag tells the reader whether the tint's channels follow, so they are written only when
    // it is true.
    spawn.WriteBool(c.tint.has_value());
    if (c.tint) {
      for (float channel : *c.tint) spawn.WriteFloat(channel);
    }
    int refusedBefore = client.client().malformed().refused();
    engine::FrameBatcher batch(SIZE_MAX);
    batch.Add(spawn.data());
    client.client().HandleFrame(batch.Take().front());
    EXPECT_EQ(client.client().malformed().refused(), refusedBefore + 1) << c.what;
    EXPECT_EQ(client.client().FindIdentity(netId), nullptr) << c.what;
  }
  // The fourth case did carry a tint, so this also shows that a refused spawn does not reach
  // applyTint.
  EXPECT_TRUE(tints.empty());
}

}  // namespace
