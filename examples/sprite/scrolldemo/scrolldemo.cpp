/*
 * Fills in the skeleton's per-program functions for two ships over a scrolling tile map.
 * InitEstados sets the start state before InitSprites loads the pictures, and each DrawScene
 * passes the scroll position, kept in indice and indice_in, to scrollmapa by address. Both hooks
 * are empty.
 */
#include "scrolldemo.h"

posicion enemigo;
CSprite suelo[NUM_TILES];
CFrame frsuelo[NUM_TILES];
signed char mapa[MAP_SIZE];
int indice;
int indice_in;

void InitEstados()
{
    jugador.x = 300;
    jugador.y = 300;
    enemigo.x = 100;
    enemigo.y = 100;
    indice = VIEW_START;
    indice_in = 0;
    // A missing file leaves the map all tile 0.
    leemapa("map.map", mapa);
}

int InitSprites()
{
    cargaen(&fnave, "minave.bmp", &nave);
    cargaen(&fmalo, "nave.bmp", &malo);
    cargaen(&frsuelo[0], "tile0.bmp", &suelo[0]);
    cargaen(&frsuelo[1], "tile1.bmp", &suelo[1]);
    cargaen(&frsuelo[2], "tile2.bmp", &suelo[2]);
    return 0;
}

void DrawScene(SDL_Surface* screen)
{
    // A map byte outside 0..2 names no tile sprite; its cell is skipped.
    scrollmapa(screen, mapa, &indice, &indice_in, suelo, NUM_TILES);

    // Drawn after the map so the ships lie on top; contact between them sets done.
    dibujanaves(screen, enemigo.x, enemigo.y);

    SDL_Flip(screen);
}

void finaliza()
{
    nave.finalize();
    malo.finalize();
    suelo[0].finalize();
    suelo[1].finalize();
    suelo[2].finalize();
    CloseJoystick();
}

void BeforeScene()
{
}

void AfterMove(const Uint8* keys)
{
    (void)keys;
}
