// SoundEffects.cpp: SDL_mixer (loaded with the device), its chunk cache and channels.
#include "platform/SoundEffects.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

#include "platform/Log.h"
#include "platform/SharedLibrary.h"

namespace platform {

namespace {

// The SDL_mixer functions used, looked up when the first effect is asked for: SDL_mixer's
// decoders (MIDI synthesis, trackers, Opus, Vorbis, FLAC and the sound servers' clients) are
// several megabytes of the game's memory, and a game with sound off never needs them.
struct Mixer {
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_LoadWAV) loadWav = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;
  decltype(&::Mix_PlayChannel) playChannel = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  decltype(&::Mix_GetChunk) getChunk = nullptr;
  std::string error;  // why SDL_mixer cannot be used; empty when it can
};

const Mixer& mixer() {
  static const Mixer loaded = [] {
    Mixer m;
    static SharedLibrary library("libSDL2_mixer-2.0.so.0");
    library.bind(m.openAudio, "Mix_OpenAudio");
    library.bind(m.closeAudio, "Mix_CloseAudio");
    library.bind(m.allocateChannels, "Mix_AllocateChannels");
    library.bind(m.loadWav, "Mix_LoadWAV");
    library.bind(m.freeChunk, "Mix_FreeChunk");
    library.bind(m.playChannel, "Mix_PlayChannel");
    library.bind(m.haltChannel, "Mix_HaltChannel");
    library.bind(m.getChunk, "Mix_GetChunk");
    if (!library.usable()) m.error = library.error();
    return m;
  }();
  return loaded;
}

}  // namespace

SoundEffects::SoundEffects() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logLine(std::string("sound: no audio (") + SDL_GetError() + "); effects are off");
    return;
  }
  // Short effects: a small buffer keeps the click close to the tap.
  SDL_AudioSpec wanted{};
  wanted.freq = MIX_DEFAULT_FREQUENCY;
  wanted.format = MIX_DEFAULT_FORMAT;
  wanted.channels = 2;
  wanted.samples = 1024;
  // A machine without a sound device (a server, CI) does not load SDL_mixer for nothing: the
  // device is tried first, with SDL alone.
  if (SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0)) {
    SDL_CloseAudioDevice(probe);
  } else {
    logLine(std::string("sound: no audio device (") + SDL_GetError() + "); effects are off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  if (!mixer().error.empty()) {
    logLine("sound: SDL_mixer is not available (" + mixer().error + "); effects are off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  if (mixer().openAudio(wanted.freq, wanted.format, wanted.channels, wanted.samples) != 0) {
    logLine(std::string("sound: no audio device (") + SDL_GetError() + "); effects are off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  mixer().allocateChannels(8);
  open_ = true;
}

SoundEffects::~SoundEffects() {
  if (!open_) return;
  mixer().haltChannel(-1);
  for (auto& [path, c] : chunks_) mixer().freeChunk(c);
  mixer().closeAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SoundEffects::chunk(const std::string& path) {
  if (!open_) return nullptr;
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  Mix_Chunk* c = mixer().loadWav(path.c_str());
  if (!c) logLine("sound: cannot load " + path + ": " + SDL_GetError());
  chunks_.emplace(path, c);
  return c;
}

bool SoundEffects::preloadEffect(const std::string& path) {
  return chunk(path) != nullptr;
}

bool SoundEffects::playEffect(const std::string& path) {
  Mix_Chunk* c = chunk(path);
  return c && mixer().playChannel(-1, c, 0) != -1;
}

void SoundEffects::unloadEffect(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  if (it->second) {
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < mixer().allocateChannels(-1); ++channel) {
      if (mixer().getChunk(channel) == it->second) mixer().haltChannel(channel);
    }
    mixer().freeChunk(it->second);
  }
  chunks_.erase(it);
}

void SoundEffects::stopAllEffects() {
  if (open_) mixer().haltChannel(-1);
}

namespace {

std::unique_ptr<SoundEffects>& current() {
  static std::unique_ptr<SoundEffects> effects;
  return effects;
}

}  // namespace

SoundEffects& soundEffects() {
  if (!current()) current() = std::make_unique<SoundEffects>();
  return *current();
}

void closeSoundEffects() {
  current().reset();
}

}  // namespace platform
