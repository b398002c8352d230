/*
 * Measures frame rate and traffic and writes them to the overlay panel. Each Update first handles
 * the F3 toggle, which is saved to the settings, then measures, then refreshes the panel. Rates
 * come from differences between counters now and at the start of the window, so they change once
 * per window, while ping, player count and physics step are renewed every frame.
 */
#include "game/session/network_overlay.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/network_client.h"
#include "engine/net/network_server.h"
#include "engine/ui/text.h"
#include "game/common/settings.h"
#include "game/player/player.h"
#include "game/session/host_stats.h"

namespace vendle {

namespace {

struct ByteTotals {
  uint64_t in = 0;
  uint64_t out = 0;
};

// A host counts what its server moves; a client what it moves itself.
ByteTotals Totals(engine::World& world) {
  engine::NetworkServer* server = world.TryGet<engine::NetworkServer>();
  // The server is asked first because a host may run a client too, whose own counters would hide
  // the traffic of the other players.
  if (server && server->active()) return {server->bytesReceived(), server->bytesSent()};
  engine::NetworkClient* client = world.TryGet<engine::NetworkClient>();
  if (client && client->active()) return {client->bytesReceived(), client->bytesSent()};
  return {};
}

std::optional<float> PingMs(engine::World& world) {
  engine::NetworkClient* client = world.TryGet<engine::NetworkClient>();
  if (!client || !client->isConnected() || client->isHost()) return std::nullopt;
  // The round trip is in seconds here: 0.05 becomes 50 ms.
  return static_cast<float>(client->rtt() * 1000);
}

std::string Line(const char* format, double value) {
  char text[64];
  // Output longer than 63 characters is cut, not written past the buffer.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string OverlayText(const OverlayFigures& figures) {
  std::string text = Line("%.0f fps", figures.fps) + Line(", %.1f ms a frame", figures.frameMs);
  text += figures.pingMs ? Line("\nPing %.0f ms", *figures.pingMs) : "\nPing: host";
  // A kilobyte is 1000 bytes here, so 1500 bytes a second reads as 1.5 KB/s.
  text += Line("\nIn %.1f KB/s", figures.bytesInPerSecond / 1000) +
          Line(", out %.1f KB/s", figures.bytesOutPerSecond / 1000);
  text += "\nPlayers " + std::to_string(figures.players);
  text += figures.hostStepMs ? Line("\nHost physics %.2f ms a step", *figures.hostStepMs)
                             : "\nHost physics: no level";
  return text;
}

void NetworkOverlay::Update() {
  engine::Input& input = world().Get<engine::Input>();
  Settings& settings = Settings::Of(world());
  if (input.GetKeyDown(engine::Key::kF3) && !input.keyboardCapturedByUI) {
    settings.showOverlay = !settings.showOverlay;
    Settings::Save(world());
  }
  // Runs even while the panel is hidden, so the figures are current when it is opened.
  Measure();
  if (panel) panel->SetActive(settings.showOverlay);
  if (text && settings.showOverlay) text->text = OverlayText(figures_);
}

void NetworkOverlay::Measure() {
  engine::World& w = world();
  const double now = w.time().unscaledTime;
  const ByteTotals totals = Totals(w);
  // The first frame, or a new session whose counters started again, only opens a window.
  const bool restart =
      windowStart_ < 0 || totals.in < bytesInAtStart_ || totals.out < bytesOutAtStart_;
  // The frame that opens a window is not counted, so frames_ equals the number of frame intervals
  // in elapsed.
  if (!restart) ++frames_;
  const double elapsed = now - windowStart_;
  if (restart || elapsed >= kWindowSeconds) {
    // Skipped on a restart: the counters are unsigned, so a total below its start value would wrap
    // to a huge rate. Otherwise elapsed is at least kWindowSeconds and frames_ at least 1, so
    // neither division meets zero. For example, 60 frames in 1.2 seconds give 50 fps and 20 ms.
    if (!restart) {
      figures_.fps = static_cast<float>(frames_ / elapsed);
      figures_.frameMs = static_cast<float>(elapsed * 1000 / frames_);
      figures_.bytesInPerSecond = static_cast<float>((totals.in - bytesInAtStart_) / elapsed);
      figures_.bytesOutPerSecond = static_cast<float>((totals.out - bytesOutAtStart_) / elapsed);
    }
    windowStart_ = now;
    frames_ = 0;
    bytesInAtStart_ = totals.in;
    bytesOutAtStart_ = totals.out;
  }
  figures_.pingMs = PingMs(w);
  figures_.players = static_cast<int>(w.FindObjectsOfType<Player>().size());
  HostStats* host = HostStats::Of(w);
  figures_.hostStepMs = host ? std::optional<float>(host->physicsStepMs.value()) : std::nullopt;
}

}  // namespace vendle
