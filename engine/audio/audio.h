#pragma once

#include <string>
#include <vector>

#include "engine/audio/headroom.h"
#include "engine/audio/sound_buffer.h"
#include "engine/core/world.h"

struct Mix_Chunk;

namespace engine {

/// The World's sound output through SDL2_mixer. Sounds are added as buffers (an id each, in
/// the order added) and played by id with a volume and a pan. Until Open succeeds, and for
/// good when there is no audio device (tests, a dedicated host, a display without sound),
/// playing does nothing: the game runs silent.
class Audio final : public WorldSystem {
 public:
  /// Mixing channels: sounds playing at once; a sound beyond them is dropped.
  static constexpr int kChannels = 32;

  explicit Audio(World& world) : WorldSystem(SystemPhase::kRender), world_(world) {}
  ~Audio() override;

  /// Opens the audio device and loads every sound added so far. On failure logs one line and
  /// stays silent.
  bool Open();
  bool open() const { return open_; }

  /// Keeps the sound and returns its id.
  int Add(SoundBuffer sound);
  const SoundBuffer& sound(int id) const { return sounds_[static_cast<size_t>(id)]; }
  int soundCount() const { return static_cast<int>(sounds_.size()); }

  /// Plays sound `id` once at `volume` (0..1) and `pan` (-1..1), turned down as far as the
  /// sounds already playing need for the mix to stay under full scale (`Headroom`).
  void Play(int id, float volume, float pan = 0);
  /// Sounds played since the World began, open or silent (what a test can see).
  int played() const { return played_; }

 private:
  Mix_Chunk* Load(const SoundBuffer& sound);

  World& world_;
  bool open_ = false;
  bool tried_ = false;
  std::vector<SoundBuffer> sounds_;
  std::vector<PeakEnvelope> envelopes_;
  std::vector<Mix_Chunk*> chunks_;
  Headroom headroom_;
  int played_ = 0;
};

}  // namespace engine
