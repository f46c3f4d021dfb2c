// The picture of a teapot for the JPEG example: a blue glazed teapot on a
// checked tablecloth, ray-marched from distance functions and saved with
// libjpeg.
#include "generator.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct V3 {
  double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double len(V3 a) { return std::sqrt(dot(a, a)); }
V3 norm(V3 a) { return a * (1.0 / len(a)); }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

double smin(double a, double b, double k) {
  double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
  return b + (a - b) * h - k * h * (1 - h);
}

double ellipsoid(V3 p, V3 r) {
  double k0 = len({p.x / r.x, p.y / r.y, p.z / r.z});
  double k1 = len({p.x / (r.x * r.x), p.y / (r.y * r.y), p.z / (r.z * r.z)});
  return k0 * (k0 - 1.0) / k1;
}

// A cone with rounded ends from a (radius ra) to b (radius rb).
double round_cone(V3 p, V3 a, V3 b, double ra, double rb) {
  V3 ba = b - a, pa = p - a;
  double h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return len(pa - ba * h) - (ra + (rb - ra) * h);
}

V3 bezier(V3 a, V3 b, V3 c, double t) {
  double u = 1 - t;
  return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

// The teapot, standing on y = 0, spout towards +x.
double teapot(V3 p) {
  // Body: a squat ellipsoid with its bottom cut flat.
  double body = ellipsoid(p - V3{0, 0.66, 0}, {1.0, 0.68, 1.0});
  body = std::max(body, 0.03 - p.y);
  // Lid, its rim and knob.
  double lid = ellipsoid(p - V3{0, 1.27, 0}, {0.6, 0.2, 0.6});
  double rim = len(V3{len(V3{p.x, 0, p.z}) - 0.6, p.y - 1.25, 0}) - 0.045;
  double knob = len(p - V3{0, 1.52, 0}) - 0.12;
  double d = smin(body, lid, 0.06);
  d = std::min(d, rim);
  d = smin(d, knob, 0.08);
  // Spout: a tapering tube along a curve, bounded so it costs little.
  if (p.x > 0.5 && p.y > 0.2 && p.y < 1.5 && std::abs(p.z) < 0.4) {
    V3 a{0.75, 0.5, 0}, b{1.5, 0.45, 0}, c{1.6, 1.15, 0};
    double spout = 1e9;
    const int n = 10;
    for (int i = 0; i < n; ++i) {
      double t0 = static_cast<double>(i) / n, t1 = static_cast<double>(i + 1) / n;
      spout = std::min(spout, round_cone(p, bezier(a, b, c, t0), bezier(a, b, c, t1), 0.2 - 0.12 * t0, 0.2 - 0.12 * t1));
    }
    d = smin(d, spout, 0.07);
  }
  // Handle: the outer half of a ring in the x-y plane.
  if (p.x < -0.6) {
    V3 q = p - V3{-1.0, 0.72, 0};
    double ring = len(V3{len(V3{q.x, q.y * 0.95, 0}) - 0.4, q.z, 0}) - 0.075;
    ring = std::max(ring, p.x + 0.85);
    d = smin(d, ring, 0.06);
  }
  return d;
}

V3 normal_at(V3 p) {
  const double e = 1e-3;
  return norm({teapot(p + V3{e, 0, 0}) - teapot(p - V3{e, 0, 0}), teapot(p + V3{0, e, 0}) - teapot(p - V3{0, e, 0}),
               teapot(p + V3{0, 0, e}) - teapot(p - V3{0, 0, e})});
}

// The teapot lies within this sphere; rays that miss it skip the marching.
const V3 kBoundCentre{0.3, 0.8, 0};
const double kBoundRadius = 1.75;

bool hits_bound(V3 o, V3 d, double* t0, double* t1) {
  V3 oc = o - kBoundCentre;
  double b = dot(oc, d), c = dot(oc, oc) - kBoundRadius * kBoundRadius;
  double h = b * b - c;
  if (h < 0) {
    return false;
  }
  h = std::sqrt(h);
  *t0 = std::max(0.0, -b - h);
  *t1 = -b + h;
  return *t1 > 0;
}

bool march(V3 o, V3 d, double* hit) {
  double t0, t1;
  if (!hits_bound(o, d, &t0, &t1)) {
    return false;
  }
  double t = t0;
  for (int i = 0; i < 160 && t < t1; ++i) {
    double s = teapot(o + d * t);
    if (s < 1e-4) {
      *hit = t;
      return true;
    }
    t += s * 0.9;
  }
  return false;
}

// Soft shadow towards the light: 1 lit, 0 fully shadowed.
double shadow(V3 o, V3 d) {
  double t0, t1;
  if (!hits_bound(o, d, &t0, &t1)) {
    return 1.0;
  }
  double res = 1.0, t = std::max(t0, 0.02);
  for (int i = 0; i < 96 && t < t1; ++i) {
    double s = teapot(o + d * t);
    if (s < 1e-4) {
      return 0.0;
    }
    res = std::min(res, 10.0 * s / t);
    t += std::clamp(s, 0.01, 0.2);
  }
  return std::clamp(res, 0.0, 1.0);
}

const V3 kLight = norm({-0.6, 0.9, -0.5});

V3 sky(V3 d) {
  // What the glaze reflects: a bright window above, the room below.
  double t = std::clamp(0.5 + 0.5 * d.y, 0.0, 1.0);
  return V3{0.32, 0.26, 0.22} * (1 - t) + V3{0.95, 0.9, 0.82} * t;
}

V3 wall(V3 d) {
  // The dim wall behind the table, lighter towards the top.
  double t = std::clamp(d.y * 2.5, 0.0, 1.0);
  return V3{0.20, 0.16, 0.14} * (1 - t) + V3{0.42, 0.34, 0.28} * t;
}

V3 cloth(V3 p) {
  // Red and white checks, 0.5 units across.
  int cx = static_cast<int>(std::floor(p.x * 2.0)), cz = static_cast<int>(std::floor(p.z * 2.0));
  bool blue = ((cx + cz) & 1) != 0;
  return blue ? V3{0.62, 0.10, 0.08} : V3{0.92, 0.90, 0.84};
}

V3 shade_ray(V3 o, V3 d) {
  double t;
  if (march(o, d, &t)) {
    V3 p = o + d * t;
    V3 n = normal_at(p);
    V3 glaze{0.025, 0.09, 0.36};
    double diff = std::max(0.0, dot(n, kLight));
    double sh = shadow(p + n * 0.003, kLight);
    V3 h = norm(kLight - d);
    double shine = std::pow(std::max(0.0, dot(n, h)), 80.0) * sh;
    double fill = 0.5 + 0.5 * n.y;
    double fresnel = std::pow(1.0 - std::max(0.0, -dot(n, d)), 4.0);
    V3 r = d - n * (2 * dot(d, n));
    V3 reflect = r.y < 0 ? cloth(p + r * ((0.0 - p.y) / std::min(-1e-3, r.y))) * 0.6 : sky(r);
    V3 col = glaze * (0.16 * fill + 0.95 * diff * sh) + reflect * (0.04 + 0.35 * fresnel) + V3{1, 1, 1} * (1.1 * shine);
    return col;
  }
  if (d.y < 0) {
    double tp = -o.y / d.y;
    V3 p = o + d * tp;
    double sh = shadow(p + V3{0, 0.002, 0}, kLight);
    // Contact shadow: darker close under the pot.
    double ao = std::clamp(teapot(p) * 1.6 + 0.35, 0.0, 1.0);
    double fade = std::exp(-0.04 * tp * tp);
    V3 col = cloth(p) * ((0.22 + 0.78 * sh) * ao);
    return col * fade + wall(V3{d.x, 0, d.z}) * (1 - fade);
  }
  return wall(d);
}

}  // namespace

bool write_teapot_jpeg(const std::string& path) {
  const int w = 640, h = 480, ss = 2;
  V3 eye{-0.6, 2.5, -4.4}, target{0.25, 0.75, 0};
  V3 fwd = norm(target - eye), right = norm(cross(V3{0, 1, 0}, fwd)), up = cross(fwd, right);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      V3 acc{0, 0, 0};
      for (int sy = 0; sy < ss; ++sy) {
        for (int sx = 0; sx < ss; ++sx) {
          double u = ((x + (sx + 0.5) / ss) / w - 0.5) * 2.0 * (static_cast<double>(w) / h);
          double v = (0.5 - (y + (sy + 0.5) / ss) / h) * 2.0;
          V3 d = norm(fwd * 2.1 + right * u + up * v);
          acc = acc + shade_ray(eye, d);
        }
      }
      acc = acc * (1.0 / (ss * ss));
      // Gentle tone curve and gamma.
      const double c[3] = {acc.x, acc.y, acc.z};
      for (int k = 0; k < 3; ++k) {
        double v = c[k] / (1.0 + 0.25 * c[k]);
        rgb[(static_cast<size_t>(y) * w + x) * 3 + k] =
            static_cast<uint8_t>(std::lround(255.0 * std::pow(std::clamp(v * 1.15, 0.0, 1.0), 1 / 2.2)));
      }
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * w * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}
