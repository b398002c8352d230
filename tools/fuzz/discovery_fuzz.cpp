// Feeds arbitrary datagrams to the discovery base, as a request on a host and as an answer
// on a client, with records shaped like the game's (URI, packed server id, nickname).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_discovery_base.h"

namespace {

class RecordDiscovery : public engine::NetworkDiscoveryBase {
 protected:
  void WriteRequest(engine::NetworkWriter&) override {}
  bool ProcessRequest(engine::NetworkReader&, const engine::DiscoveryEndpoint&,
                      engine::NetworkWriter& answer) override {
    answer.WriteString("tcp4://host:7777");
    answer.WritePackedInt64(-42);
    answer.WriteString("nick");
    return true;
  }
  void ProcessResponse(engine::NetworkReader& answer, const engine::DiscoveryEndpoint&) override {
    std::string uri = answer.ReadString().value_or("");
    int64_t serverId = answer.ReadPackedInt64();
    std::string author = answer.ReadString().value_or("");
    found += uri.size() + author.size() + static_cast<size_t>(serverId & 1);
  }

 public:
  size_t found = 0;
};

struct Setup {
  Setup() {
    settings.echoLog = false;
    world = std::make_unique<engine::World>(settings);
    world->Build(
        [&] { discovery = &world->CreateObject("Discovery").AddComponent<RecordDiscovery>(); });
    discovery->secretHandshake = 0x5EED;
  }
  engine::WorldSettings settings;
  std::unique_ptr<engine::World> world;
  RecordDiscovery* discovery = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;  // no sockets are opened: datagrams are handed in directly
  engine::World::Scope scope(*setup.world);
  std::span<const uint8_t> datagram(data, size);
  // Let most inputs carry the right handshake so the records get parsed.
  std::vector<uint8_t> keyed(8, 0);
  keyed[0] = 0xED;
  keyed[1] = 0x5E;
  keyed.insert(keyed.end(), data, data + size);
  for (bool asServer : {false, true}) {
    setup.discovery->HandleDatagram(datagram, {"127.0.0.1", 47777}, asServer);
    setup.discovery->HandleDatagram(keyed, {"127.0.0.1", 47777}, asServer);
  }
  setup.world->log().Clear();
  return 0;
}
