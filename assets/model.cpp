/*
 * Turns a stack of flat parts into a shaded sprite. For each pixel centre, render maps back to
 * model space, finds the topmost part there and lights it from the slope of its height, keeping a
 * part index and a ramp level. A second pass needs those indices complete, since it compares
 * neighbours to darken seams before colouring. The outline goes on last, when the silhouette is
 * final.
 */
#include "model.h"

#include <algorithm>
#include <cmath>

// The returned reference points into parts and may dangle once another part is added, so callers
// should set extra fields straight away.
Part& Model::poly(std::vector<Vec2> pts, Rgb color, double bevel) {
  Part p;
  p.pts = std::move(pts);
  p.color = color;
  p.bevel = bevel;
  parts.push_back(p);
  return parts.back();
}

Part& Model::oval(Vec2 c, double rx, double ry, Rgb color, double bevel) {
  Part p;
  p.ellipse = true;
  p.c = c;
  p.rx = rx;
  p.ry = ry;
  p.color = color;
  p.bevel = bevel;
  parts.push_back(p);
  return parts.back();
}

void Model::poly_pair(std::vector<Vec2> pts, Rgb color, double bevel, double gloss) {
  std::vector<Vec2> mirrored;
  // Mirroring reverses the direction in which the corners run; walking them backwards restores it.
  // The copy must be made before pts is moved from below.
  for (auto it = pts.rbegin(); it != pts.rend(); ++it) {
    mirrored.push_back({-it->x, it->y});
  }
  poly(std::move(pts), color, bevel).gloss = gloss;
  poly(std::move(mirrored), color, bevel).gloss = gloss;
}

void Model::oval_pair(Vec2 c, double rx, double ry, Rgb color, double bevel, double gloss) {
  oval(c, rx, ry, color, bevel).gloss = gloss;
  oval({-c.x, c.y}, rx, ry, color, bevel).gloss = gloss;
}

// Signed distance to the part's outline, positive inside.
static double inside_distance(const Part& p, Vec2 q) {
  if (p.ellipse) {
    // Approximation good enough for shading: distance in the normalised
    // ellipse scaled by the smaller radius.
    double nx = (q.x - p.c.x) / p.rx, ny = (q.y - p.c.y) / p.ry;
    double r = std::sqrt(nx * nx + ny * ny);
    // With radii 10 and 4, a point 5 units from the centre along x has r = 0.5 and gets 0.5 * 4 =
    // 2. The sign is exact even though the distance is not.
    return (1.0 - r) * std::min(p.rx, p.ry);
  }
  // Holds the squared distance to the nearest edge, so one square root after the loop is enough.
  double best = 1e9;
  bool in = false;
  size_t n = p.pts.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    Vec2 a = p.pts[j], b = p.pts[i];
    double ex = b.x - a.x, ey = b.y - a.y;
    double wx = q.x - a.x, wy = q.y - a.y;
    double len2 = ex * ex + ey * ey;
    // Clamping keeps the nearest point on the edge itself rather than on its extension; a
    // zero-length edge uses its start and avoids dividing by zero.
    double t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0, 1.0) : 0.0;
    double dx = wx - ex * t, dy = wy - ey * t;
    best = std::min(best, dx * dx + dy * dy);
    // Even-odd test: each edge crossed to the right of q flips the result. An edge counts only if
    // its ends lie on different sides of q.y, so horizontal edges never reach the division.
    if (((a.y > q.y) != (b.y > q.y)) && (q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)) {
      in = !in;
    }
  }
  double d = std::sqrt(best);
  return in ? d : -d;
}

// Height of the raised part at q: a rounded rim rising over `bevel` units,
// a flat top, or a half sphere for domes.
static double height(const Part& p, Vec2 q) {
  if (p.dome) {
    double nx = (q.x - p.c.x) / p.rx, ny = (q.y - p.c.y) / p.ry;
    // The cap at 1 keeps the square root real for samples that fall just outside the ellipse.
    double r2 = std::min(1.0, nx * nx + ny * ny);
    return std::sqrt(1.0 - r2) * std::min(p.rx, p.ry);
  }
  double d = inside_distance(p, q);
  if (d <= 0) {
    return 0;
  }
  double t = std::min(1.0, d / p.bevel);
  // The quarter sine flattens out as it reaches the top, so rim and plateau meet without a crease.
  // With bevel 2, a point 1 unit in stands 2 * sin(45°) = 1.41 high.
  return p.bevel * std::sin(t * M_PI / 2);
}

namespace {
// Keeps references only, so the model and view must outlive it.
struct Sampler {
  const Model& m;
  const View& v;
  // Model coordinates of a picture position.
  Vec2 to_model(double px, double py) const {
    // Undoes the view in reverse order: centre and squash first, then rotation, then scale.
    // Neither scale nor squash may be zero.
    double dx = px - v.w / 2.0, dy = (py - v.h / 2.0) / v.squash;
    double c = std::cos(-v.angle), s = std::sin(-v.angle);
    return {v.cx + (dx * c - dy * s) / v.scale, v.cy + (dx * s + dy * c) / v.scale};
  }
  int part_at(double px, double py) const {
    Vec2 q = to_model(px, py);
    // Later parts lie on top, so the search runs from the last one and stops at the first hit; -1
    // means background.
    for (int i = static_cast<int>(m.parts.size()) - 1; i >= 0; --i) {
      if (inside_distance(m.parts[i], q) > 0) {
        return i;
      }
    }
    return -1;
  }
};
}  // namespace

// Ramp levels: deep shadow, shadow, mid, lit, highlight.
static const double kLevels[] = {0.42, 0.62, 0.84, 1.08, 1.38};

Canvas render(const Model& m, const View& v) {
  Canvas out(v.w, v.h);
  Sampler s{m, v};
  std::vector<int> id(static_cast<size_t>(v.w) * v.h, -1);
  std::vector<int> level(id.size(), 0);
  // Light from the upper left, a little in front.
  const double lx = -0.55, ly = -0.65, lz = 0.52;
  for (int y = 0; y < v.h; ++y) {
    for (int x = 0; x < v.w; ++x) {
      double px = x + 0.5, py = y + 0.5;
      int i = s.part_at(px, py);
      id[y * v.w + x] = i;
      if (i < 0) {
        continue;
      }
      const Part& p = m.parts[i];
      if (p.glow) {
        Vec2 q = s.to_model(px, py);
        // For an ellipse, d runs from 0 at the rim to 1 at the centre, so the pale core is reached
        // from 0.625 inwards. Polygons get a constant 0.5, a mix of 0.8.
        double d = p.ellipse ? inside_distance(p, q) / std::min(p.rx, p.ry) : 0.5;
        out.put(x, y, mix(p.color, Rgb{255, 255, 230}, std::min(1.0, d * 1.6)));
        continue;
      }
      // Screen-space gradient of the height gives the surface normal.
      const double e = 0.5;
      // The samples lie half a pixel either side and use this part alone, even where another
      // covers it. Multiplying by scale turns heights into pixels, matching the pixel step.
      double hx = (height(p, s.to_model(px + e, py)) - height(p, s.to_model(px - e, py))) * v.scale / (2 * e);
      double hy = (height(p, s.to_model(px, py + e)) - height(p, s.to_model(px, py - e))) * v.scale / (2 * e);
      double nx = -hx, ny = -hy, nz = 1.0;
      double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= nl, ny /= nl, nz /= nl;
      double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
      double intensity = 0.30 + 0.95 * diffuse;
      // Specular: reflection of the light towards the viewer (0, 0, 1).
      double rz = 2 * (nx * lx + ny * ly + nz * lz) * nz - lz;
      intensity += p.gloss * std::pow(std::max(0.0, rz), 12.0);
      int lv = 0;
      // Picks the nearest level, switching at the midpoints 0.52, 0.73, 0.96 and 1.23. A flat top
      // without gloss has diffuse 0.52 and intensity 0.30 + 0.95 * 0.52 = 0.794, which gives level
      // 2, the mid tone.
      for (int k = 0; k < 5; ++k) {
        if (intensity >= (k == 0 ? 0.0 : (kLevels[k - 1] + kLevels[k]) / 2)) {
          lv = k;
        }
      }
      level[y * v.w + x] = lv;
    }
  }
  for (int y = 0; y < v.h; ++y) {
    for (int x = 0; x < v.w; ++x) {
      int i = id[y * v.w + x];
      if (i < 0 || m.parts[i].glow) {
        continue;
      }
      int lv = level[y * v.w + x];
      // Panel lines: a part lying under a later one is darkened along the seam.
      auto higher = [&](int xx, int yy) {
        if (xx < 0 || yy < 0 || xx >= v.w || yy >= v.h) {
          return false;
        }
        int j = id[yy * v.w + xx];
        // Background has index -1 and so never counts as higher; the silhouette is left to
        // outline.
        return j > i;
      };
      if (higher(x - 1, y) || higher(x + 1, y) || higher(x, y - 1) || higher(x, y + 1)) {
        // Two steps down, stopping at the darkest: lit (3) becomes shadow (1), mid (2) becomes
        // deep shadow (0).
        lv = std::max(0, lv - 2);
      }
      out.put(x, y, shade(m.parts[i].color, kLevels[lv]));
    }
  }
  outline(out, Rgb{16, 12, 24});
  return out;
}
