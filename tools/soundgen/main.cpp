// soundgen: writes the game's sounds as 16-bit mono WAV files, deterministically.
//
// The click is two damped partials (a wooden "tock" around 1.1 kHz with a brighter 2.9 kHz
// overtone) over a very short filtered noise transient, 70 ms long, peaking at about -9 dBFS
// so it stays soft next to other apps' sounds. The move, capture, wrong-move and success
// sounds are as short and softer still (peaks -10 to -13 dBFS). Everything is computed
// from fixed constants and fixed-seed generators, so every build produces the same bytes.
#include <algorithm>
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

// Scales to `peak` of full scale and fades the last 5 ms out, so every sound ends at silence.
void finish(std::vector<double>& out, double peak) {
  double maxAbs = 0.0;
  for (double s : out) maxAbs = std::max(maxAbs, std::fabs(s));
  if (maxAbs > 0) {
    for (double& s : out) s *= peak / maxAbs;
  }
  const int fade = std::min<int>(kSampleRate / 200, static_cast<int>(out.size()));
  const std::size_t count = out.size();
  for (int i = 0; i < fade; ++i) out[count - 1 - i] *= static_cast<double>(i) / fade;
}

double attackAt(double t) {
  return std::min(1.0, t / 0.0015);
}  // 1.5 ms: no pop

// The click: a wooden "tock".
std::vector<double> click() {
  const int count = static_cast<int>(kSampleRate * kDurationSeconds);
  std::vector<double> out(count);
  Noise noise;
  double lowPass = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double body = std::sin(2 * kPi * 1100.0 * t) * std::exp(-t / 0.012);
    const double ring = 0.35 * std::sin(2 * kPi * 2900.0 * t + 0.7) * std::exp(-t / 0.006);
    lowPass += 0.25 * (noise.next() - lowPass);
    const double transient = 0.5 * lowPass * std::exp(-t / 0.002);
    out[i] = attackAt(t) * (body + ring + transient);
  }
  finish(out, kPeak);
  return out;
}

// A piece set down on the board: a low, dull knock (felt on wood), 90 ms.
std::vector<double> move() {
  const int count = static_cast<int>(kSampleRate * 0.090);
  std::vector<double> out(count);
  Noise noise{0x1234567u};
  double lowPass = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double body = std::sin(2 * kPi * 420.0 * t) * std::exp(-t / 0.018);
    const double knock = 0.45 * std::sin(2 * kPi * 760.0 * t + 0.3) * std::exp(-t / 0.008);
    lowPass += 0.12 * (noise.next() - lowPass);
    const double felt = 0.8 * lowPass * std::exp(-t / 0.004);
    out[i] = attackAt(t) * (body + knock + felt);
  }
  finish(out, 0.30);
  return out;
}

// A capture: two knocks 45 ms apart, the second brighter (the taken piece knocked aside).
std::vector<double> capture() {
  const int count = static_cast<int>(kSampleRate * 0.140);
  std::vector<double> out(count);
  Noise noise{0xBADC0DEu};
  double lowPass = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double first = std::sin(2 * kPi * 440.0 * t) * std::exp(-t / 0.016);
    const double u = t - 0.045;
    const double second = u < 0 ? 0.0
                                : 0.8 * attackAt(u) *
                                      (std::sin(2 * kPi * 980.0 * u) * std::exp(-u / 0.014) +
                                       0.3 * std::sin(2 * kPi * 2300.0 * u) * std::exp(-u / 0.006));
    lowPass += 0.2 * (noise.next() - lowPass);
    const double noiseHit =
        0.5 * lowPass * (std::exp(-t / 0.003) + (u < 0 ? 0 : std::exp(-u / 0.003)));
    out[i] = attackAt(t) * (first + second + noiseHit);
  }
  finish(out, 0.32);
  return out;
}

// A wrong move: a short, soft falling pair of tones (no buzzer), 220 ms.
std::vector<double> wrong() {
  const int count = static_cast<int>(kSampleRate * 0.220);
  std::vector<double> out(count);
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double frequency = t < 0.09 ? 392.0 : 311.0;  // G4 then E flat 4
    phase += 2 * kPi * frequency / kSampleRate;
    const double local = t < 0.09 ? t : t - 0.09;
    const double envelope = attackAt(local) * std::exp(-local / 0.06);
    out[i] = envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase));
  }
  finish(out, 0.22);
  return out;
}

// A success: a rising major arpeggio of three bell-like notes, 600 ms.
std::vector<double> success() {
  const int count = static_cast<int>(kSampleRate * 0.600);
  std::vector<double> out(count, 0.0);
  const double notes[] = {523.25, 659.25, 783.99};  // C5 E5 G5
  for (int n = 0; n < 3; ++n) {
    const double start = 0.09 * n;
    for (int i = static_cast<int>(start * kSampleRate); i < count; ++i) {
      const double t = static_cast<double>(i) / kSampleRate - start;
      const double envelope = attackAt(t) * std::exp(-t / 0.16);
      out[i] += envelope * (std::sin(2 * kPi * notes[n] * t) +
                            0.2 * std::sin(2 * kPi * 2 * notes[n] * t + 0.5));
    }
  }
  finish(out, 0.28);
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
  putLe(f, 16, 4);  // fmt chunk size
  putLe(f, 1, 2);   // PCM
  putLe(f, 1, 2);   // mono
  putLe(f, kSampleRate, 4);
  putLe(f, kSampleRate * 2, 4);  // byte rate
  putLe(f, 2, 2);                // block align
  putLe(f, 16, 2);               // bits per sample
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
  struct Kind {
    const char* name;
    std::vector<double> (*make)();
  };
  const Kind kinds[] = {{"click", click},
                        {"move", move},
                        {"capture", capture},
                        {"wrong", wrong},
                        {"success", success}};
  // "soundgen OUTPUT.wav" is the click, as before; "soundgen KIND OUTPUT.wav" any sound.
  const char* kind = argc == 3 ? argv[1] : "click";
  const char* output = argc == 3 ? argv[2] : argc == 2 ? argv[1] : nullptr;
  for (const Kind& k : kinds) {
    if (output == nullptr || std::string(kind) != k.name) continue;
    if (!writeWav(output, k.make())) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", output);
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "usage: soundgen [click|move|capture|wrong|success] OUTPUT.wav\n");
  return 2;
}
