// A run directory for the sprite examples' in-process tests: tiny pictures
// of known sizes and solid colours, so that every pixel on the display says
// which sprite drew it.
#ifndef CORVANE_TEST_RUNDIR_H
#define CORVANE_TEST_RUNDIR_H

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SDL.h"

// Colours as 0xRRGGBB; none is the transparent pure red.
const Uint32 PLAYER = 0x00FF00;    // "minave.bmp", PLAYER_W x PLAYER_H
const Uint32 ENEMY = 0x0000FF;     // "nave.bmp", ENEMY_W x ENEMY_H
const Uint32 TILE[3] = {0x203040, 0x608020, 0xA040C0};  // "tile0.bmp".."tile2.bmp", 64x64
const Uint32 BULLET = 0xFFFF00;    // "balas.bmp", BULLET_W x BULLET_H
const Uint32 WHITE = 0xFFFFFF;
const Uint32 BLACK = 0x000000;
const int PLAYER_W = 20, PLAYER_H = 20;
const int ENEMY_W = 30, ENEMY_H = 20;
const int BULLET_W = 4, BULLET_H = 8;
const int EXPLODE_W = 16, EXPLODE_H = 16;

// Colour of "explode<n>.bmp", n from 1 to 7.
Uint32 explodecolour(int n);

// Makes a fresh temporary directory holding every picture above, and
// makes it the working directory. Returns its path.
std::string makerundir();
// Goes back to the directory the tests started in and removes the run
// directory with everything in it.
void removerundir(const std::string& dir);

// Writes a map file of the given bytes into the working directory.
void writemap(const char* name, const std::vector<signed char>& bytes);

// The colour of one display pixel as 0xRRGGBB.
Uint32 pixel(SDL_Surface* surface, int x, int y);
// Paints the whole display one colour.
void paint(SDL_Surface* surface, Uint32 rgb);
// Releases every key of SDL's keyboard state, then holds the given ones.
void holdkeys(std::initializer_list<SDLKey> keys);
// Queues one key-down (or key-up) event.
void pushkey(Uint8 type, SDLKey sym);

// The program under test, started once per suite in a fresh run directory.
// Before every test no key is held, no event is queued and done is 0.
class ExampleTest : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
};

#endif
