#include "wavload.h"

#include "SDL.h"

Mix_Chunk* cargasonido(const char* path)
{
    SDL_AudioSpec spec;
    Uint8* buffer;
    Uint32 length;
    if (SDL_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1, &spec, &buffer, &length) != NULL) {
        SDL_FreeWAV(buffer);
        if (spec.channels == 0 || spec.freq < 22050 / 32 || spec.freq > 22050 * 32) {
            SDL_SetError("Unsupported WAV format in %s", path);
            return NULL;
        }
    }
    return Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
}
