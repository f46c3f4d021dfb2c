// Vector models of the ships: flat parts (polygons and ellipses) that the
// renderer raises into bevelled, lit shapes and snaps to a short colour ramp,
// the way sprites of the 16-colour arcade era were shaded by hand.
#ifndef CORVANE_ASSETS_MODEL_H
#define CORVANE_ASSETS_MODEL_H

#include "canvas.h"

#include <vector>

struct Vec2 {
  double x, y;
};

struct Part {
  bool ellipse = false;
  std::vector<Vec2> pts;  // polygon corners (model units, y down)
  Vec2 c{0, 0};           // ellipse centre
  double rx = 0, ry = 0;  // ellipse radii
  Rgb color{128, 128, 128};
  double bevel = 2.0;     // width of the raised rim, in model units
  double gloss = 0.0;     // strength of the specular highlight
  bool dome = false;      // ellipse shaded as a half sphere (canopies, domes)
  bool glow = false;      // light source: drawn bright, not lit
};

struct Model {
  std::vector<Part> parts;  // later parts lie on top of earlier ones

  Part& poly(std::vector<Vec2> pts, Rgb color, double bevel = 2.0);
  Part& oval(Vec2 c, double rx, double ry, Rgb color, double bevel = 2.0);
  // Adds the polygon and its mirror image across x = 0.
  void poly_pair(std::vector<Vec2> pts, Rgb color, double bevel = 2.0, double gloss = 0.0);
  void oval_pair(Vec2 c, double rx, double ry, Rgb color, double bevel = 2.0, double gloss = 0.0);
};

struct View {
  int w, h;             // picture size in pixels
  double scale = 1.0;   // pixels per model unit
  double angle = 0.0;   // rotation in radians, clockwise on screen
  double cx = 0, cy = 0;  // model point placed at the picture's centre
  double squash = 1.0;  // vertical foreshortening (a craft banking away)
};

// Renders the model on a transparent (pure red) canvas, outlined.
Canvas render(const Model& m, const View& v);

#endif
