// Deterministic randomness for the generator: every picture, map and tune
// comes out the same on every run and every machine.
#ifndef CORVANE_ASSETS_RANDOM_H
#define CORVANE_ASSETS_RANDOM_H

#include <cstdint>

// A small 64-bit generator (splitmix64): good enough for art, fully ours.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // Uniform integer in [0, n).
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  bool chance(double p) { return uniform() < p; }

 private:
  uint64_t s_;
};

// Hash of integer lattice coordinates, in [0, 1).
double lattice_hash(uint32_t seed, int x, int y);

// Smooth value noise in [-1, 1] that repeats every `period` pixels in both
// directions, so that tiles drawn from it join without a seam.
// `cells` lattice cells span one period.
double periodic_noise(uint32_t seed, double x, double y, int period, int cells);

// A few octaves of periodic_noise, roughly in [-1, 1].
double periodic_fbm(uint32_t seed, double x, double y, int period, int base_cells, int octaves);

#endif
