#include "spritedemo.h"

posicion enemigo;
SDL_Rect rect;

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
    return 0;
}

void DrawScene(SDL_Surface* screen)
{
    // Nothing else clears the screen: the ship's last place, taken before
    // it is moved, is painted black so that a moving ship leaves no trail.
    rect.x = (Sint16)nave.getx();
    rect.y = (Sint16)nave.gety();
    rect.w = (Uint16)nave.getw();
    rect.h = (Uint16)nave.geth();
    SDL_FillRect(screen, &rect, SDL_MapRGB(screen->format, 0, 0, 0));

    dibujanaves(screen, enemigo.x, enemigo.y);

    SDL_Flip(screen);
}

void finaliza()
{
    nave.finalize();
    malo.finalize();
    CloseJoystick();
}

void BeforeScene()
{
}

void AfterMove(const Uint8* keys)
{
    (void)keys;
}
