// scrolldemo: the player's ship and the enemy's over the tile map read from
// "map.map", scrolled as the game scrolls a level's map.
#ifndef CORVANE_SCROLLDEMO_H
#define CORVANE_SCROLLDEMO_H

#include "skeleton.h"
#include "tilemap.h"

const int NUM_TILES = 3;  // tile numbers 0..2, pictures "tile0.bmp".."tile2.bmp"

extern posicion enemigo;            // the enemy's position
extern CSprite suelo[NUM_TILES];    // suelo[t] draws tile number t
extern CFrame frsuelo[NUM_TILES];   // the tile pictures
extern signed char mapa[MAP_SIZE];  // the map, all 0 until "map.map" is read
extern int indice;                  // byte offset of the view's top row
extern int indice_in;               // pixels the view's rows have moved down

#endif
