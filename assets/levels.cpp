// The maps, descriptors and tiles of the game's two levels and of the
// sprite examples.
//
// A map is 40 rows of 10 tiles. The view starts at the end and scrolls
// towards row 1, then jumps back to rows 30 to 39; rows 31 to 38 must
// therefore show the same as rows 1 to 8. We get that by making the whole
// map repeat every 30 rows: row r shows the landscape of row ((r - 1) mod 30)
// + 1, so row 0 equals row 30, row 31 row 1, and so on.
#include "generator.h"
#include "random.h"
#include "tiles.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

static const int kCols = 10;
static const int kRows = 40;
static const int kPeriod = 30;

// Land/water (or forest/grass) on the corners of one 30-row period: corner
// row k of the period lies above cell row k of the period.
struct CornerGrid {
  bool land[kPeriod][kCols + 1] = {};
  bool at(int k, int c) const {
    if (c < 0 || c > kCols) {
      return false;
    }
    return land[((k % kPeriod) + kPeriod) % kPeriod][c];
  }
  void set(int k, int c) { land[((k % kPeriod) + kPeriod) % kPeriod][c] = true; }
  // Corner pattern of cell row k (of the period), column c.
  int cell(int k, int c) const {
    return (at(k, c) ? kTopLeft : 0) | (at(k, c + 1) ? kTopRight : 0) | (at(k + 1, c) ? kBottomLeft : 0) |
           (at(k + 1, c + 1) ? kBottomRight : 0);
  }
  // True when no land corner stands among the eight around (k, c).
  bool lonely(int k, int c) const {
    for (int dk = -1; dk <= 1; ++dk) {
      for (int dc = -1; dc <= 1; ++dc) {
        if (at(k + dk, c + dc)) {
          return false;
        }
      }
    }
    return true;
  }
};

// A map of one period of cells, expanded to the 400 bytes of the file.
struct Period {
  int tile[kPeriod][kCols] = {};
};

static std::vector<unsigned char> expand(const Period& p) {
  std::vector<unsigned char> bytes(kRows * kCols);
  for (int r = 0; r < kRows; ++r) {
    int k = ((r - 1) % kPeriod + kPeriod) % kPeriod;
    for (int c = 0; c < kCols; ++c) {
      bytes[r * kCols + c] = static_cast<unsigned char>(p.tile[k][c]);
    }
  }
  return bytes;
}

// Fills a period from corner patterns; false if a pattern has no tile.
static bool tiles_from_corners(const CornerGrid& g, int (*tile_for)(int), Period* p) {
  for (int k = 0; k < kPeriod; ++k) {
    for (int c = 0; c < kCols; ++c) {
      int t = tile_for(g.cell(k, c));
      if (t < 0) {
        std::fprintf(stderr, "no tile for corner pattern %d at row %d, column %d\n", g.cell(k, c), k, c);
        return false;
      }
      p->tile[k][c] = t;
    }
  }
  return true;
}

// Adds a straight line of `len` land corners if it stands clear of all
// other land (no corner of it touches another, even diagonally): lines
// like that are what the tile sets can draw.
static bool place_line(CornerGrid& g, int k, int c, int len, bool across) {
  std::vector<std::pair<int, int>> line;
  for (int i = 0; i < len; ++i) {
    line.push_back(across ? std::make_pair(k, c + i) : std::make_pair(k + i, c));
  }
  for (auto [lk, lc] : line) {
    if (lc < 0 || lc > kCols) {
      return false;
    }
    for (int dk = -1; dk <= 1; ++dk) {
      for (int dc = -1; dc <= 1; ++dc) {
        bool own = false;
        for (auto [ok, oc] : line) {
          own = own || ((((lk + dk) - ok) % kPeriod + kPeriod) % kPeriod == 0 && lc + dc == oc);
        }
        if (!own && g.at(lk + dk, lc + dc)) {
          return false;
        }
      }
    }
  }
  for (auto [lk, lc] : line) {
    g.set(lk, lc);
  }
  return true;
}

// Level 1: a sea with stretches of coast on either side, long and round
// islands and a few islets.
static bool sea_map(Period* p) {
  CornerGrid g;
  place_line(g, 2, 0, 9, false);        // the western coast
  place_line(g, 15, kCols, 10, false);  // the eastern coast
  place_line(g, 7, 4, 3, true);         // a long island across the strait
  place_line(g, 18, 5, 3, false);       // and one along it
  Rng rng(1001);
  int placed = 0;
  for (int tries = 0; tries < 2000 && placed < 12; ++tries) {
    int len = 1 + rng.below(3);
    if (place_line(g, rng.below(kPeriod), rng.below(kCols + 1), len, rng.chance(0.5))) {
      ++placed;
    }
  }
  if (!tiles_from_corners(g, sea_tile_for, p)) {
    return false;
  }
  // Islets in open water, one per tile.
  placed = 0;
  for (int tries = 0; tries < 400 && placed < 7; ++tries) {
    int k = rng.below(kPeriod), c = rng.below(kCols);
    if (g.cell(k, c) == 0 && g.cell(k - 1, c) == 0 && g.cell(k + 1, c) == 0 && p->tile[k][c] == 0 &&
        (c == 0 || p->tile[k][c - 1] == 0) && (c == kCols - 1 || p->tile[k][c + 1] == 0)) {
      p->tile[k][c] = kSeaIsland;
      ++placed;
    }
  }
  return true;
}

// Level 2: farmland along a road, belts of woodland running up the map
// and clumps of trees between.
static bool land_map(Period* p) {
  const int road_col = 4;  // corners 4 and 5 border the road and stay grass
  CornerGrid g;
  auto belt = [&](int c, int from, int to) {
    for (int k = from; k <= to; ++k) {
      g.set(k, c);
    }
  };
  belt(0, 1, 11);
  belt(0, 17, 26);
  belt(kCols, 5, 14);
  belt(kCols, 21, 28);
  belt(2, 13, 16);
  belt(8, 0, 3);
  belt(8, 16, 19);
  Rng rng(2002);
  int placed = 0;
  for (int tries = 0; tries < 3000 && placed < 9; ++tries) {
    int k = rng.below(kPeriod), c = rng.below(kCols + 1);
    if (c != road_col && c != road_col + 1 && g.lonely(k, c)) {
      g.set(k, c);
      ++placed;
    }
  }
  if (!tiles_from_corners(g, land_tile_for, p)) {
    return false;
  }
  for (int k = 0; k < kPeriod; ++k) {
    p->tile[k][road_col] = kLandRoad;
  }
  // Farms by the road, each a small patchwork of fields around a farmhouse.
  int farms = 0;
  for (int tries = 0; tries < 2000 && farms < 6; ++tries) {
    int k = rng.below(kPeriod);
    int c = rng.chance(0.5) ? road_col + 1 : road_col - 2;
    bool room = true;
    for (int dk = 0; dk < 2; ++dk) {
      for (int dc = 0; dc < 2; ++dc) {
        room = room && p->tile[(k + dk) % kPeriod][c + dc] == 0;
      }
    }
    if (!room) {
      continue;
    }
    int house = rng.below(4);
    for (int i = 0; i < 4; ++i) {
      p->tile[(k + i / 2) % kPeriod][c + i % 2] = i == house ? kLandFarm : kLandFields;
    }
    ++farms;
  }
  return true;
}

// The sprite examples' sea: open water with islands and reefs.
static void sprite_map(Period* p) {
  Rng rng(3003);
  for (int k = 0; k < kPeriod; ++k) {
    for (int c = 0; c < kCols; ++c) {
      double u = rng.uniform();
      p->tile[k][c] = u < 0.09 ? 1 : u < 0.15 ? 2 : 0;
    }
  }
}

static bool write_text(const std::string& path, const std::string& text) {
  return write_file(path, text.data(), text.size());
}

static bool write_level(const std::string& dir, const Period& p, int highest, Canvas (*tile)(int)) {
  if (!make_dirs(dir)) {
    return false;
  }
  std::vector<unsigned char> bytes = expand(p);
  bool ok = write_file(dir + "/map.map", bytes.data(), bytes.size());
  ok = write_text(dir + "/level.dsc", std::to_string(highest) + "\n") && ok;
  for (int t = 0; t <= highest; ++t) {
    ok = tile(t).save_bmp(dir + "/tile" + std::to_string(t) + ".bmp") && ok;
  }
  return ok;
}

bool write_levels(const std::string& game_dir) {
  Period sea, land;
  if (!sea_map(&sea) || !land_map(&land)) {
    return false;
  }
  bool ok = write_level(game_dir + "/levels/level1", sea, kSeaHighest, sea_tile);
  ok = write_level(game_dir + "/levels/level2", land, kLandHighest, land_tile) && ok;
  return ok;
}

bool write_sprite_landscape(const std::string& sprite_dir) {
  Period p;
  sprite_map(&p);
  std::vector<unsigned char> bytes = expand(p);
  bool ok = write_file(sprite_dir + "/map.map", bytes.data(), bytes.size());
  for (int t = 0; t <= kSpriteHighest; ++t) {
    ok = sprite_tile(t).save_bmp(sprite_dir + "/tile" + std::to_string(t) + ".bmp") && ok;
  }
  return ok;
}

std::vector<unsigned char> level_map(int level) {
  Period p;
  bool ok = level == 1 ? sea_map(&p) : land_map(&p);
  return ok ? expand(p) : std::vector<unsigned char>(kRows * kCols, 0);
}
