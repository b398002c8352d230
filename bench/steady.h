// What keeps a world benchmark measuring one steady state: it is warmed up until its bodies
// stop falling asleep, and it steps the same number of times in every repetition and every
// run, so how long the world has run never depends on how fast the machine was.
#pragma once

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"

namespace bench {

/// A benchmark's argument and how many steps each of its repetitions takes.
struct Steps {
  int64_t argument;
  int64_t steps;
};

/// One side of a comparison: "Engine" or its floor, and the function that measures it.
struct Side {
  const char* name;
  void (*function)(benchmark::State&);
};

/// Registers every side as `family`/<side> once per entry of `runs`, each entry with its own
/// fixed number of steps, the same for both sides: about a fifth of a second a repetition on
/// a desktop machine.
inline void RegisterSides(const std::string& family, std::initializer_list<Side> sides,
                          std::initializer_list<Steps> runs,
                          benchmark::TimeUnit unit = benchmark::kMicrosecond) {
  for (const Side& side : sides) {
    for (const Steps& run : runs) {
      benchmark::RegisterBenchmark((family + "/" + side.name).c_str(), side.function)
          ->Arg(run.argument)
          ->Iterations(run.steps)
          ->Unit(unit);
    }
  }
}

/// Calls `step` until the number `awake` returns has held for `quiet` steps in a row (a body
/// sleeps after half a second at rest), at most `limit` times.
template <class Step, class Awake>
void SettleAsleep(Step step, Awake awake, int quiet = 100, int limit = 3000) {
  int held = 0;
  for (int i = 0, last = -1; i < limit && held < quiet; ++i) {
    step();
    int now = awake();
    held = now == last ? held + 1 : 0;
    last = now;
  }
}

/// The engine's bodies that are awake.
inline int AwakeBodies(engine::World& world) {
  int awake = 0;
  for (engine::Rigidbody2D* body : world.FindObjectsOfType<engine::Rigidbody2D>()) {
    awake += body->IsAwake();
  }
  return awake;
}

/// Box2D's bodies that are awake.
inline int AwakeBodies(b2World& world) {
  int awake = 0;
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) awake += body->IsAwake();
  return awake;
}

}  // namespace bench
