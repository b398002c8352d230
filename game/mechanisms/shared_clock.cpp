#include "game/mechanisms/shared_clock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/net/network_client.h"
#include "game/mechanisms/game_clock.h"

namespace vendle {

namespace {

struct SharedClockStatics {
  engine::Ref<SharedClock> clock;
};

constexpr double kMicros = 1e6;

}  // namespace

double SharedClock::Now(engine::World& world) {
  SharedClock* clock = engine::PerWorld<SharedClockStatics>::Get(world).clock.get();
  return clock ? clock->now() : GameClock(world.time());
}

double SharedClock::now() const {
  return GameClock(world().time()) - epoch_;
}

bool SharedClock::inStep() const {
  return isServer() || inStep_;
}

void SharedClock::Awake() {
  epoch_ = GameClock(world().time());
  engine::PerWorld<SharedClockStatics>::Get(world()).clock = this;
}

void SharedClock::Update() {
  if (isServer()) {
    Publish();
  } else if (isClient()) {
    Follow();
  }
}

// The reading is renewed every frame, so that the spawn of a late joiner carries this
// frame's time, but it goes out to the clients already in step only every refresh.
void SharedClock::Publish() {
  double reading = std::max(0.0, now());
  serverMicros_ = static_cast<uint64_t>(std::llround(reading * kMicros));
  if (reading - lastRefresh_ >= kRefreshSeconds) {
    lastRefresh_ = reading;
  } else {
    ClearSyncVarDirtyBits();
  }
}

// The spawn's reading counts from the first physics step after it.
void SharedClock::OnStartClient() {
  if (!isServer()) TakeReading();
}

// A new reading sets where this peer's clock should stand: at once the first time and when
// it is far off, else by easing there, so that what it drives glides instead of jumping.
void SharedClock::TakeReading() {
  uint64_t micros = serverMicros_;
  if (inStep_ && micros == lastSeen_) return;
  lastSeen_ = micros;
  const engine::NetworkClient* client = world().TryGet<engine::NetworkClient>();
  double travel = client ? client->rtt() / 2 : 0;
  targetEpoch_ = GameClock(world().time()) - (static_cast<double>(micros) / kMicros + travel);
  if (!inStep_ || std::fabs(targetEpoch_ - epoch_) > kSnapSeconds) epoch_ = targetEpoch_;
  inStep_ = true;
}

void SharedClock::Follow() {
  if (netId() == 0) return;  // the server's reading has not arrived yet
  TakeReading();
  double dt = world().time().deltaTime;
  epoch_ += (targetEpoch_ - epoch_) * (1 - std::exp(-dt / kEaseSeconds));
}

}  // namespace vendle
