// SoundEffects.h: short sound effects from WAV files through SDL_mixer.
#pragma once

#include <map>
#include <string>

struct Mix_Chunk;

namespace platform {

// Loads SDL_mixer and opens the audio device on construction. Without either (a server, CI) the
// object is unavailable and every call does nothing and returns false, so the game never has to
// ask first. Decoded effects are cached by path until unloaded or destroyed. Game thread only;
// one object per process owns the device.
class SoundEffects {
 public:
  SoundEffects();
  ~SoundEffects();
  SoundEffects(const SoundEffects&) = delete;
  SoundEffects& operator=(const SoundEffects&) = delete;

  bool available() const { return open_; }

  // `path` is a file path the caller resolved (search paths are not applied here). A missing or
  // undecodable file gives false and one log line per path.
  bool preloadEffect(const std::string& path);
  bool playEffect(const std::string& path);  // true when it started on a free channel
  void unloadEffect(const std::string& path);
  void stopAllEffects();

 private:
  Mix_Chunk* chunk(const std::string& path);

  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // null for a path that failed to load
};

// The process-wide effects, opened on first use; closeSoundEffects releases the device (call it
// before SDL_Quit).
SoundEffects& soundEffects();
void closeSoundEffects();

}  // namespace platform
