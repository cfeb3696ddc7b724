// SoundEffectsTest.cpp: effects on SDL's dummy audio device, and silence without a device.
#include "platform/SoundEffects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/DisplayProbe.h"
#include "tests/platform/ScopedEnv.h"
#include "tests/platform/TempDir.h"

namespace platform {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// Writes a short WAV file byte by byte and plays it through SoundEffects on SDL's dummy audio
// driver, then makes the same calls under a driver name SDL does not know. The display tests probe
// in the same two ways, and the last one checks portraitFrameFor on hand-made facts without any
// driver. Wherever a driver matters, its ScopedEnv comes before the code that starts SDL.
void put16(std::ofstream& out, uint16_t v) {
  // The low byte goes first, as WAV needs on any host: 0x2000 is written as 00 20.
  out.put(char(v & 0xff)).put(char(v >> 8));
}
void put32(std::ofstream& out, uint32_t v) {
  // The low half goes first too, so 22050 (0x5622) becomes 22 56 00 00.
  put16(out, uint16_t(v & 0xffff));
  put16(out, uint16_t(v >> 16));
}

// A tenth of a second of a 16-bit mono square wave at 22050 Hz.
void writeWav(const std::filesystem::path& path) {
  const uint32_t samples = 2205;
  std::ofstream out(path, std::ios::binary);
  out << "RIFF";
  // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the format chunk, 8
  // of the data header and 4410 of samples, 4446 in all.
  put32(out, 36 + samples * 2);
  out << "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, 22050);
  put32(out, 22050 * 2);
  put16(out, 2);
  put16(out, 16);
  out << "data";
  put32(out, samples * 2);
  // The level flips every 50 samples, so a full wave takes 100 samples, about 220 Hz. As signed
  // 16-bit values the two levels are 8192 and -8192.
  for (uint32_t i = 0; i < samples; ++i) put16(out, (i / 50) % 2 ? 0x2000 : 0xE000);
}

TEST(SoundEffects, PlaysAWavOnTheDummyDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  TempDir dir;
  writeWav(dir / "snd_set.wav");
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // anything loads it.
  std::ofstream(dir / "broken.wav") << "RIFF but nothing after";

  SoundEffects effects;
  ASSERT_TRUE(effects.available());
  EXPECT_TRUE(effects.preloadEffect((dir / "snd_set.wav").string()));
  EXPECT_TRUE(effects.playEffect((dir / "snd_set.wav").string()));
  EXPECT_TRUE(effects.playEffect((dir / "snd_set.wav").string()));  // again, from the cache

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(effects.playEffect((dir / "missing.wav").string()));
  EXPECT_FALSE(effects.playEffect((dir / "broken.wav").string()));
  EXPECT_FALSE(effects.playEffect((dir / "missing.wav").string()));
  std::string errors = ::testing::internal::GetCapturedStderr();
  // Three plays failed, but the second try of missing.wav must add no line.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << "one line per bad path";

  effects.unloadEffect((dir / "snd_set.wav").string());             // while it may still be playing
  EXPECT_TRUE(effects.playEffect((dir / "snd_set.wav").string()));  // loads it again
  effects.stopAllEffects();
}

TEST(SoundEffects, WithoutADeviceEverythingIsQuietlyOff) {
  ScopedEnv driver("SDL_AUDIODRIVER", "tarnwick-no-such-driver");
  TempDir dir;
  // The file is valid, so the failures below can come only from the missing device.
  writeWav(dir / "snd_set.wav");
  ::testing::internal::CaptureStderr();
  SoundEffects effects;
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(effects.available());
  EXPECT_FALSE(effects.preloadEffect((dir / "snd_set.wav").string()));
  EXPECT_FALSE(effects.playEffect((dir / "snd_set.wav").string()));
  effects.unloadEffect((dir / "snd_set.wav").string());
  effects.stopAllEffects();
}

TEST(DisplayProbe, DummyVideoAndNoVideo) {
  {
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    DisplayFacts facts = probeDisplay();
    ASSERT_TRUE(facts.hasDisplay);
    EXPECT_GT(facts.usable.width, 0);
    EXPECT_GT(facts.dpi, 0.0f);
    FrameSize frame = portraitFrameFor(facts);
    EXPECT_LE(frame.height, facts.usable.height);
    EXPECT_LE(frame.width, facts.usable.width);
    // Whole-pixel sizes miss 9:16 slightly, hence the tolerance: 531 x 945 gives 8.99.
    EXPECT_NEAR(frame.width * 16.0 / frame.height, 9.0, 0.05);
  }
  {
    ScopedEnv driver("SDL_VIDEODRIVER", "tarnwick-no-such-driver");
    DisplayFacts facts = probeDisplay();
    EXPECT_FALSE(facts.hasDisplay);
    EXPECT_EQ(facts.dpi, 160.0f);
    EXPECT_EQ(portraitFrameFor(facts), (FrameSize{720, 1280}));
  }
}

TEST(DisplayProbe, PortraitFrameFitsTheUsableArea) {
  struct Case {
    FrameSize usable;
    FrameSize frame;
  };
  // Each frame is nine tenths of the bound side, with the other side rounded down: 1050 gives 945,
  // and 945 * 9 / 16 = 531.56 gives 531.
  const Case cases[] = {
      {{1920, 1050}, {531, 945}},   // landscape monitor: height bound
      {{1080, 1920}, {972, 1728}},  // portrait monitor: width bound
      {{2560, 1400}, {708, 1260}},
  };
  for (const Case& c : cases) {
    DisplayFacts facts;
    facts.hasDisplay = true;
    facts.usable = c.usable;
    EXPECT_EQ(portraitFrameFor(facts), c.frame) << c.usable.width << "x" << c.usable.height;
  }
}

}  // namespace
}  // namespace platform
