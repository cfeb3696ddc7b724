// SoundEffects.cpp: SDL_mixer's device, chunk cache and channels.
#include "platform/SoundEffects.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

#include "platform/Log.h"

namespace platform {

SoundEffects::SoundEffects() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logLine(std::string("sound: no audio (") + SDL_GetError() + "); effects are off");
    return;
  }
  // Short effects: a small buffer keeps the click close to the tap.
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logLine(std::string("sound: no audio device (") + Mix_GetError() + "); effects are off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(8);
  open_ = true;
}

SoundEffects::~SoundEffects() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SoundEffects::chunk(const std::string& path) {
  if (!open_) return nullptr;
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  if (!c) logLine("sound: cannot load " + path + ": " + Mix_GetError());
  chunks_.emplace(path, c);
  return c;
}

bool SoundEffects::preloadEffect(const std::string& path) {
  return chunk(path) != nullptr;
}

bool SoundEffects::playEffect(const std::string& path) {
  Mix_Chunk* c = chunk(path);
  return c && Mix_PlayChannel(-1, c, 0) != -1;
}

void SoundEffects::unloadEffect(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  if (it->second) {
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
      if (Mix_GetChunk(channel) == it->second) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(it->second);
  }
  chunks_.erase(it);
}

void SoundEffects::stopAllEffects() {
  if (open_) Mix_HaltChannel(-1);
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
