// soundgen: writes the game's click sound as a 16-bit mono WAV file, deterministically.
//
// The click is two damped partials (a wooden "tock" around 1.1 kHz with a brighter 2.9 kHz
// overtone) over a very short filtered noise transient, 70 ms long, peaking at about -9 dBFS
// so it stays soft next to other apps' sounds. Everything is computed from fixed constants
// and a fixed-seed generator, so every build produces the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr double kDurationSeconds = 0.070;
constexpr double kPeak = 0.35;  // of full scale
constexpr double kPi = 3.14159265358979323846;

// xorshift32: tiny, portable and identical on every platform.
struct Noise {
  std::uint32_t state = 0x9E3779B9u;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
  }
};

std::vector<double> synthesise() {
  const int count = static_cast<int>(kSampleRate * kDurationSeconds);
  std::vector<double> out(count);
  Noise noise;
  double lowPass = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double attack = std::min(1.0, t / 0.0015);  // 1.5 ms fade-in avoids a pop
    const double body = std::sin(2 * kPi * 1100.0 * t) * std::exp(-t / 0.012);
    const double ring = 0.35 * std::sin(2 * kPi * 2900.0 * t + 0.7) * std::exp(-t / 0.006);
    lowPass += 0.25 * (noise.next() - lowPass);
    const double transient = 0.5 * lowPass * std::exp(-t / 0.002);
    out[i] = attack * (body + ring + transient);
  }
  double maxAbs = 0.0;
  for (double s : out) maxAbs = std::max(maxAbs, std::fabs(s));
  for (double& s : out) s *= kPeak / maxAbs;
  // A 5 ms fade-out so the sound ends exactly at silence.
  const int fade = kSampleRate / 200;
  for (int i = 0; i < fade; ++i) out[count - 1 - i] *= static_cast<double>(i) / fade;
  return out;
}

void putLe(std::ofstream& f, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool writeWav(const std::string& path, const std::vector<double>& samples) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  putLe(f, 36 + dataBytes, 4);
  f.write("WAVEfmt ", 8);
  putLe(f, 16, 4);                   // fmt chunk size
  putLe(f, 1, 2);                    // PCM
  putLe(f, 1, 2);                    // mono
  putLe(f, kSampleRate, 4);
  putLe(f, kSampleRate * 2, 4);      // byte rate
  putLe(f, 2, 2);                    // block align
  putLe(f, 16, 2);                   // bits per sample
  f.write("data", 4);
  putLe(f, dataBytes, 4);
  for (double s : samples) {
    const long v = std::lround(s * 32767.0);
    putLe(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
  }
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT.wav\n");
    return 2;
  }
  if (!writeWav(argv[1], synthesise())) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
