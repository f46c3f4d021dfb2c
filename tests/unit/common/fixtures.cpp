/*
 * Gives tests an SDL display, files to load and a way to read back what was drawn. The file
 * writers create missing parent directories first, so a path under a fresh scratch directory can
 * be used at once. Scratch directories are recorded as they are made and removed by one exit
 * handler.
 */
#include "fixtures.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <vector>

std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    // Uint8 is a character type, so without the casts the stream would print characters.
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

SDL_Surface* opendisplay()
{
    // Video start and mode setting happen only when needed, so later calls return the surface
    // already up.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_Init(SDL_INIT_VIDEO);
    }
    SDL_Surface* display = SDL_GetVideoSurface();
    if (display == NULL) {
        display = SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE);
    }
    return display;
}

void makedirs(const std::string& path)
{
    // Creates each prefix that ends before a slash: "a/b/c.bmp" makes "a" and "a/b", never
    // "c.bmp". Starting at 1 skips the root slash.
    for (size_t i = 1; i < path.size(); i++) {
        if (path[i] == '/') {
            mkdir(path.substr(0, i).c_str(), 0755);
        }
    }
}

void writebmp(const std::string& path, int w, int h, Rgb colour, bool keyleft)
{
    makedirs(path);
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, colour.r, colour.g, colour.b));
    if (keyleft) {
        SDL_Rect left = {0, 0, (Uint16)(w / 2), (Uint16)h};
        SDL_FillRect(s, &left, SDL_MapRGB(s->format, 255, 0, 0));
    }
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

void writefile(const std::string& path, const std::string& bytes)
{
    makedirs(path);
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The scratch directories go when the test process ends, as the e2e runs'
// do; CORVANE_KEEP keeps them to look at.
static std::vector<std::string> scratchdirs;

static void removescratchdirs()
{
    for (const std::string& dir : scratchdirs) {
        // The error_code overload reports failures without throwing; an exception leaving an exit
        // handler would terminate the process.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

std::string scratchdir(const char* tag)
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/corvane-" + tag + "-XXXXXX";
    char buffer[512];
    snprintf(buffer, sizeof buffer, "%s", pattern.c_str());
    if (mkdtemp(buffer) == NULL) {
        perror(buffer);
        abort();
    }
    if (getenv("CORVANE_KEEP") == NULL) {
        // Registered with the first directory only, so the handler runs once.
        if (scratchdirs.empty()) {
            atexit(removescratchdirs);
        }
        scratchdirs.push_back(buffer);
    }
    return buffer;
}

Rgb pixel(SDL_Surface* s, int x, int y)
{
    SDL_LockSurface(s);
    Uint8* p = (Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 value = 0;
    // Copies just the pixel's own bytes: on a little-endian machine, 00 00 FF in a 24-bit pixel
    // becomes 0x00FF0000.
    memcpy(&value, p, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Rgb c;
    SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
    return c;
}

void fill(SDL_Surface* s, Rgb colour)
{
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, colour.r, colour.g, colour.b));
}
