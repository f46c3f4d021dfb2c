// Bullets, enemy shots and explosions: small, bright, hard-edged pictures.
#include "generator.h"
#include "random.h"

#include <algorithm>
#include <cmath>

// The player's twin bolt: the game places the bullet at the ship's left
// edge, so the picture is as wide as the ship and carries one bolt in front
// of each wing gun (4 pixels in from either side).
Canvas player_bullet(int width) {
  const int h = 14;
  Canvas c(width, h);
  const Rgb core = {255, 255, 246}, hot = {255, 238, 120}, warm = {255, 180, 40}, tail = {236, 110, 24};
  for (int gun : {4, width - 4}) {
    // Two core columns either side of the gun's axis, flanked by glow.
    for (int y = 0; y < h; ++y) {
      Rgb mid = y < 9 ? core : y < 12 ? hot : warm;
      if (y == 0) {
        mid = hot;
      }
      c.put(gun - 1, y, mid);
      c.put(gun, y, mid);
      if (y >= 2 && y <= 10) {
        Rgb side = y < 8 ? warm : tail;
        c.put(gun - 2, y, side);
        c.put(gun + 1, y, side);
      }
    }
  }
  return c;
}

// Enemy shot: a pink energy ball that pulses between two frames.
Canvas enemy_shot(int frame) {
  const int size = 12;
  Canvas c(size, size);
  const double radius = frame == 0 ? 5.9 : 5.2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
      double d = std::sqrt(dx * dx + dy * dy);
      if (d > radius) {
        continue;
      }
      double t = d / radius;
      Rgb col = t < 0.3 ? Rgb{255, 255, 255} : t < 0.55 ? Rgb{255, 190, 250} : t < 0.8 ? Rgb{255, 70, 205} : Rgb{160, 24, 150};
      if (frame == 1 && t < 0.55) {
        col = t < 0.35 ? Rgb{255, 255, 200} : Rgb{255, 236, 120};
      }
      c.put(x, y, col);
    }
  }
  return c;
}

// Explosion: a fire ball that flares, swells, cools and breaks up into
// smoke over seven frames.
Canvas explosion(int frame) {
  const int size = 48;
  Canvas c(size, size);
  static const double radius[] = {7, 11, 15, 18.5, 20.5, 21.5, 22};
  static const double heat[] = {1.0, 0.95, 0.82, 0.66, 0.48, 0.30, 0.16};
  static const double holes[] = {0.0, 0.0, 0.0, 0.05, 0.18, 0.34, 0.50};
  const Rgb ramp[] = {{255, 255, 236}, {255, 240, 120}, {255, 196, 48}, {250, 136, 28}, {214, 70, 22},
                      {140, 44, 30},   {96, 80, 74},    {66, 58, 58},   {42, 38, 40}};
  const double r = radius[frame];
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
      double d = std::sqrt(dx * dx + dy * dy) / r;
      // The turbulence drifts outwards from frame to frame.
      double n = periodic_fbm(77, x * 1.0 - frame * 1.5, y * 1.0 + frame * 2.0, 256, 24, 3);
      double v = 1.0 - d + 0.38 * n;
      if (v <= 0) {
        continue;
      }
      double hole = periodic_fbm(191, x * 1.0, y * 1.0, 256, 40, 2) * 0.5 + 0.5;
      if (hole < holes[frame] * (1.4 - v)) {
        continue;
      }
      // Hot centre, cooler rim; the whole ball cools as it ages.
      double temp = std::min(1.0, v * 1.5) * heat[frame] + 0.08 * n;
      int k = static_cast<int>(std::floor((1.0 - temp) * 8.6));
      c.put(x, y, ramp[std::clamp(k, 0, 8)]);
    }
  }
  return c;
}
