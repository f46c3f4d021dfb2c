// The ships: the player's fighter, the two kinds of enemy and the boss,
// drawn from vector models so that the diving enemy can turn and the
// player's ship can shrink into the life icon.
#include "generator.h"
#include "model.h"

#include <cmath>

// The player's fighter points up; 36 model units across, nose to exhausts.
// Its two wing guns sit 4 units in from each side, where the twin bolt of
// player_bullet() leaves them.
static Model fighter() {
  Model m;
  m.poly_pair({{2, -3}, {17.5, 7}, {17.5, 12}, {3, 11}}, Rgb{40, 96, 210}, 2.0, 0.2);
  m.poly_pair({{12.6, -2}, {15.4, -2}, {15.4, 9}, {12.6, 9}}, Rgb{170, 176, 190}, 1.0, 0.4);
  m.poly_pair({{2, 8}, {8.5, 15}, {8.5, 18}, {2, 16}}, Rgb{214, 40, 36}, 1.5);
  Part& body = m.poly({{0, -18}, {3, -12}, {4.6, -3}, {4.6, 12}, {3, 17}, {-3, 17}, {-4.6, 12}, {-4.6, -3}, {-3, -12}},
                      Rgb{205, 210, 224}, 3.0);
  body.gloss = 0.35;
  Part& canopy = m.oval({0, -6}, 2.6, 5.0, Rgb{60, 190, 250});
  canopy.dome = true;
  canopy.gloss = 0.9;
  m.oval({2.2, 17.2}, 1.6, 1.4, Rgb{255, 150, 30}).glow = true;
  m.oval({-2.2, 17.2}, 1.6, 1.4, Rgb{255, 150, 30}).glow = true;
  return m;
}

Canvas player_ship(int size) {
  View v{size, size};
  v.scale = size / 36.0;
  return render(fighter(), v);
}

// The diving enemy, modelled nose up and turned on screen: a beetle-like
// interceptor with forward-swept claws. It fits a circle of radius 21, so
// every turning frame fits the same 44x44 picture.
static Model interceptor() {
  Model m;
  m.poly_pair({{4, 6}, {13, 13}, {12.5, 17}, {3, 14}}, Rgb{150, 34, 70}, 1.5);
  m.poly_pair({{5, -3}, {18, -15}, {20.5, -12.5}, {11, 5}, {5, 9}}, Rgb{196, 44, 40}, 2.0, 0.3);
  m.oval_pair({15.5, -9.5}, 2.0, 2.0, Rgb{240, 200, 60}, 1.0, 0.6);
  Part& body = m.oval({0, 1}, 7.0, 15.5, Rgb{176, 150, 76}, 4.0);
  body.gloss = 0.35;
  Part& eye = m.oval({0, -7}, 3.6, 4.2, Rgb{255, 216, 40});
  eye.dome = true;
  eye.gloss = 1.0;
  m.oval({0, 16.2}, 2.6, 1.6, Rgb{110, 255, 120}).glow = true;
  return m;
}

Canvas diving_enemy(int frame) {
  View v{44, 44};
  // Frame 0 dives nose down; frames 1 to 4 swing round by 45 degrees each
  // until the last climbs nose up.
  v.angle = M_PI - frame * (M_PI / 4);
  return render(interceptor(), v);
}

// The diagonal enemy: a manta-shaped flying wing, modelled nose up.
static Model manta() {
  Model m;
  m.poly_pair({{0, -11}, {19.5, 5}, {19.5, 11}, {12, 10}, {6, 15}, {0, 13}}, Rgb{232, 132, 30}, 2.5, 0.3);
  m.poly_pair({{9, 0}, {12, 2}, {12, 9}, {9, 9}}, Rgb{120, 60, 20}, 1.0);
  Part& body = m.poly({{0, -19.5}, {5, -8}, {5, 10}, {0, 17}, {-5, 10}, {-5, -8}}, Rgb{150, 150, 172}, 3.0);
  body.gloss = 0.4;
  Part& canopy = m.oval({0, -4}, 3.0, 4.5, Rgb{206, 70, 226});
  canopy.dome = true;
  canopy.gloss = 1.0;
  m.oval({17.5, 8}, 1.5, 1.5, Rgb{255, 250, 140}).glow = true;
  m.oval({-17.5, 8}, 1.5, 1.5, Rgb{255, 250, 140}).glow = true;
  m.oval({0, 17.5}, 2.2, 1.5, Rgb{120, 220, 255}).glow = true;
  return m;
}

Canvas diagonal_enemy() {
  View v{40, 40};
  v.angle = M_PI;
  return render(manta(), v);
}

// The boss: a flying fortress seen from above, nose down, modelled in its
// own picture's coordinates less the centre (64, 48). Its shots leave the
// left turret, 30 pixels right of and 20 below the picture's corner.
static Model fortress() {
  Model m;
  m.poly_pair({{14, -30}, {62, -14}, {63.5, 8}, {42, 15}, {14, 22}}, Rgb{122, 132, 146}, 4.0, 0.3);
  m.poly_pair({{16, -22}, {36, -15}, {36, 10}, {16, 16}}, Rgb{140, 150, 166}, 1.5, 0.3);
  m.poly_pair({{30, -16}, {60, -6}, {60, 0}, {30, -8}}, Rgb{200, 168, 60}, 1.5, 0.4);
  m.oval_pair({46, -4}, 7.5, 16, Rgb{86, 90, 112}, 3.0, 0.4);
  m.oval_pair({46, 9}, 3.0, 4.0, Rgb{60, 62, 80}, 1.5);
  Part& hull = m.poly({{-21, -46}, {21, -46}, {29, -20}, {27, 20}, {15, 40}, {0, 47.5}, {-15, 40}, {-27, 20}, {-29, -20}},
                      Rgb{108, 92, 136}, 6.0);
  hull.gloss = 0.4;
  Part& spine = m.poly({{-8, -42}, {8, -42}, {10, 26}, {0, 36}, {-10, 26}}, Rgb{162, 152, 184}, 3.0);
  spine.gloss = 0.5;
  m.poly_pair({{12, -40}, {19, -40}, {23, -22}, {16, -22}}, Rgb{86, 72, 110}, 1.5);
  m.oval_pair({30, -24}, 6.5, 6.5, Rgb{204, 172, 62}, 2.0, 0.8);
  m.poly_pair({{29, -22}, {31.2, -22}, {31.2, -12}, {29, -12}}, Rgb{70, 70, 80}, 0.8);
  Part& bridge = m.oval({0, 20}, 8.5, 7.5, Rgb{236, 52, 40});
  bridge.dome = true;
  bridge.gloss = 1.0;
  // Lit ports along both flanks.
  for (double y = -30; y <= 10; y += 8) {
    m.oval({23.5 - (y > 0 ? 0.5 : 0), y}, 1.1, 1.6, Rgb{255, 226, 120}).glow = true;
    m.oval({-23.5 + (y > 0 ? 0.5 : 0), y}, 1.1, 1.6, Rgb{255, 226, 120}).glow = true;
  }
  for (double x : {-13.0, 0.0, 13.0}) {
    m.oval({x, -45.5}, 4.0, 2.4, Rgb{255, 140, 30}).glow = true;
  }
  m.oval({46, -20}, 3.5, 2.0, Rgb{255, 140, 30}).glow = true;
  m.oval({-46, -20}, 3.5, 2.0, Rgb{255, 140, 30}).glow = true;
  return m;
}

Canvas boss() {
  View v{128, 96};
  return render(fortress(), v);
}
