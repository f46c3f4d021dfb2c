// The play state of corvane: every global that changes while the game is
// played, declared once here, and the functions that reset it and create
// entities in its fixed slot tables.
//
// A counter whose name begins with n holds the last valid index of its
// table, not its length; every loop over a table runs up to and including it.
#ifndef CORVANE_STATE_H
#define CORVANE_STATE_H

#include "SDL.h"
#include "tilemap.h"

// The player's ship.
struct minave {
    int activo;   // 0 destroyed, 1 in play, 2 respawned (blinking, not hittable)
    int x;        // left edge, 0..620
    int y;        // top edge, 0..460
    int vidas;    // lives left
    int time;     // frames left in state 0 or 2
};

// An enemy ship or the boss.
struct naveenemiga {
    int activo;    // 0 free slot, 1 in use
    int x, y;      // top-left corner
    int dx, dy;    // step per frame
    int tipo;      // 0 diving, 1 diagonal, 3 boss
    int estado;    // diving enemy: 0 diving, 1 retreating
    int impactos;  // hits taken (boss)
    int nframe;    // diving enemy: frame of malo1 to draw
};

// An explosion.
struct explosion {
    int activo;   // 0 free, 1 showing
    int x, y;     // top-left corner
    int nframe;   // frame of explode to show next, 1..6; 7 after frame 6, which frees the slot
};

// An enemy shot.
struct disparo {
    int activo;   // 0 free, 1 in flight
    int x, y;     // top-left corner
    int dx, dy;   // step per frame: dx -3 or 3, dy 3
    int estado;   // frame of dispene selected at the last toggle
    int time;     // frames drawn since the last toggle
};

const int MAX_BALAS = 7;
const int MAX_MALOS = 7;
const int MAX_EXPLOSIONES = 8;
const int MAX_DISPENEMIGOS = 8;
const int JUGADOR_EXPLOTA = 255;  // creaexplosion's argument for the player's ship

extern struct minave jugador;                          // the player
extern struct naveenemiga enemigo[MAX_MALOS];          // enemies; the boss is always slot 1
extern struct explosion exp[MAX_EXPLOSIONES];          // explosions
extern struct disparo disp[MAX_DISPENEMIGOS];          // enemy shots
extern int mibalax[MAX_BALAS];                         // player bullets' x; 0 marks a free slot
extern int mibalay[MAX_BALAS];                         // player bullets' y

extern int nbalas;         // 6: last index of mibalax/mibalay
extern int nmalos;         // 6: last index of enemigo
extern int nexplosiones;   // 7: last index of exp
extern int ndispenemigos;  // 7: last index of disp

extern int ciclos;     // frames played in the current level
extern int conjefe;    // 0 no boss yet, 1 boss alive, 2 boss destroyed
extern int level;      // level being played, 1 or 2; 3 from the destruction of level 2's
                       // boss until the level change puts it back to 1
extern int leveltime;  // frames left of the level banner, and of the wait after the boss
extern int score;      // points

extern SDL_Color fgcolor;  // glyph colour of the score and level texts
extern SDL_Color bgcolor;  // their background: pure red, keyed out

extern signed char mapa[MAP_SIZE];  // the current level's tile map
extern int indice;                  // byte offset of the view's top row in mapa
extern int indice_in;               // pixels the view's rows have moved down

void InitEstados();
void creadisparo();
void creaenemigo();
void creajefe();
void creaexplosion(int j);
void creadispenemigo(int j);

#endif
