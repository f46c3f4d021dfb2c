/*
 * Prepares the surroundings in which fuzz inputs are loaded and drawn. fuzzdisplay must run before
 * fuzzwrite, because relative paths resolve against the scratch directory it enters. A failed
 * setup, open or short write aborts the process, so no input runs on a half-made setup.
 */
#include "fuzzsetup.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

// Must be a writable array: mkdtemp replaces the X's in place, and removefuzzdir later reads the
// resulting name.
static char fuzzdir[] = "/tmp/corvane-fuzz-XXXXXX";

// The files that the inputs were written to go with the process.
static void removefuzzdir()
{
    std::error_code ignored;
    std::filesystem::remove_all(fuzzdir, ignored);
}

SDL_Surface* fuzzdisplay()
{
    static SDL_Surface* display = NULL;
    if (display == NULL) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (mkdtemp(fuzzdir) == NULL) {
            abort();
        }
        atexit(removefuzzdir);
        if (chdir(fuzzdir) != 0 || SDL_Init(SDL_INIT_VIDEO) < 0) {
            abort();
        }
        display = SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE);
        if (display == NULL) {
            abort();
        }
    }
    return display;
}

void fuzzwrite(const std::string& path, const uint8_t* data, size_t size)
{
    // For "levels/level1/map.map" this makes "levels", then "levels/level1"; mkdir's failure on an
    // existing directory is ignored.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (f == NULL) {
        abort();
    }
    if (size > 0 && fwrite(data, 1, size, f) != size) {
        abort();
    }
    fclose(f);
}

std::string fuzzbmp(int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, r, g, b));
    // Upper bound, trimmed below: 10x10 reserves 504 bytes, while headers (54) and ten padded
    // 32-byte rows need 374.
    std::string bytes(64 + w * h * 4 + h * 4, '\0');
    SDL_RWops* out = SDL_RWFromMem(&bytes[0], (int)bytes.size());
    SDL_SaveBMP_RW(s, out, 0);
    bytes.resize((size_t)SDL_RWtell(out));
    SDL_RWclose(out);
    SDL_FreeSurface(s);
    return bytes;
}

bool fuzzhugebmp(const uint8_t* data, size_t size)
{
    if (size < 26 || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    Sint32 w, h;
    memcpy(&w, data + 18, 4);
    memcpy(&h, data + 22, 4);
    // Widened before negation, since -2147483648 has no positive 32-bit counterpart; negative
    // heights mark top-down pictures.
    long long area = (long long)(w < 0 ? -(long long)w : w) * (h < 0 ? -(long long)h : h);
    // An old-style header keeps 16-bit sizes there; both are far below this.
    return area > 4096LL * 4096LL;
}
