// The two sound effects, synthesised and written as RIFF WAV files at the
// game mixer's own format (22050 Hz, signed 16-bit, mono), so SDL_mixer
// plays them without converting.
#include "generator.h"
#include "random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

static const int kRate = 22050;

static void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
static void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
static void put_tag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

static bool write_wav(const std::string& path, const std::vector<double>& samples) {
  std::vector<uint8_t> b;
  uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  put_tag(b, "RIFF");
  put32(b, 36 + data_bytes);
  put_tag(b, "WAVE");
  put_tag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, kRate);
  put32(b, kRate * 2);
  put16(b, 2);   // bytes per frame
  put16(b, 16);  // bits per sample
  put_tag(b, "data");
  put32(b, data_bytes);
  for (double s : samples) {
    int v = static_cast<int>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
    put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return write_file(path, b.data(), b.size());
}

// Scales the sound so that its loudest sample lies at `peak` of full scale.
static void scale_to_peak(std::vector<double>& s, double peak) {
  double top = 0;
  for (double v : s) {
    top = std::max(top, std::fabs(v));
  }
  if (top > 0) {
    for (double& v : s) {
      v *= peak / top;
    }
  }
}

// The shot: a bright square-ish zap that sweeps down in pitch, over a
// short click of noise, gone in a seventh of a second.
bool write_shot_wav(const std::string& path, double peak) {
  const double seconds = 0.14;
  const int n = static_cast<int>(seconds * kRate);
  std::vector<double> s(n);
  Rng rng(42);
  double phase = 0, phase2 = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double u = t / seconds;
    double freq = 1750.0 * std::exp(-u * 2.3) + 220.0;
    phase += freq / kRate;
    phase2 += freq * 0.503 / kRate;
    // A soft-clipped sine reads as a square wave without harsh aliasing.
    double tone = std::tanh(3.0 * std::sin(2 * M_PI * phase)) * 0.6 + 0.4 * std::sin(2 * M_PI * phase2);
    double env = std::min(1.0, t / 0.003) * std::pow(1.0 - u, 1.8);
    double click = (rng.uniform() * 2 - 1) * std::exp(-t / 0.006);
    s[i] = 0.55 * env * tone + 0.25 * click;
  }
  scale_to_peak(s, peak);
  return write_wav(path, s);
}

// The explosion: a burst of noise through a low-pass filter that closes as
// the sound decays, over a falling thump, about a second long.
bool write_explosion_wav(const std::string& path, double peak) {
  const double seconds = 1.1;
  const int n = static_cast<int>(seconds * kRate);
  std::vector<double> s(n);
  Rng rng(7);
  double lp1 = 0, lp2 = 0, phase = 0, crackle = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double white = rng.uniform() * 2 - 1;
    // The filter's cut-off falls from bright to dull.
    double cutoff = 200.0 + 5200.0 * std::exp(-t / 0.12);
    double a = 1.0 - std::exp(-2 * M_PI * cutoff / kRate);
    lp1 += a * (white - lp1);
    lp2 += a * (lp1 - lp2);
    double noise = lp2 * 2.2;
    // Occasional crackles in the first half.
    if (rng.chance(0.002 * std::exp(-t / 0.4))) {
      crackle = 0.9 * (rng.chance(0.5) ? 1 : -1);
    }
    crackle *= 0.985;
    double freq = 40.0 + 90.0 * std::exp(-t / 0.08);
    phase += freq / kRate;
    double thump = std::sin(2 * M_PI * phase) * std::exp(-t / 0.18);
    double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.28);
    s[i] = std::tanh(1.6 * (0.9 * env * noise + 0.7 * thump + 0.3 * crackle * env)) * 0.85;
  }
  // Fade the tail to silence so that it ends without a click.
  for (int i = 0; i < 400; ++i) {
    s[n - 1 - i] *= i / 400.0;
  }
  scale_to_peak(s, peak);
  return write_wav(path, s);
}
