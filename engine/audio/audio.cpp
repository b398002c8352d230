/*
 * Keeps sounds as sample buffers and plays them on SDL_mixer channels, staying silent when no
 * device opens. A sound's id indexes three parallel lists, of buffers, peak envelopes and loaded
 * chunks; the chunks exist only after Open, which loads what was added before it, while Add loads
 * later sounds at once. Play asks the headroom tracker how loud a new sound may be.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/spatial.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xff));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value & 0xffff));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

// A mono 16-bit WAV file in memory: SDL_mixer converts it to whatever the device plays.
std::vector<uint8_t> WavOf(const SoundBuffer& sound) {
  const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
  std::vector<uint8_t> wav;
  wav.reserve(44 + dataBytes);
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its first 8 bytes: 100 samples make 200 data bytes, a size of 236 and
  // a file of 244.
  Put32(wav, 36 + dataBytes);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, kSampleRate);
  Put32(wav, kSampleRate * 2);
  Put16(wav, 2);
  Put16(wav, 16);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  Put32(wav, dataBytes);
  for (float sample : sound.samples) {
    // Keeps loud samples within the 16-bit range; -0.5 becomes -16383.
    float clamped = math::Clamp(sample, -1, 1);
    Put16(wav, static_cast<uint16_t>(static_cast<int16_t>(clamped * 32767)));
  }
  return wav;
}

}  // namespace

Audio::~Audio() {
  if (!open_) return;
  // Playback stops before the chunks it reads are freed, and they are freed before the mixer
  // closes.
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::Open() {
  if (tried_) return open_;
  // Set before trying, so a failed open isn't repeated by later calls.
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    world_.log().Info(std::string("No audio device, the game runs silent: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    world_.log().Info(std::string("No audio device, the game runs silent: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
  for (const SoundBuffer& sound : sounds_) chunks_.push_back(Load(sound));
  return true;
}

Mix_Chunk* Audio::Load(const SoundBuffer& sound) {
  std::vector<uint8_t> wav = WavOf(sound);
  SDL_RWops* memory = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  // The 1 makes SDL_mixer close the memory stream. The chunk holds its own converted audio, so wav
  // may end with this call.
  return Mix_LoadWAV_RW(memory, 1);
}

int Audio::Add(SoundBuffer sound) {
  envelopes_.push_back(PeakEnvelope::Of(sound));
  sounds_.push_back(std::move(sound));
  if (open_) chunks_.push_back(Load(sounds_.back()));
  return static_cast<int>(sounds_.size()) - 1;
}

void Audio::Play(int id, float volume, float pan) {
  if (id < 0 || id >= soundCount() || volume <= 0) return;
  ++played_;
  const size_t index = static_cast<size_t>(id);
  volume = math::Clamp01(volume);
  Vec2 gains = PanGains(pan);
  const bool audible = open_ && chunks_[index];
  int channel = audible ? Mix_GroupAvailable(-1) : -1;
  if (audible && channel < 0) return;  // every channel busy: dropped, it takes no room
  // Silent runs get here too and register the sound. A volume of 0.5 with a share of 0.8 becomes
  // 51 of the mixer's 128 steps below.
  float share = headroom_.Start(envelopes_[index], gains * volume, world_.time().unscaledTime);
  if (channel < 0) return;
  // Volume and panning are set before the sound starts, and rounded down so that the
  // headroom's sum holds.
  Mix_Volume(channel, static_cast<int>(volume * share * MIX_MAX_VOLUME));
  Mix_SetPanning(channel, static_cast<uint8_t>(gains.x * 255), static_cast<uint8_t>(gains.y * 255));
  Mix_PlayChannel(channel, chunks_[index], 0);
}

}  // namespace engine
