// sounddemo: a WAV sound effect played once with SDL_mixer.
#include <stdio.h>
#include <stdlib.h>

#include "SDL.h"
#include "SDL_mixer.h"
#include "quitsignals.h"
#include "waitloops.h"
#include "wavload.h"

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    SDL_Surface *screen;
    Mix_Chunk *explosion;
    SDL_Event event;
    int done;

    TakeQuitSignals(QUIT_SIGNAL_ENDS);
    // esperatecla tests done before it reads any event, so an unset value could end the wait at
    // once.
    done = 0;
    // Registered before SDL_Init so that each exit(1) below also shuts SDL down.
    atexit(SDL_Quit);

    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        printf("No se pudo iniciar SDL: %s\n", SDL_GetError());
        exit(1);
    }

    screen = SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE);
    if (screen == NULL) {
        printf("No se puede inicializar el modo gr\341fico: %s \n", SDL_GetError());
        exit(1);
    }

    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096)) {
        printf("No se puede inicializar SDL_mixer %s\n", SDL_GetError());
        exit(1);
    }
    // Runs before SDL_Quit at exit, as handlers run last registered first.
    atexit(Mix_CloseAudio);

    explosion = cargasonido("explosion.wav");
    if (explosion == NULL) {
        printf("No pude cargar sonido: %s\n", SDL_GetError());
        exit(1);
    }

    // Once, on the first free channel; it plays on SDL's audio thread.
    Mix_PlayChannelTimed(-1, explosion, 0, -1);

    esperatecla(&event, &done);

    // Freed while the mixer is still open; SDL_mixer halts a channel still playing the chunk, so
    // an early key press cuts the sound short.
    Mix_FreeChunk(explosion);

    return 0;
}
