/*
 * Seeded value noise that tiles: each lattice corner gets a repeatable hash, four corners are
 * blended per point, and octaves of that are summed.
 */
#include "random.h"

#include <cmath>

double lattice_hash(uint32_t seed, int x, int y) {
  uint64_t h = seed * 0x9e3779b97f4a7c15ull;
  h ^= static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0xc2b2ae3d27d4eb4full;
  h ^= static_cast<uint64_t>(static_cast<uint32_t>(y)) * 0x165667b19e3779f9ull;
  Rng r(h);
  r.next();
  return r.uniform();
}

static double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// C++ remainders keep the dividend's sign, so -1 with n = 8 gives -1, then 7 after the shift.
static int wrap(int v, int n) { return ((v % n) + n) % n; }

double periodic_noise(uint32_t seed, double x, double y, int period, int cells) {
  double fx = x * cells / period;
  double fy = y * cells / period;
  int ix = static_cast<int>(std::floor(fx));
  int iy = static_cast<int>(std::floor(fy));
  double tx = smooth(fx - ix);
  double ty = smooth(fy - iy);
  // Wrapping the corners closes the seam: with 4 cells, column 3 blends back into column 0.
  int x0 = wrap(ix, cells), x1 = wrap(ix + 1, cells);
  int y0 = wrap(iy, cells), y1 = wrap(iy + 1, cells);
  double a = lattice_hash(seed, x0, y0), b = lattice_hash(seed, x1, y0);
  double c = lattice_hash(seed, x0, y1), d = lattice_hash(seed, x1, y1);
  double top = a + (b - a) * tx;
  double bottom = c + (d - c) * tx;
  return 2.0 * (top + (bottom - top) * ty) - 1.0;
}

double periodic_fbm(uint32_t seed, double x, double y, int period, int base_cells, int octaves) {
  double sum = 0.0, amp = 1.0, norm = 0.0;
  int cells = base_cells;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * periodic_noise(seed + 101u * o, x, y, period, cells);
    norm += amp;
    amp *= 0.5;
    // Doubling keeps a whole number of cells per period, so every octave still tiles.
    cells *= 2;
  }
  // Three octaves weigh 1.75 in total; octaves must be at least 1.
  return sum / norm;
}
