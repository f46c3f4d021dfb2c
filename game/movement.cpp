// muevenaves: the player's death and respawn timers, the bullets, and the
// movement and firing of every enemy and enemy shot, one frame's worth.
#include "assets.h"
#include "game.h"
#include "state.h"

static void cuentajugador()
{
    // The respawn timer runs before the death timer, so a ship respawned
    // below is first counted down in the next frame and blinks 50 frames.
    if (jugador.activo == 2) {
        jugador.time -= 1;
        if (jugador.time <= 0) {
            jugador.time = 0;
            jugador.activo = 1;
        }
    }
    if (jugador.activo == 0) {
        jugador.time -= 1;
        if (jugador.time <= 0) {
            jugador.time = 50;
            if (jugador.vidas == 0) {
                estado = 0;  // game over: the title follows this frame
            }
            jugador.activo = 2;
            jugador.x = 320;
            jugador.y = 400;
        }
    }
}

static void muevebalas()
{
    for (int i = 0; i <= nbalas; i++) {
        if (mibalax[i] != 0) {
            mibalay[i] -= 10;
            if (mibalay[i] <= 10) {
                mibalax[i] = 0;
                mibalay[i] = 0;
            }
        }
    }
}

static void animaenemigos()
{
    for (int i = 0; i <= nmalos; i++) {
        struct naveenemiga* e = &enemigo[i];
        if (e->activo == 1 && e->tipo == 0 && e->estado == 1 && e->nframe < malo1.frames()) {
            e->nframe += 1;
        }
    }
}

static void mueveenemigos()
{
    for (int i = 0; i <= nmalos; i++) {
        struct naveenemiga* e = &enemigo[i];
        if (e->activo != 1) {
            continue;
        }
        e->x += e->dx;
        e->y += e->dy;
        if (e->tipo == 0 && e->estado == 0 && e->y > 240) {
            creadispenemigo(i);  // aims from the position just reached
            e->dy = -3;
            e->dx = 0;
            e->estado = 1;
        }
        if (e->tipo == 3) {
            if (e->x > 500) {
                e->dx = -3;
            }
            if (e->x <= 19) {
                e->dx = 3;
            }
            if (ciclos % 30 == 0) {
                creadispenemigo(i);
            }
        }
        if (e->y > 480 || e->y < -50) {
            e->activo = 0;
        }
    }
}

static void muevedisparos()
{
    for (int i = 0; i <= ndispenemigos; i++) {
        struct disparo* d = &disp[i];
        if (d->activo == 1) {
            d->x += d->dx;
            d->y += d->dy;
            if (d->y > 480) {
                d->activo = 0;
            }
        }
    }
}

void muevenaves()
{
    cuentajugador();
    muevebalas();
    animaenemigos();
    mueveenemigos();
    muevedisparos();
}
