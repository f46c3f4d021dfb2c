/*
 * Paints a tile map with two ships over it. Each DrawScene redraws the tiles first, which also
 * covers the ships' last places, so no separate clearing is needed. InitSprites has to load the
 * pictures before the first draw.
 */
#include "tiledemo.h"

#include "tilemap.h"

posicion enemigo;
CSprite suelo[NUM_TILES];
CFrame frsuelo[NUM_TILES];

// Rows are drawn from y = -64, so row 0 and row 9 never reach the screen:
// what shows is rows 1 to 8, the last cut after 32 lines.
int mapa[100] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 2, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0, 0, 1, 0, 0,
    2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 1, 0, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 2, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
    0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

void InitEstados()
{
    jugador.x = 300;
    jugador.y = 300;
    enemigo.x = 100;
    enemigo.y = 100;
}

int InitSprites()
{
    cargaen(&fnave, "minave.bmp", &nave);
    cargaen(&fmalo, "nave.bmp", &malo);
    // DrawScene indexes suelo by the numbers in mapa, so tile t's picture must go into suelo[t].
    cargaen(&frsuelo[0], "tile0.bmp", &suelo[0]);
    cargaen(&frsuelo[1], "tile1.bmp", &suelo[1]);
    cargaen(&frsuelo[2], "tile2.bmp", &suelo[2]);
    return 0;
}

void DrawScene(SDL_Surface* screen)
{
    for (int r = 0; r < 10; r++) {
        for (int c = 0; c < 10; c++) {
            // One sprite serves every cell with its number: row 3, column 0 is mapa[30], which
            // holds 2, so suelo[2] is drawn at x 0, y 128.
            int t = mapa[10 * r + c];
            suelo[t].setx(TILE_SIZE * c);
            suelo[t].sety(TILE_SIZE * (r - 1));
            suelo[t].draw(screen);
        }
    }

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
