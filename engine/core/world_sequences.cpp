// World: the scheduler of the timed sequences that components start.

#include "engine/core/world.h"

namespace engine {

// Runs the sequence up to its first suspension before returning, so its effects can show before
// the caller has the id. A result of 0 means nothing was started.
SequenceId World::AddSequence(Component& owner, Sequence sequence) {
  if (!owner.activeAndEnabled_) {
    log_.Warning("Sequence couldn't be started because '" + owner.name() + "' is inactive");
    return 0;
  }
  Sequence::Handle handle = sequence.Release();
  if (!handle) return 0;
  handle.promise().world = this;
  SequenceId id = nextSequenceId_++;
  sequences_.push_back({id, &owner, handle, false});
  ResumeSlot(sequences_.size() - 1);
  return id;
}

void World::ResumeSlot(size_t index) {
  Sequence::Handle handle = sequences_[index].handle;
  ++resumeDepth_;
  handle.resume();
  --resumeDepth_;
  // Indexed afresh, because the body may have started sequences and reallocated the vector. A
  // finished one is only marked here; SweepSequences frees it.
  if (handle.done()) sequences_[index].cancelled = true;
}

void World::RunSequences() {
  const size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    if (sequences_[i].cancelled) continue;
    const Sequence::promise_type& promise = sequences_[i].handle.promise();
    if (time_.frameCount < promise.resumeAtFrame) continue;
    // At time 1.999995 a wake time of 2.0 is met, since the sum is 2.000005; without the margin it
    // would wait another frame.
    if (time_.time + kTimeEpsilon < promise.resumeAtTime) continue;
    ResumeSlot(i);
  }
  SweepSequences();
}

void World::CancelSequences(const Component& owner, SequenceId only) {
  for (SequenceSlot& slot : sequences_) {
    if (slot.owner == &owner && (only == 0 || slot.id == only)) slot.cancelled = true;
  }
}

void World::SweepSequences() {
  // A running coroutine must not be destroyed, and erasing would shift the indices in use.
  if (resumeDepth_ > 0) return;
  std::erase_if(sequences_, [](SequenceSlot& slot) {
    if (!slot.cancelled) return false;
    slot.handle.destroy();
    return true;
  });
}

}  // namespace engine
