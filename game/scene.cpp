// DrawScene: one play frame drawn back to front, every collision of the
// frame decided, then the display flipped.
#include <stdio.h>

#include "assets.h"
#include "game.h"
#include "state.h"

static SDL_Surface* ttext;
static SDL_Rect rectangulo;

// The sprite that draws an enemy of e's kind, placed at e. The diving
// enemy's frame is left as it was last selected.
static CSprite* colocaenemigo(const struct naveenemiga* e)
{
    CSprite* s = &malo3;
    if (e->tipo == 0) {
        s = &malo1;
    } else if (e->tipo == 1) {
        s = &malo2;
    }
    s->setx(e->x);
    s->sety(e->y);
    return s;
}

static void jugadortocado()
{
    jugador.vidas -= 1;
    creaexplosion(JUGADOR_EXPLOTA);
    jugador.time = 30;
    jugador.activo = 0;
}

// Renders msg and blits it with its top-left corner at (x, y), its red
// background keyed out. A text that cannot be rendered (no font) is not
// drawn; nothing else in the frame depends on it.
static void dibujatexto(SDL_Surface* screen, const char* msg, int x, int y)
{
    if (fuente == NULL) {
        return;
    }
    ttext = TTF_RenderText_Shaded(fuente, msg, fgcolor, bgcolor);
    if (ttext == NULL) {
        return;
    }
    rectangulo.x = (Sint16)x;
    rectangulo.y = (Sint16)y;
    rectangulo.w = (Uint16)ttext->w;
    rectangulo.h = (Uint16)ttext->h;
    SDL_SetColorKey(ttext, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(ttext->format, 255, 0, 0));
    SDL_UpperBlit(ttext, NULL, screen, &rectangulo);
    SDL_FreeSurface(ttext);
    ttext = NULL;
}

static void dibujaenemigos(SDL_Surface* screen)
{
    for (int j = 0; j <= nmalos; j++) {
        struct naveenemiga* e = &enemigo[j];
        if (e->activo != 1) {
            continue;
        }
        CSprite* s = colocaenemigo(e);
        if (e->tipo == 0) {
            s->selframe(e->nframe);
        }
        s->draw(screen);
        if (s->colision(nave) == 1 && jugador.activo == 1) {
            jugadortocado();
        }
    }
}

static void dibujaexplosiones(SDL_Surface* screen)
{
    for (int k = 0; k <= nexplosiones; k++) {
        if (exp[k].activo != 1) {
            continue;
        }
        explode.selframe(exp[k].nframe);
        explode.setx(exp[k].x);
        explode.sety(exp[k].y);
        explode.draw(screen);
        exp[k].nframe += 1;
        if (exp[k].nframe > 6) {
            exp[k].activo = 0;
        }
    }
}

static void impactobala(int b, int j)
{
    struct naveenemiga* e = &enemigo[j];
    if (e->tipo == 3) {
        e->impactos += 1;
        mibalax[b] = 0;
        if (e->impactos > 99) {
            creaexplosion(j);
            e->activo = 0;
            score += 100;
            conjefe = 2;
            leveltime = 100;
            level += 1;
        }
    } else {
        creaexplosion(j);
        e->activo = 0;
        mibalax[b] = 0;
        score += 10;
    }
}

static void dibujabalas(SDL_Surface* screen)
{
    for (int b = 0; b <= nbalas; b++) {
        if (mibalax[b] == 0) {
            continue;
        }
        mibala.setx(mibalax[b]);
        mibala.sety(mibalay[b]);
        mibala.draw(screen);
        // The scan runs on after a hit: a freed bullet still hits every
        // later enemy it overlaps in this frame.
        for (int j = 0; j <= nmalos; j++) {
            struct naveenemiga* e = &enemigo[j];
            if (e->activo != 1) {
                continue;
            }
            CSprite* s = colocaenemigo(e);
            if (mibala.colision(*s) == 1) {
                impactobala(b, j);
            }
        }
    }
}

static void dibujadisparos(SDL_Surface* screen)
{
    for (int s = 0; s <= ndispenemigos; s++) {
        struct disparo* d = &disp[s];
        if (d->activo != 1) {
            continue;
        }
        dispene.setx(d->x);
        dispene.sety(d->y);
        d->time += 1;
        if (d->time > 4) {
            d->time = 0;
            if (d->estado == 0) {
                dispene.selframe(1);
                d->estado = 1;
            } else {
                dispene.selframe(0);
                d->estado = 0;
            }
        }
        dispene.draw(screen);
        if (dispene.colision(nave) == 1 && jugador.activo == 1) {
            jugadortocado();
        }
    }
}

void DrawScene(SDL_Surface* screen)
{
    char msg[30];

    scrollmapa(screen, mapa, &indice, &indice_in, suelo, NUM_TILES);

    if (jugador.activo == 1 || (jugador.activo == 2 && jugador.time % 2 == 0)) {
        nave.setx(jugador.x);
        nave.sety(jugador.y);
        nave.draw(screen);
    }

    dibujaenemigos(screen);
    dibujaexplosiones(screen);
    dibujabalas(screen);
    dibujadisparos(screen);

    for (int n = 1; n <= jugador.vidas; n++) {
        life.setx(22 * n + 10);
        life.sety(5);
        life.draw(screen);
    }

    snprintf(msg, sizeof msg, "%d", score);
    dibujatexto(screen, msg, 530, 5);

    if (leveltime > 0) {
        int impar = leveltime % 2 != 0;
        leveltime -= 1;
        if (impar) {
            snprintf(msg, sizeof msg, "Level %d", level);
            dibujatexto(screen, msg, 310, 240);
        }
    }

    SDL_Flip(screen);
}
