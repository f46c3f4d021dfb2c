/*
 * Paints into a row-by-row array of colours in which kKey marks an empty pixel. The painting
 * methods go through put, which clips to the picture and keeps paint from equalling the key, while
 * clear writes the key itself. draw and outline skip transparent pixels, and save_bmp writes the
 * key out as ordinary red. The colour helpers clamp to 0..1 and round back to bytes.
 */
#include "canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

static uint8_t to_byte(double v) {
  v = std::min(1.0, std::max(0.0, v));
  return static_cast<uint8_t>(std::lround(v * 255.0));
}

Rgb rgbf(double r, double g, double b) { return {to_byte(r), to_byte(g), to_byte(b)}; }

Rgb mix(Rgb a, Rgb b, double t) {
  t = std::min(1.0, std::max(0.0, t));
  return rgbf((a.r + (b.r - a.r) * t) / 255.0, (a.g + (b.g - a.g) * t) / 255.0,
              (a.b + (b.b - a.b) * t) / 255.0);
}

Rgb shade(Rgb c, double t) {
  if (t <= 1.0) {
    return rgbf(c.r * t / 255.0, c.g * t / 255.0, c.b * t / 255.0);
  }
  // Above 1 the excess becomes the share of white: a channel of 100 with t = 1.38 gives 100 + 155
  // * 0.38 = 158.9, stored as 159.
  return mix(c, Rgb{255, 255, 255}, t - 1.0);
}

Canvas::Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}

void Canvas::put(int x, int y, Rgb c) {
  if (!inside(x, y)) {
    return;
  }
  if (c == kKey) {
    c.r = 254;
  }
  px_[static_cast<size_t>(y) * w_ + x] = c;
}

void Canvas::clear(int x, int y) {
  if (inside(x, y)) {
    px_[static_cast<size_t>(y) * w_ + x] = kKey;
  }
}

void Canvas::blend(int x, int y, Rgb c, double a) {
  // The bounds test has to come first because get indexes the array unchecked.
  if (!inside(x, y) || a <= 0.0) {
    return;
  }
  Rgb under = get(x, y);
  put(x, y, under == kKey ? c : mix(under, c, a));
}

void Canvas::fill_rect(int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      put(i, j, c);
    }
  }
}

void Canvas::draw(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.h(); ++j) {
    for (int i = 0; i < src.w(); ++i) {
      if (!src.transparent(i, j)) {
        put(x + i, y + j, src.get(i, j));
      }
    }
  }
}

bool Canvas::save_bmp(const std::string& path) const {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w_, h_, 24, 0x0000ff, 0x00ff00, 0xff0000, 0);
  if (!s) {
    return false;
  }
  for (int y = 0; y < h_; ++y) {
    // Rows are stepped by pitch, since SDL may pad them beyond 3 * w_ bytes.
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w_; ++x) {
      Rgb c = get(x, y);
      row[3 * x + 0] = c.r;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.b;
    }
  }
  bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), SDL_GetError());
  }
  return ok;
}

void outline(Canvas& c, Rgb ink) {
  Canvas src = c;
  for (int y = 0; y < c.h(); ++y) {
    for (int x = 0; x < c.w(); ++x) {
      if (src.transparent(x, y)) {
        continue;
      }
      // Positions off the canvas count as transparent, so opaque pixels on the picture's border
      // are inked too.
      bool edge = src.transparent(x - 1, y) || src.transparent(x + 1, y) || src.transparent(x, y - 1) ||
                  src.transparent(x, y + 1);
      if (edge) {
        c.put(x, y, mix(src.get(x, y), ink, 0.7));
      }
    }
  }
}

bool make_dirs(const std::string& path) {
  // Starting at 1 keeps the leading slash of an absolute path from yielding an empty prefix; "a/b"
  // makes "a", then "a/b".
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "cannot create %s\n", part.c_str());
        return false;
      }
    }
  }
  return true;
}

bool write_file(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose stands first so that the file is closed even after a short write; it also flushes
  // buffered data, so its own failure counts.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}
