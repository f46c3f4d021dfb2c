// sounddemo: a WAV sound effect played once with SDL_mixer.
#include <stdio.h>
#include <stdlib.h>

#include "SDL.h"
#include "SDL_mixer.h"
#include "waitloops.h"

// SDL 1.2's audio conversion overruns its fixed table of steps, and crashes,
// on a WAV that claims no channels or a rate far from the mixer's 22050 Hz.
// Such a file is refused like a damaged one: Mix_LoadWAV_RW never sees it.
static Mix_Chunk *cargasonido(const char *path)
{
    SDL_AudioSpec spec;
    Uint8 *buffer;
    Uint32 length;
    if (SDL_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1, &spec, &buffer, &length) != NULL) {
        SDL_FreeWAV(buffer);
        if (spec.channels == 0 || spec.freq < 22050 / 64 || spec.freq > 22050 * 32) {
            SDL_SetError("Unsupported WAV format in %s", path);
            return NULL;
        }
    }
    // The mixer closes the file itself once the sample is loaded.
    return Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
}

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    SDL_Surface *screen;
    Mix_Chunk *explosion;
    SDL_Event event;
    int done;

    done = 0;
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
    atexit(Mix_CloseAudio);

    explosion = cargasonido("explosion.wav");
    if (explosion == NULL) {
        printf("No pude cargar sonido: %s\n", SDL_GetError());
        exit(1);
    }

    // Once, on the first free channel; it plays on SDL's audio thread.
    Mix_PlayChannelTimed(-1, explosion, 0, -1);

    esperatecla(&event, &done);

    Mix_FreeChunk(explosion);

    return 0;
}
