// Drawing surface of the generator: a plain RGB picture in memory, with the
// few primitives the pictures need, and writers for 24-bit BMP files.
#ifndef CORVANE_ASSETS_CANVAS_H
#define CORVANE_ASSETS_CANVAS_H

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r, g, b;
};

inline bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool operator!=(Rgb a, Rgb b) { return !(a == b); }

// The programs treat pure red as "no pixel here".
constexpr Rgb kKey = {255, 0, 0};

// Builds a colour from floats in 0..1 (clamped).
Rgb rgbf(double r, double g, double b);
// Linear mix of two colours, t in 0..1.
Rgb mix(Rgb a, Rgb b, double t);
// Scales a colour's brightness (t > 1 brightens towards white).
Rgb shade(Rgb c, double t);

class Canvas {
 public:
  Canvas(int w, int h, Rgb fill = kKey);
  int w() const { return w_; }
  int h() const { return h_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Rgb get(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  bool transparent(int x, int y) const { return !inside(x, y) || get(x, y) == kKey; }
  // Paints one pixel; pure red paint becomes (254, 0, 0) so that nothing
  // visible turns transparent by accident. Out-of-range writes are dropped.
  void put(int x, int y, Rgb c);
  // Sets a pixel back to the transparent key.
  void clear(int x, int y);
  // Blends c over the pixel with coverage a in 0..1 (the pixel must be opaque
  // or the result is c itself: blending with the key would tint the edges red).
  void blend(int x, int y, Rgb c, double a);
  void fill_rect(int x, int y, int w, int h, Rgb c);
  // Copies the opaque pixels of src with its top-left corner at (x, y).
  void draw(const Canvas& src, int x, int y);
  // Saves as an uncompressed 24-bit BMP; returns false on failure.
  bool save_bmp(const std::string& path) const;
  const std::vector<Rgb>& pixels() const { return px_; }

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

// Darkens the opaque pixels that touch a transparent one (4-neighbours):
// the classic one-pixel sprite outline.
void outline(Canvas& c, Rgb ink);

// Creates the directory and its parents; returns false on failure.
bool make_dirs(const std::string& path);
// Writes a whole file; returns false on failure.
bool write_file(const std::string& path, const void* data, size_t size);

#endif
