// imagedemo: a JPEG picture loaded with SDL_image and shown from the top-left corner.
#include <stdio.h>
#include <stdlib.h>

#include "SDL.h"
#include "SDL_image.h"
#include "bmprows.h"
#include "quitsignals.h"
#include "waitloops.h"

// IMG_Load of path, unless the file holds a BMP whose rows cannot all be in
// it: SDL_image reads a BMP by its content whatever the file is called, and
// SDL 2, under the compatibility library, would allocate and clear all that
// its header claims first. That BMP is refused as a damaged one, with null
// and SDL's error set.
static SDL_Surface *cargaimagen(const char *path)
{
    SDL_RWops *file = SDL_RWFromFile(path, "rb");
    if (file != NULL) {
        bool rows = rowsinfile(file);
        SDL_RWclose(file);
        if (!rows) {
            SDL_SetError("BMP rows past the end of %s", path);
            return NULL;
        }
    }
    return IMG_Load(path);
}

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    SDL_Surface *screen;
    SDL_Surface *image;
    SDL_Rect dest;
    SDL_Event event;
    int done;

    TakeQuitSignals(QUIT_SIGNAL_ENDS);
    done = 0;
    atexit(SDL_Quit);

    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        printf("No se pudo iniciar SDL: %s\n", SDL_GetError());
        exit(1);
    }

    screen = SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE);
    if (screen == NULL) {
        printf("No se puede inicializar el modo gr\341fico: \n");
        exit(1);
    }

    image = cargaimagen("teapot.jpg");
    if (image == NULL) {
        printf("No pude cargar gr\341fico: %s\n", SDL_GetError());
        exit(1);
    }

    dest.x = 0;
    dest.y = 0;
    dest.w = image->w;
    dest.h = image->h;

    // Blitted as loaded: SDL converts the pixels on the way.
    SDL_BlitSurface(image, NULL, screen, &dest);
    SDL_Flip(screen);
    SDL_FreeSurface(image);

    esperatecla(&event, &done);

    return 0;
}
