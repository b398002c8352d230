/*
 * Builds the game's sounds from a table of recipes and plays them through the World's audio
 * device. OpenSound has to run first: it synthesises the buffers, hands them to the device and
 * then marks the World as loaded, and until that mark is set Play drops requests. World sounds
 * take their volume and pan from the distance to the camera, while interface sounds stay centred.
 * The Sound value serves both as table index and as the number the device is asked to play, so
 * enum, table and loading share one order.
 */
#include "game/common/sounds.h"

#include <array>

#include "engine/audio/audio.h"
#include "engine/audio/spatial.h"
#include "engine/audio/synth.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/common/settings.h"

namespace vendle {

namespace {

using engine::synth::AddNoise;
using engine::synth::AddSweep;
using engine::synth::Envelope;
using engine::synth::Wave;

// One row of kRecipes. Rows must follow the order of Sound, because RecipeOf indexes by the enum's
// value; a missing row would leave the last one zeroed, with a null `make` for Synthesize to call.
struct Recipe {
  std::string_view name;
  float seconds;
  /// How loud it plays beside the others (every buffer peaks alike): a burning fuse and a
  /// footstep stay under a gunshot, which stays under an explosion.
  float loudness;
  // Adds its layers to a buffer that starts silent. The result is normalised afterwards, so the
  // levels of the layers count only against each other.
  void (*make)(engine::SoundBuffer&);
};

// Each recipe fills a buffer of its own length; the layers end inside it.
constexpr std::array<Recipe, kSoundCount> kRecipes = {{
    {"footstep", 0.09f, 0.4f, [](engine::SoundBuffer& s) {
       // Start plus the envelope's first two values stays within the length: here 0 + 0.002 +
       // 0.085 = 0.087 of 0.09 seconds.
       AddNoise(s, 0, 1, {0.002f, 0.085f, 6}, 900, 300, 11);
       AddSweep(s, 0, 0.5f, {0.002f, 0.07f, 5}, 120, 70);
     }},
    {"jump", 0.22f, 0.45f, [](engine::SoundBuffer& s) {
       AddSweep(s, 0, 0.6f, {0.005f, 0.21f, 3}, 220, 520, Wave::kTriangle);
       AddNoise(s, 0, 0.25f, {0.002f, 0.06f, 5}, 2000, 1200, 12);
     }},
    {"landing", 0.18f, 0.55f, [](engine::SoundBuffer& s) {
       AddNoise(s, 0, 1, {0.002f, 0.17f, 5}, 600, 150, 13);
       AddSweep(s, 0, 0.8f, {0.002f, 0.15f, 4}, 90, 45);
     }},
    {"limb snap", 0.16f, 0.7f, [](engine::SoundBuffer& s) {
       AddNoise(s, 0, 1, {0.001f, 0.04f, 8}, 6000, 2500, 14);
       AddNoise(s, 0.03f, 0.8f, {0.001f, 0.05f, 8}, 5000, 2000, 15);
       AddSweep(s, 0, 0.25f, {0.002f, 0.15f, 4}, 300, 120, Wave::kSquare);
     }},
    {"gunshot", 0.25f, 0.8f, [](engine::SoundBuffer& s) {
       AddNoise(s, 0, 1, {0.001f, 0.24f, 5}, 8000, 800, 16);
       AddSweep(s, 0, 0.7f, {0.001f, 0.15f, 5}, 180, 60);
     }},
    {"bullet hit", 0.12f, 0.5f, [](engine::SoundBuffer& s) {
       AddNoise(s, 0, 1, {0.001f, 0.1f, 6}, 4000, 1500, 17);
       AddSweep(s, 0, 0.3f, {0.001f, 0.11f, 5}, 1800, 900, Wave::kTriangle);
     }},
    {"explosion", 1.4f, 1.0f, [](engine::SoundBuffer& s) {
       AddNoise(s, 0, 1, {0.004f, 1.39f, 4}, 2500, 120, 18);
       AddSweep(s, 0, 0.9f, {0.004f, 1.0f, 3}, 70, 30);
       AddNoise(s, 0.05f, 0.6f, {0.05f, 1.3f, 3}, 200, 80, 19);
     }},
    {"fuse", 0.45f, 0.3f, [](engine::SoundBuffer& s) {
       AddNoise(s, 0, 0.5f, {0.05f, 0.39f, 1}, 5000, 4000, 20);
       // Five pops over the hiss, at 0.04, 0.12, 0.20, 0.28 and 0.36 seconds. Their last argument
       // runs from 21 to 25, so no other noise layer in the table shares it.
       for (int pop = 0; pop < 5; ++pop) {
         AddNoise(s, 0.04f + 0.08f * static_cast<float>(pop), 0.9f, {0.001f, 0.012f, 6}, 7000,
                  7000, 21 + static_cast<uint32_t>(pop));
       }
     }},
    {"cannon", 0.9f, 0.95f, [](engine::SoundBuffer& s) {
       AddSweep(s, 0, 1, {0.002f, 0.88f, 4}, 110, 40);
       AddNoise(s, 0, 0.8f, {0.002f, 0.6f, 5}, 1800, 200, 26);
     }},
    {"button click", 0.05f, 0.6f, [](engine::SoundBuffer& s) {
       AddSweep(s, 0, 0.5f, {0.001f, 0.02f, 5}, 2400, 1800, Wave::kSquare);
       AddNoise(s, 0.025f, 0.6f, {0.001f, 0.02f, 6}, 3000, 3000, 27);
     }},
    {"lever click", 0.12f, 0.6f, [](engine::SoundBuffer& s) {
       AddSweep(s, 0, 0.6f, {0.001f, 0.03f, 5}, 1400, 1200, Wave::kSquare);
       AddSweep(s, 0.06f, 0.6f, {0.001f, 0.05f, 5}, 900, 800, Wave::kSquare);
       AddNoise(s, 0.06f, 0.4f, {0.001f, 0.03f, 6}, 2500, 2500, 28);
     }},
    {"door slide", 0.8f, 0.55f, [](engine::SoundBuffer& s) {
       AddNoise(s, 0, 0.8f, {0.1f, 0.69f, 1.5f}, 400, 250, 29);
       AddSweep(s, 0, 0.15f, {0.1f, 0.69f, 1.5f}, 60, 55, Wave::kSquare);
     }},
    {"fan hum", 1.0f, 0.4f, [](engine::SoundBuffer& s) {
       AddSweep(s, 0, 0.6f, {0.1f, 0.89f, 0.5f}, 95, 95);
       AddSweep(s, 0, 0.2f, {0.1f, 0.89f, 0.5f}, 190, 190, Wave::kTriangle);
       AddNoise(s, 0, 0.2f, {0.1f, 0.89f, 0.5f}, 300, 300, 30);
     }},
    {"splash", 0.6f, 0.65f, [](engine::SoundBuffer& s) {
       AddNoise(s, 0, 1, {0.01f, 0.58f, 3}, 3000, 600, 31);
       AddSweep(s, 0.1f, 0.3f, {0.002f, 0.08f, 4}, 400, 900);
       AddSweep(s, 0.22f, 0.25f, {0.002f, 0.08f, 4}, 500, 1100);
     }},
    {"menu click", 0.04f, 0.6f, [](engine::SoundBuffer& s) {
       // With a single layer the 0.7 does not change the final peak; `loudness` is what sets this
       // sound against the others.
       AddSweep(s, 0, 0.7f, {0.001f, 0.035f, 5}, 1200, 1000);
     }},
}};

const Recipe& RecipeOf(Sound sound) {
  return kRecipes[static_cast<size_t>(sound)];
}

// The World's sounds are made once its audio device is open; until then nothing plays.
struct SoundStatics {
  // Stays false when the device does not open, which is what keeps the game silent then.
  bool loaded = false;
};

void Play(engine::World& world, Sound sound, float volume, float pan) {
  if (!engine::PerWorld<SoundStatics>::Get(world).loaded) return;
  world.Get<engine::Audio>().Play(static_cast<int>(sound), volume, pan);
}

}  // namespace

std::string_view SoundName(Sound sound) {
  return RecipeOf(sound).name;
}

float SoundSeconds(Sound sound) {
  return RecipeOf(sound).seconds;
}

engine::SoundBuffer Synthesize(Sound sound) {
  // The length comes from the same row as the recipe, so the layers and the buffer agree.
  engine::SoundBuffer buffer = engine::synth::Silence(SoundSeconds(sound));
  RecipeOf(sound).make(buffer);
  // Comes after all layers, since overlapping ones add up and only the finished sum shows the peak
  // to scale.
  engine::synth::Normalize(buffer, kSoundPeak);
  return buffer;
}

void OpenSound(engine::World& world) {
  engine::Audio& audio = world.Get<engine::Audio>();
  if (!audio.Open()) return;
  // Enum order matters: Play later names a buffer by its Sound value.
  for (size_t sound = 0; sound < kSoundCount; ++sound) {
    audio.Add(Synthesize(static_cast<Sound>(sound)));
  }
  engine::PerWorld<SoundStatics>::Get(world).loaded = true;
}

void PlaySoundAt(engine::World& world, Sound sound, engine::Vec2 where) {
  const Settings& settings = Settings::Of(world);
  engine::Camera* camera = engine::Camera::main(world);
  // Without a camera the sound is its own listener, so it plays as if at zero distance.
  engine::Vec2 listener = camera ? camera->transform().position().xy() : where;
  engine::Placement placement = engine::PlaceSound(where, listener);
  // A gunshot placed at volume 0.5 under default settings plays at 0.8 * 0.5 * 0.8 * 1 = 0.32.
  Play(world, sound,
       RecipeOf(sound).loudness * placement.volume * settings.masterVolume * settings.effectsVolume,
       placement.pan);
}

void PlayInterfaceSound(engine::World& world, Sound sound) {
  const Settings& settings = Settings::Of(world);
  // A menu click under default settings plays at 0.6 * 0.8 * 0.7 = 0.336.
  Play(world, sound, RecipeOf(sound).loudness * settings.masterVolume * settings.interfaceVolume, 0);
}

}  // namespace vendle
