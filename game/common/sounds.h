#pragma once

#include <string_view>

#include "engine/audio/sound_buffer.h"
#include "engine/core/math.h"

namespace engine {
class World;
}

namespace vendle {

/// Every sound the game makes; each is synthesised at start, none is a file.
enum class Sound {
  kFootstep, kJump, kLanding, kLimbSnap, kGunshot, kBulletHit, kExplosion, kFuse, kCannon,
  kButtonClick, kLeverClick, kDoorSlide, kFanHum, kSplash, kMenuClick,
  kCount
};
inline constexpr size_t kSoundCount = static_cast<size_t>(Sound::kCount);

std::string_view SoundName(Sound sound);
/// The length the sound is made with, in seconds.
float SoundSeconds(Sound sound);
/// Makes the sound's samples (noise bursts, sweeps and envelopes), peaking at kSoundPeak.
engine::SoundBuffer Synthesize(Sound sound);
inline constexpr float kSoundPeak = 0.85f;

/// Opens the World's audio device and makes every sound; without a device the game runs
/// silent.
void OpenSound(engine::World& world);
/// A sound of the world at `where`: faded by its distance from the camera and panned to its
/// side, at the effects volume.
void PlaySoundAt(engine::World& world, Sound sound, engine::Vec2 where);
/// A sound of the menus, at the interface volume.
void PlayInterfaceSound(engine::World& world, Sound sound);

}  // namespace vendle
