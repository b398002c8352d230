/*
 * Writes into a suspended coroutine's promise the earliest game time and frame for its resumption;
 * promise.world must be set before the first co_await.
 */
#include "engine/core/sequence.h"

#include "engine/core/world.h"

namespace engine {

void WaitSeconds::await_suspend(Sequence::Handle handle) const {
  Sequence::promise_type& promise = handle.promise();
  const Time& time = promise.world->time();
  promise.resumeAtTime = time.time + seconds;
  promise.resumeAtFrame = time.frameCount + 1;
}

void NextFrame::await_suspend(Sequence::Handle handle) const {
  Sequence::promise_type& promise = handle.promise();
  promise.resumeAtTime = 0;
  promise.resumeAtFrame = promise.world->time().frameCount + 1;
}

}  // namespace engine
