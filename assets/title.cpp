// The title screen: the game's name over the first level's sea, the
// player's fighter leading a climb past two enemies, and how to start.
#include "generator.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Coverage of rendered text, 0..1 per pixel.
struct Mask {
  int w = 0, h = 0;
  std::vector<double> a;
  double at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0 : a[y * w + x]; }
};
}  // namespace

static Mask text_mask(TTF_Font* font, const char* text) {
  Mask m;
  SDL_Color white = {255, 255, 255, 0};
  SDL_Surface* s = TTF_RenderText_Blended(font, text, white);
  if (!s) {
    return m;
  }
  SDL_LockSurface(s);
  m.w = s->w;
  m.h = s->h;
  m.a.resize(static_cast<size_t>(m.w) * m.h);
  for (int y = 0; y < m.h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < m.w; ++x) {
      m.a[y * m.w + x] = ((row[x] & s->format->Amask) >> s->format->Ashift) / 255.0;
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return m;
}

// The coverage grown by `r` pixels: the text's outline.
static Mask grow(const Mask& m, int r) {
  Mask g;
  g.w = m.w + 2 * r;
  g.h = m.h + 2 * r;
  g.a.assign(static_cast<size_t>(g.w) * g.h, 0.0);
  for (int y = 0; y < g.h; ++y) {
    for (int x = 0; x < g.w; ++x) {
      double best = 0;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          if (dx * dx + dy * dy <= r * r + r) {
            best = std::max(best, m.at(x - r + dx, y - r + dy));
          }
        }
      }
      g.a[y * g.w + x] = best;
    }
  }
  return g;
}

// Draws text with a dark rim and a drop shadow; `fill` colours each pixel
// from its height within the text (0 top, 1 bottom).
template <typename Fill>
static void draw_text(Canvas& c, TTF_Font* font, const char* text, int cx, int y, int rim, Fill fill) {
  Mask m = text_mask(font, text);
  if (m.w == 0) {
    return;
  }
  Mask g = grow(m, rim);
  int x0 = cx - m.w / 2;
  for (int j = 0; j < g.h; ++j) {
    for (int i = 0; i < g.w; ++i) {
      c.blend(x0 - rim + i + rim + 2, y - rim + j + rim + 3, Rgb{4, 6, 20}, 0.55 * g.at(i, j));
    }
  }
  for (int j = 0; j < g.h; ++j) {
    for (int i = 0; i < g.w; ++i) {
      c.blend(x0 - rim + i, y - rim + j, Rgb{14, 10, 36}, g.at(i, j));
    }
  }
  for (int j = 0; j < m.h; ++j) {
    for (int i = 0; i < m.w; ++i) {
      c.blend(x0 + i, y + j, fill(static_cast<double>(j) / m.h, i, j), m.at(i, j));
    }
  }
}

// Nearest-neighbour enlargement: keeps the sprites' pixels crisp.
static Canvas enlarge(const Canvas& s, int k) {
  Canvas out(s.w() * k, s.h() * k);
  for (int y = 0; y < out.h(); ++y) {
    for (int x = 0; x < out.w(); ++x) {
      if (!s.transparent(x / k, y / k)) {
        out.put(x, y, s.get(x / k, y / k));
      }
    }
  }
  return out;
}

// A soft dark shadow of a sprite on the sea below.
static void drop_shadow(Canvas& c, const Canvas& s, int x, int y) {
  for (int j = 0; j < s.h(); ++j) {
    for (int i = 0; i < s.w(); ++i) {
      if (!s.transparent(i, j)) {
        c.blend(x + i, y + j, Rgb{0, 8, 30}, 0.45);
      }
    }
  }
}

Canvas title_screen(const std::string& font_path) {
  Canvas c(640, 480, Rgb{0, 0, 0});
  // The sea of level 1: the first ten rows of the map under a dusk sky.
  std::vector<unsigned char> map = level_map(1);
  std::vector<Canvas> tiles;
  for (int t = 0; t <= 9; ++t) {
    tiles.push_back(sea_tile(t));
  }
  for (int r = 0; r < 8; ++r) {
    for (int col = 0; col < 10; ++col) {
      c.draw(tiles[map[(r + 10) * 10 + col]], col * 64, r * 64 - 32);
    }
  }
  for (int y = 0; y < 480; ++y) {
    // Darker towards the top, where the name stands, and under the
    // instructions at the bottom.
    double t = std::clamp(1.0 - y / 300.0, 0.0, 1.0);
    double b = std::clamp((y - 396) / 40.0, 0.0, 1.0);
    for (int x = 0; x < 640; ++x) {
      c.put(x, y, mix(c.get(x, y), Rgb{6, 8, 34}, std::max(0.25 + 0.6 * t * t, 0.7 * b)));
    }
  }
  Canvas hero = enlarge(player_ship(36), 3);
  drop_shadow(c, hero, 320 - hero.w() / 2 + 26, 300 + 30);
  c.draw(hero, 320 - hero.w() / 2, 300);
  Canvas diver = enlarge(diving_enemy(0), 2);
  Canvas manta = enlarge(diagonal_enemy(), 2);
  drop_shadow(c, diver, 96 + 18, 236 + 20);
  c.draw(diver, 96, 236);
  drop_shadow(c, manta, 472 + 18, 212 + 20);
  c.draw(manta, 472, 212);
  Canvas shot = player_bullet(36);
  c.draw(enlarge(shot, 2), 320 - 36, 236);

  if (TTF_Init() != 0) {
    std::fprintf(stderr, "cannot start SDL_ttf: %s\n", TTF_GetError());
    return c;
  }
  TTF_Font* big = TTF_OpenFont(font_path.c_str(), 112);
  TTF_Font* small = TTF_OpenFont(font_path.c_str(), 22);
  if (!big || !small) {
    std::fprintf(stderr, "cannot open %s: %s\n", font_path.c_str(), TTF_GetError());
  } else {
    // Molten gold to ember orange, with a bright band across the letters.
    draw_text(c, big, "CORVANE", 320, 40, 5, [](double t, int, int) {
      Rgb top = {255, 250, 200}, mid = {255, 196, 40}, low = {220, 70, 20};
      Rgb col = t < 0.5 ? mix(top, mid, t * 2) : mix(mid, low, (t - 0.5) * 2);
      if (t > 0.46 && t < 0.52) {
        col = Rgb{255, 255, 236};
      }
      return col;
    });
    auto pale = [](double t, int, int) { return mix(Rgb{255, 255, 255}, Rgb{150, 210, 255}, t); };
    draw_text(c, small, "PRESS ANY KEY TO START", 320, 420, 2, pale);
    TTF_Font* hint = TTF_OpenFont(font_path.c_str(), 16);
    draw_text(c, hint ? hint : small, "ARROWS MOVE  -  LEFT SHIFT FIRES  -  ESC QUITS", 320, 452, 2,
              [](double t, int, int) { return mix(Rgb{255, 230, 140}, Rgb{240, 160, 60}, t); });
    if (hint) {
      TTF_CloseFont(hint);
    }
    TTF_Font* mid = TTF_OpenFont(font_path.c_str(), 18);
    if (mid) {
      draw_text(c, mid, "A VERTICAL SHOOT-'EM-UP", 320, 176, 2,
                [](double t, int, int) { return mix(Rgb{200, 230, 255}, Rgb{110, 160, 230}, t); });
      TTF_CloseFont(mid);
    }
  }
  if (big) {
    TTF_CloseFont(big);
  }
  if (small) {
    TTF_CloseFont(small);
  }
  TTF_Quit();
  return c;
}
