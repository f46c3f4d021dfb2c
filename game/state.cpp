#include "state.h"

#include <stdlib.h>

#include "SDL_mixer.h"
#include "assets.h"

struct minave jugador;
struct naveenemiga enemigo[MAX_MALOS];
struct explosion exp[MAX_EXPLOSIONES];
struct disparo disp[MAX_DISPENEMIGOS];
int mibalax[MAX_BALAS];
int mibalay[MAX_BALAS];

int nbalas = MAX_BALAS - 1;
int nmalos = MAX_MALOS - 1;
int nexplosiones = MAX_EXPLOSIONES - 1;
int ndispenemigos = MAX_DISPENEMIGOS - 1;

int ciclos = 0;
int conjefe = 0;
int level = 1;
int leveltime = 0;
int score = 0;

SDL_Color fgcolor;
SDL_Color bgcolor;

signed char mapa[MAP_SIZE];
int indice;
int indice_in;

// Leaves level, leveltime, score and mapa as they are. Enemies, explosions and enemy shots only
// have activo cleared; their other fields keep old values until a creator writes them.
void InitEstados()
{
    jugador.activo = 1;
    jugador.vidas = 3;
    jugador.x = 320;
    jugador.y = 400;
    for (int i = 0; i <= nbalas; i++) {
        mibalax[i] = 0;
        mibalay[i] = 0;
    }
    for (int i = 0; i <= nmalos; i++) {
        enemigo[i].activo = 0;
    }
    for (int i = 0; i <= nexplosiones; i++) {
        exp[i].activo = 0;
    }
    for (int i = 0; i <= ndispenemigos; i++) {
        disp[i].activo = 0;
    }
    fgcolor.r = 200;
    fgcolor.g = 200;
    fgcolor.b = 10;
    bgcolor.r = 255;
    bgcolor.g = 0;
    bgcolor.b = 0;
    indice = VIEW_START;
    indice_in = 0;
    ciclos = 0;
    conjefe = 0;
}

// The slot rule: every creator but creajefe scans its whole table and takes
// the highest free slot, for the scan never stops early; with no free slot
// (libre still -1) it creates nothing.

void creadisparo()
{
    int libre = -1;  // see the slot rule above
    for (int i = 0; i <= nbalas; i++) {
        if (mibalax[i] == 0) {
            libre = i;
        }
    }
    if (libre != -1) {
        mibalax[libre] = nave.getx();
        mibalay[libre] = nave.gety() - 15;
    }
    Mix_PlayChannelTimed(-1, disparo, 0, -1);
}

void creaenemigo()
{
    int libre = -1;  // see the slot rule above
    for (int i = 0; i <= nmalos; i++) {
        if (enemigo[i].activo == 0) {
            libre = i;
        }
    }
    if (libre == -1) {
        return;
    }
    struct naveenemiga* e = &enemigo[libre];
    e->activo = 1;
    e->nframe = 0;
    int r = rand();
    // An x of 640, just past the right edge, is intended: only r = 640 gives it.
    e->x = r <= 640 ? r : r % 640;
    r = rand();
    e->tipo = r <= 1 ? r : r % 2;
    e->y = -30;
    if (e->tipo == 0) {
        e->dx = 0;
    } else {
        e->dx = e->x > nave.getx() ? -3 : 3;
    }
    e->dy = 5;
    e->estado = 0;
}

void creajefe()
{
    // The boss always takes slot 1, overwriting whatever is there, and keeps
    // the x that the slot last held.
    struct naveenemiga* jefe = &enemigo[1];
    jefe->activo = 1;
    jefe->tipo = 3;
    jefe->y = 100;
    jefe->dx = jefe->x > nave.getx() ? -3 : 3;
    jefe->dy = 0;
    jefe->estado = 0;
    // impactobala destroys the boss at the hundredth hit, so a count left in the slot would
    // shorten the fight.
    jefe->impactos = 0;
}

void creaexplosion(int j)
{
    int libre = -1;  // see the slot rule above
    for (int i = 0; i <= nexplosiones; i++) {
        if (exp[i].activo == 0) {
            libre = i;
        }
    }
    if (libre != -1) {
        exp[libre].activo = 1;
        exp[libre].nframe = 1;
        if (j == JUGADOR_EXPLOTA) {
            exp[libre].x = jugador.x;
            exp[libre].y = jugador.y;
        } else {
            exp[libre].x = enemigo[j].x;
            exp[libre].y = enemigo[j].y;
        }
    }
    Mix_PlayChannelTimed(-1, explosion, 0, -1);
}

void creadispenemigo(int j)
{
    int libre = -1;  // see the slot rule above
    for (int i = 0; i <= ndispenemigos; i++) {
        if (disp[i].activo == 0) {
            libre = i;
        }
    }
    if (libre == -1) {
        return;
    }
    struct disparo* d = &disp[libre];
    d->activo = 1;
    d->dx = enemigo[j].x > nave.getx() ? -3 : 3;
    d->dy = 3;
    d->x = enemigo[j].x + 30;
    d->y = enemigo[j].y + 20;
    d->estado = 0;
    d->time = 0;
}
