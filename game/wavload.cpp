#include "wavload.h"

#include "SDL.h"

// Whether the chunks of a RIFF WAVE source, from the first to its data
// chunk, all lie within it, read one after another either as classic SDL
// reads them (each right after the last) or as SDL 2 does (an odd length
// padded by a byte). True for anything that is not RIFF WAVE, which this
// rule does not judge. Goes back to where the source was.
static bool chunksinfile(SDL_RWops* source, bool padded)
{
    int start = SDL_RWtell(source);
    int end = SDL_RWseek(source, 0, RW_SEEK_END);
    Uint8 head[12];
    SDL_RWseek(source, start, RW_SEEK_SET);
    bool inside = true;
    if (SDL_RWread(source, head, 1, 12) == 12 && SDL_memcmp(head, "RIFF", 4) == 0 &&
        SDL_memcmp(head + 8, "WAVE", 4) == 0) {
        Sint64 at = start + 12;
        for (;;) {
            Uint8 chunk[8];
            if (SDL_RWseek(source, (int)at, RW_SEEK_SET) != at || SDL_RWread(source, chunk, 1, 8) != 8) {
                break;  // no data chunk: SDL refuses the file itself
            }
            Sint64 length = (Uint32)chunk[4] | (Uint32)chunk[5] << 8 | (Uint32)chunk[6] << 16 |
                            (Uint32)chunk[7] << 24;
            at += 8;
            if (length > end - at) {
                inside = false;
                break;
            }
            if (SDL_memcmp(chunk, "data", 4) == 0) {
                break;
            }
            at += length + (padded ? (length & 1) : 0);
        }
    }
    SDL_RWseek(source, start, RW_SEEK_SET);
    return inside;
}

Mix_Chunk* cargasonido(const char* path)
{
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file != NULL) {
        bool inside = chunksinfile(file, false) || chunksinfile(file, true);
        SDL_RWclose(file);
        if (!inside) {
            SDL_SetError("WAV chunk past the end of %s", path);
            return NULL;
        }
    }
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
