// Loading a WAV sound effect for SDL_mixer, shared by the game and sounddemo.
#ifndef CORVANE_WAVLOAD_H
#define CORVANE_WAVLOAD_H

#include "SDL.h"
#include "SDL_mixer.h"

// Mix_LoadWAV_RW of the file at path, which the mixer closes itself.
// SDL 1.2's audio conversion overruns its fixed table of steps, and crashes,
// on a WAV that claims no channels or a rate far from the mixers' 22050 Hz:
// such a file is refused like a damaged one, with null and SDL's error set.
inline Mix_Chunk* cargasonido(const char* path)
{
    SDL_AudioSpec spec;
    Uint8* buffer;
    Uint32 length;
    if (SDL_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1, &spec, &buffer, &length) != NULL) {
        SDL_FreeWAV(buffer);
        if (spec.channels == 0 || spec.freq < 22050 / 64 || spec.freq > 22050 * 32) {
            SDL_SetError("Unsupported WAV format in %s", path);
            return NULL;
        }
    }
    return Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
}

#endif
