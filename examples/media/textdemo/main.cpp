// textdemo: a line of TrueType text drawn with SDL_ttf, its background keyed out.
#include <stdio.h>
#include <stdlib.h>

#include "SDL.h"
#include "SDL_ttf.h"
#include "fontload.h"
#include "quitsignals.h"
#include "waitloops.h"

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    SDL_Surface *screen;
    TTF_Font *fuente;
    char texto[] = "Hola Mundo...";
    char msg[sizeof texto];
    SDL_Color fgcolor = {0, 0, 0, 0};
    SDL_Color bgcolor = {0, 0, 0, 0};
    SDL_Surface *ttext;
    SDL_Rect rectangulo;
    SDL_Event event;
    int done;

    TakeQuitSignals(QUIT_SIGNAL_ENDS);
    done = 0;

    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        printf("No se pudo iniciar SDL: %s\n", SDL_GetError());
        return 1;
    }

    screen = SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (screen == NULL) {
        printf("No se puede inicializar el modo gr\341fico: \n");
        return 1;
    }
    atexit(SDL_Quit);

    if (TTF_Init() < 0) {
        printf("No se pudo iniciar SDL_ttf: %s\n", SDL_GetError());
        return 1;
    }
    atexit(TTF_Quit);

    // Without its font or its text the program has nothing to show, so it
    // ends like any other start-up failure.
    fuente = abrefuente("ariblk.ttf", 20);
    if (fuente == NULL) {
        printf("No pude cargar fuente: %s\n", SDL_GetError());
        return 1;
    }

    fgcolor.r = 200;
    fgcolor.g = 200;
    fgcolor.b = 10;
    bgcolor.r = 255;
    bgcolor.g = 0;
    bgcolor.b = 0;

    snprintf(msg, sizeof msg, "%s", texto);
    ttext = TTF_RenderText_Shaded(fuente, msg, fgcolor, bgcolor);
    if (ttext == NULL) {
        printf("No pude dibujar el texto: %s\n", SDL_GetError());
        TTF_CloseFont(fuente);
        return 1;
    }

    rectangulo.x = 100;
    rectangulo.y = 100;
    rectangulo.w = ttext->w;
    rectangulo.h = ttext->h;

    // Only the glyphs are drawn: the red background becomes transparent.
    SDL_SetColorKey(ttext, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(ttext->format, 255, 0, 0));
    SDL_BlitSurface(ttext, NULL, screen, &rectangulo);
    SDL_Flip(screen);

    TTF_CloseFont(fuente);
    SDL_FreeSurface(ttext);

    esperatecla(&event, &done);

    return 0;
}
