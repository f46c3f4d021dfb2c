// The 64x64 landscape tiles. Every texture here repeats every 64 pixels,
// and the land/water field depends along an edge only on that edge's two
// corners, which is what lets neighbouring tiles join seamlessly.
#include "generator.h"
#include "random.h"
#include "tiles.h"

#include <algorithm>
#include <cmath>

static const int kTile = 64;

// Corner patterns of each tile number.
static const int kSeaCorners[] = {0, 0, kBottomRight, kBottomLeft, kTopRight, kTopLeft,
                                  kTopLeft | kBottomLeft, kTopRight | kBottomRight,
                                  kTopLeft | kTopRight, kBottomLeft | kBottomRight};
static const int kLandCorners[] = {0, 0, 0, kBottomRight, kBottomLeft, kTopRight, kTopLeft,
                                   kTopLeft | kBottomLeft, kTopRight | kBottomRight, 0};

int sea_tile_for(int corners) {
  for (int t = 2; t <= kSeaHighest; ++t) {
    if (kSeaCorners[t] == corners) {
      return t;
    }
  }
  return corners == 0 ? 0 : -1;
}

int land_tile_for(int corners) {
  for (int t = 3; t <= 8; ++t) {
    if (kLandCorners[t] == corners) {
      return t;
    }
  }
  return corners == 0 ? 0 : -1;
}

// 4x4 ordered-dither threshold in [0, 1): mixes two ramp colours the way
// the era's artists did, and repeats every 4 pixels.
static double bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// Picks ramp entry t (fractional), dithering between neighbours.
static Rgb ramp_at(const Rgb* ramp, int n, double t, int x, int y) {
  t = std::clamp(t, 0.0, n - 1.0);
  int i = static_cast<int>(std::floor(t));
  if (i >= n - 1) {
    return ramp[n - 1];
  }
  return (t - i) > bayer(x, y) ? ramp[i + 1] : ramp[i];
}

// Land (> 0) or water (< 0) from the corners: each corner pushes the field
// up or down within 64 pixels of itself, so the far corners never reach an
// edge. Roughly -1 over open water and +1 at a land corner.
static double corner_field(int corners, double x, double y) {
  static const double cx[] = {0, kTile, 0, kTile}, cy[] = {0, 0, kTile, kTile};
  double f = 0;
  for (int k = 0; k < 4; ++k) {
    double dx = x - cx[k], dy = y - cy[k];
    double d2 = (dx * dx + dy * dy) / (kTile * kTile);
    double g = d2 < 1 ? (1 - d2) * (1 - d2) : 0;
    f += (corners & (1 << k)) ? g : -g;
  }
  return f;
}

// A round bump in the middle of the tile, zero beyond `radius`.
static double centre_bump(double x, double y, double radius, double height) {
  double dx = x - kTile / 2.0, dy = y - kTile / 2.0;
  double d2 = (dx * dx + dy * dy) / (radius * radius);
  return d2 < 1 ? height * (1 - d2) * (1 - d2) : 0;
}

// ---------------------------------------------------------------- the sea

struct SeaLook {
  uint32_t seed;
  double coast_noise;
};

// Field of a sea tile: corners, an optional island or reef in the middle,
// and a ragged coastline.
static double sea_field(int corners, int centre, const SeaLook& look, double x, double y) {
  double f = corner_field(corners, x, y);
  if (centre == 1) {
    f += centre_bump(x, y, 29, 2.6);
  } else if (centre == 2) {
    // A reef: a low rise broken by fine noise into separate rocks.
    double rise = centre_bump(x, y, 25, 1.0);
    f += 1.3 * rise + 0.9 * rise * periodic_noise(look.seed + 15, x, y, kTile, 8);
  }
  return f + look.coast_noise * periodic_fbm(look.seed, x, y, kTile, 4, 3);
}

// Palm-like jungle canopies on the islands, as a height in 0..1 plus the
// slope towards the light.
struct Canopy {
  double h;      // 0 outside every crown
  double light;  // -1..1
};

static Canopy canopy(uint32_t seed, double x, double y, int cells, double rmin, double rmax) {
  Canopy best{0, 0};
  double cell = static_cast<double>(kTile) / cells;
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      double tx = (i + 0.5) * cell + (lattice_hash(seed, i, j) - 0.5) * cell * 0.6;
      double ty = (j + 0.5) * cell + (lattice_hash(seed + 1, i, j) - 0.5) * cell * 0.6;
      double r = rmin + (rmax - rmin) * lattice_hash(seed + 2, i, j);
      for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
          double dx = x - (tx + ox * kTile), dy = y - (ty + oy * kTile);
          double d2 = (dx * dx + dy * dy) / (r * r);
          if (d2 >= 1) {
            continue;
          }
          double h = std::sqrt(1 - d2);
          // Later crowns overlap earlier ones where they stand higher.
          if (h > best.h) {
            double nz = h, nx = dx / r, ny = dy / r;
            best.h = h;
            best.light = -0.55 * nx - 0.65 * ny + 0.52 * nz;
          }
        }
      }
    }
  }
  return best;
}

static Canvas paint_sea(int corners, int centre) {
  const SeaLook look{11, 0.42};
  Canvas c(kTile, kTile);
  const Rgb deep[] = {{14, 34, 104}, {20, 50, 140}, {30, 70, 170}, {70, 124, 210}};
  const Rgb shallow[] = {{28, 96, 170}, {44, 140, 196}, {78, 186, 214}};
  const Rgb sand[] = {{186, 160, 96}, {222, 198, 128}, {242, 224, 164}};
  const Rgb grass[] = {{30, 96, 44}, {48, 132, 52}, {82, 166, 62}, {132, 196, 84}};
  const Rgb jungle[] = {{16, 60, 30}, {28, 88, 40}, {52, 124, 48}, {96, 170, 70}};
  const Rgb rock[] = {{70, 68, 76}, {112, 108, 112}, {156, 150, 146}};
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double f = sea_field(corners, centre, look, px, py);
      // Slope of the field: lit on the upper-left side of every rise.
      double gx = sea_field(corners, centre, look, px + 1, py) - sea_field(corners, centre, look, px - 1, py);
      double gy = sea_field(corners, centre, look, px, py + 1) - sea_field(corners, centre, look, px, py - 1);
      double slope = -(gx + gy) * 9.0;
      Rgb col;
      if (f < 0) {
        double depth = -f;
        double n = periodic_noise(look.seed + 5, px, py, kTile, 4);
        if (depth < 0.045 + 0.02 * n) {
          col = (n > -0.5) ? Rgb{226, 244, 250} : shallow[2];
        } else if (depth < 0.42) {
          col = ramp_at(shallow, 3, 2.5 - depth * 6.5 + 0.5 * n, x, y);
        } else {
          // Swell: short broken wave crests that drift across the tile; the
          // pattern repeats every 16 pixels down and every 64 across.
          double phase = py / 16.0 + 0.55 * periodic_noise(look.seed + 7, px, py, kTile, 2) +
                         0.25 * periodic_noise(look.seed + 8, px, py, kTile, 4);
          double w = std::sin(2 * M_PI * phase);
          double breakup = periodic_noise(look.seed + 9, px, py, kTile, 8);
          double patch = periodic_fbm(look.seed + 10, px, py, kTile, 2, 2);
          double t = 1.1 + 0.55 * patch + 0.25 * n - std::min(1.0, (depth - 0.42) * 2.0) * 0.3;
          if (w > 0.93 && breakup > 0.35) {
            t = 3;
          } else if (w > 0.7 && breakup > 0.0) {
            t += 0.9;
          } else if (w < -0.8) {
            t -= 0.6;
          }
          col = ramp_at(deep, 4, t, x, y);
        }
      } else if (centre == 2) {
        // Reef: bare rocks washed by foam.
        col = ramp_at(rock, 3, 0.6 + slope * 1.2 + f * 3.0, x, y);
      } else if (f < 0.17) {
        col = ramp_at(sand, 3, 1.0 + slope * 0.6 + f * 6, x, y);
      } else {
        double n = periodic_fbm(look.seed + 13, px, py, kTile, 8, 2);
        col = ramp_at(grass, 4, 1.6 + slope * 0.8 + 0.6 * n, x, y);
        if (f > 0.22) {
          Canopy k = canopy(look.seed + 20, px, py, 6, 4.0, 6.5);
          if (k.h > 0.05 + std::max(0.0, 0.45 - f) * 1.5) {
            col = ramp_at(jungle, 4, 0.4 + k.light * 3.0, x, y);
          }
        }
      }
      c.put(x, y, col);
    }
  }
  return c;
}

Canvas sea_tile(int t) { return paint_sea(kSeaCorners[t], t == kSeaIsland ? 1 : 0); }

Canvas sprite_tile(int t) { return paint_sea(0, t); }

// ---------------------------------------------------------------- the land

static const uint32_t kLandSeed = 23;

static double forest_field(int corners, double x, double y) {
  return corner_field(corners, x, y) + 0.30 * periodic_fbm(kLandSeed, x, y, kTile, 4, 3);
}

// The road's distance from its centre line, with a slightly worn edge.
static double road_distance(double x, double y) {
  return std::abs(x - kTile / 2.0) + 1.2 * periodic_noise(kLandSeed + 3, x, y, kTile, 8);
}

static Rgb grass_at(int x, int y) {
  const Rgb grass[] = {{54, 116, 44}, {72, 140, 52}, {96, 164, 62}, {128, 184, 80}};
  double px = x + 0.5, py = y + 0.5;
  double n = periodic_fbm(kLandSeed + 1, px, py, kTile, 4, 3);
  double fine = periodic_noise(kLandSeed + 2, px, py, kTile, 32);
  return ramp_at(grass, 4, 1.4 + 1.1 * n + 0.35 * fine, x, y);
}

// Woods: dense round crowns over a dark floor.
static bool forest_at(int corners, double px, double py, Rgb* out) {
  const Rgb crowns[] = {{18, 58, 28}, {30, 86, 38}, {50, 116, 46}, {86, 152, 62}};
  double f = forest_field(corners, px, py);
  Canopy k = canopy(kLandSeed + 30, px, py, 5, 6.0, 8.5);
  if (f > 0 && k.h > std::max(0.0, 0.35 - f * 1.2)) {
    *out = ramp_at(crowns, 4, 0.5 + k.light * 3.0, static_cast<int>(px), static_cast<int>(py));
    return true;
  }
  if (f > 0.12) {
    *out = Rgb{16, 44, 24};
    return true;
  }
  return false;
}

// A crop field filling a rectangle: ploughed soil, ripe wheat or young
// green rows, lit from the left.
enum class Crop { Soil, Wheat, Green, Pale };

static Rgb crop_at(Crop crop, int x, int y) {
  switch (crop) {
    case Crop::Soil:
      return (y % 3) == 0 ? Rgb{98, 66, 40} : Rgb{140, 100, 60};
    case Crop::Wheat:
      return ((x + 2 * y) % 5) == 0 ? Rgb{186, 150, 60} : Rgb{224, 198, 96};
    case Crop::Green:
      return (x % 3) == 0 ? Rgb{78, 140, 48} : Rgb{122, 184, 70};
    case Crop::Pale:
      return ((x + y) % 4) == 0 ? Rgb{150, 170, 80} : Rgb{176, 196, 100};
  }
  return Rgb{0, 0, 0};
}

struct Field {
  int x0, y0, x1, y1;
  Crop crop;
};

static void paint_fields(Canvas& c, const Field* fields, int n) {
  for (int i = 0; i < n; ++i) {
    const Field& f = fields[i];
    for (int y = f.y0; y < f.y1; ++y) {
      for (int x = f.x0; x < f.x1; ++x) {
        Rgb col = crop_at(f.crop, x, y);
        // A furrowed edge catches the light on the left and top.
        if (x == f.x0 || y == f.y0) {
          col = shade(col, 1.15);
        } else if (x == f.x1 - 1 || y == f.y1 - 1) {
          col = shade(col, 0.75);
        }
        c.put(x, y, col);
      }
    }
  }
}

// A farmhouse: gabled roof lit from the left, its shadow to the lower right.
static void paint_house(Canvas& c, int x0, int y0, int w, int h) {
  for (int y = y0 + 2; y < y0 + h + 2; ++y) {
    for (int x = x0 + 2; x < x0 + w + 2; ++x) {
      if (x >= x0 + w || y >= y0 + h) {
        c.put(x, y, shade(c.get(x, y), 0.55));
      }
    }
  }
  int ridge = x0 + w / 2;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      Rgb roof = x < ridge ? Rgb{204, 96, 62} : Rgb{142, 58, 40};
      if (x == ridge || x == ridge - 1) {
        roof = Rgb{232, 140, 96};
      }
      if (y == y0 || y == y0 + h - 1) {
        roof = shade(roof, 0.8);
      }
      c.put(x, y, roof);
    }
  }
}

static Canvas paint_land(int t) {
  Canvas c(kTile, kTile);
  int corners = kLandCorners[t];
  const Rgb asphalt[] = {{84, 84, 92}, {104, 104, 110}, {124, 122, 126}};
  const Rgb verge = {150, 128, 86};
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      double px = x + 0.5, py = y + 0.5;
      Rgb col = grass_at(x, y);
      if (corners != 0) {
        Rgb f;
        if (forest_at(corners, px, py, &f)) {
          col = f;
        } else if (forest_at(corners, px - 3, py - 3, &f)) {
          col = shade(col, 0.62);  // the woods' shadow
        }
      }
      if (t == kLandRoad) {
        double d = road_distance(px, py);
        if (d < 11.5) {
          col = verge;
        }
        if (d < 9.5) {
          double n = periodic_noise(kLandSeed + 4, px, py, kTile, 16);
          col = ramp_at(asphalt, 3, 1.0 + 0.9 * n, x, y);
          // Dashed centre line: 16 pixels on, 16 off.
          if (std::abs(px - 32) < 1.0 && std::fmod(py, 32.0) < 16) {
            col = Rgb{236, 226, 150};
          }
        }
      }
      c.put(x, y, col);
    }
  }
  // The fields keep a strip of grass along every edge: side by side, farm
  // tiles make a patchwork with hedges between.
  if (t == kLandFarm) {
    const Field fields[] = {{3, 3, 30, 29, Crop::Soil}, {33, 3, 61, 29, Crop::Wheat}, {3, 32, 30, 61, Crop::Green},
                            {33, 32, 40, 61, Crop::Pale}, {40, 32, 61, 38, Crop::Pale}};
    paint_fields(c, fields, 5);
    paint_house(c, 43, 42, 14, 11);
    paint_house(c, 47, 55, 8, 4);
  }
  if (t == kLandFields) {
    const Field fields[] = {{3, 3, 61, 18, Crop::Wheat}, {3, 21, 38, 43, Crop::Pale}, {41, 21, 61, 43, Crop::Soil},
                            {3, 46, 61, 61, Crop::Green}};
    paint_fields(c, fields, 4);
  }
  return c;
}

Canvas land_tile(int t) { return paint_land(t); }
