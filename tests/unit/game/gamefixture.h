// The game in-process: a run directory of small pictures of known sizes and
// colours, SDL, the mixer and the font engine started on the dummy drivers,
// the assets loaded once, and the play state reset for every test.
#ifndef CORVANE_GAME_FIXTURE_H
#define CORVANE_GAME_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "assets.h"
#include "fixtures.h"
#include "game.h"
#include "mixer.h"
#include "state.h"

// Sizes and colours of the fixture's pictures.
const int SHIP_W = 20, SHIP_H = 20;
const int ENEMY_W = 20, ENEMY_H = 20;
const int BOSS_W = 100, BOSS_H = 60;
const int BULLET_W = 4, BULLET_H = 10;
const int SHOT_W = 6, SHOT_H = 6;
const int BOOM_W = 30, BOOM_H = 30;
const int LIFE_W = 10, LIFE_H = 10;

const Rgb SHIP = {10, 200, 240};
const Rgb ENEMY1[5] = {{200, 10, 10}, {200, 30, 10}, {200, 50, 10}, {200, 70, 10}, {200, 90, 10}};
const Rgb ENEMY2 = {10, 10, 200};
const Rgb BOSS = {120, 0, 120};
const Rgb BULLET = {250, 250, 250};
const Rgb SHOT[2] = {{250, 120, 0}, {250, 160, 0}};
const Rgb BOOM[7] = {{1, 100, 1}, {2, 110, 2}, {3, 120, 3}, {4, 130, 4}, {5, 140, 5}, {6, 150, 6}, {7, 160, 7}};
const Rgb LIFE = {0, 250, 0};
const Rgb TITLE = {40, 40, 90};

// Level 1 has tiles 0..5, level 2 tiles 0..3 ("level.dsc" says so); tile t
// of level l is a 64x64 square of tilecolour(l, t).
Rgb tilecolour(int l, int t);

// The fixture's run directory, also the working directory of the tests.
const std::string& rundir();

// Level l's directory in the run directory.
std::string leveldir(int l);

// Puts a live enemy of kind tipo at (x, y) in slot, every other field 0;
// the caller sets the rest.
struct naveenemiga& enemy(int slot, int tipo, int x, int y);

// Writes level l's files into the run directory: a map whose every byte is
// tile (byte % (ntiles + 1)), "level.dsc" with ntiles, and the tiles.
void writelevel(int l, int ntiles);

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Holds or releases a key in SDL's keyboard state.
    static void hold(SDLKey key, bool down = true);
    // Queues one event.
    static void pushkey(SDLKey key);
    static void pushquit();
    static void pushjoybutton(int button = 0);
    // Runs n play frames without the pacing wait.
    static void frames(int n);
};

#endif
