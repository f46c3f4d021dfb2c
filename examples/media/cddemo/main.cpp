// cddemo: the first track of the audio CD in the first drive, played through SDL.
#include <stdio.h>
#include <stdlib.h>

#include "SDL.h"
#include "quitsignals.h"
#include "waitloops.h"

SDL_Surface *screen;
SDL_CD *cdrom;
SDL_Event event;
int done;

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    TakeQuitSignals(QUIT_SIGNAL_CLOSES);

#ifndef _WIN32
    // On Windows SDL's start-up shim shuts SDL down at exit; elsewhere
    // nothing would, so the program does it in the shim's place.
    atexit(SDL_Quit);
#endif

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_CDROM) < 0) {
        printf("No se pudo inicializar SDL.\n");
        exit(1);
    }

    screen = SDL_SetVideoMode(640, 480, 0, SDL_ANYFORMAT);
    if (screen == NULL) {
        printf("No se pudo inicializar la ventana.\n");
        exit(1);
    }

    cdrom = SDL_CDOpen(0);
    if (cdrom == NULL) {
        printf("No puedo abrir el dispositivo\n");
        exit(1);
    }

    // Its result is not needed: the call fills in the track table.
    SDL_CDStatus(cdrom);

    if (SDL_CDPlay(cdrom, cdrom->track[0].offset, cdrom->track[0].length) < 0) {
        printf("No puedo reproducir el CD\n");
        exit(1);
    }

    esperacierre(&event, &done);

    SDL_CDStop(cdrom);
    SDL_CDClose(cdrom);

    return 0;
}
