// shooterdemo: over the scrolling map of "map.map", the player's ship fires
// with Left Shift at one enemy that patrols left and right; a hit destroys
// it and plays a six-frame explosion, after which the program ends.
#ifndef CORVANE_SHOOTERDEMO_H
#define CORVANE_SHOOTERDEMO_H

#include "skeleton.h"
#include "tilemap.h"

const int NUM_TILES = 3;  // tile numbers 0..2, pictures "tile0.bmp".."tile2.bmp"
const int NBALAS = 9;     // bullet slots

struct naveenemiga {
    int x;
    int y;
    int estado;         // 0 destroyed, 1 moving right, 2 moving left
};

// The explosion record itself is private to shooterdemo.cpp (see there).
struct explosion {
    int activo;         // 1 while it plays
    int x;
    int y;
    int nframe;         // the frame of explode to show next, 1..6
};

extern naveenemiga enemigo;         // the one enemy
extern posicion balas[NBALAS];      // bullet slots; x 0 marks a free slot
extern signed char mapa[MAP_SIZE];  // the map, all 0 until "map.map" is read
extern int indice;                  // byte offset of the view's top row
extern int indice_in;               // pixels the view's rows have moved down
extern CSprite suelo[NUM_TILES];    // suelo[t] draws tile number t
extern CSprite mibala;              // the bullet, drawn once per live slot
extern CSprite explode;             // the explosion; frame 0 is never shown
extern CFrame frsuelo[NUM_TILES];
extern CFrame bala;
extern CFrame ex1, ex2, ex3, ex4, ex5, ex6, ex7;

void mueveenemigo();    // one step of the patrol
void muevebalas();      // one step of every live bullet
void creadisparo();     // a bullet from the ship into the highest free slot

#endif
