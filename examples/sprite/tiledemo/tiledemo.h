// tiledemo: the player's ship and the enemy's over a fixed background of
// 64x64 tiles laid out by a 10x10 map.
#ifndef CORVANE_TILEDEMO_H
#define CORVANE_TILEDEMO_H

#include "skeleton.h"

const int NUM_TILES = 3;  // tile numbers 0..2, pictures "tile0.bmp".."tile2.bmp"

extern posicion enemigo;           // the enemy's position
extern CSprite suelo[NUM_TILES];   // suelo[t] draws tile number t
extern CFrame frsuelo[NUM_TILES];  // the tile pictures
extern int mapa[100];              // row-major: entry 10*r + c is row r, column c

#endif
