/*
 * Builds a temporary directory of solid-colour pictures, makes it the working directory and runs a
 * test suite inside it. SetUpTestSuite creates the directory before calling StartUp, and
 * TearDownTestSuite removes it through the path kept in dir. In between, tests set key state and
 * queue events as input, and read the display back as 0xRRGGBB values to compare with the picture
 * colours.
 */
#include "rundir.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>

#include "skeleton.h"

static std::string startdir;

Uint32 explodecolour(int n)
{
    // Each step adds 10 to all three channels: n = 1 gives 0x0A8A8A and n = 7 gives 0x46C6C6, so
    // no channel carries into its neighbour.
    return 0x008080 + 0x0A0A0A * (Uint32)n;
}

static void writepicture(const std::string& file, int w, int h, Uint32 rgb)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    SDL_SaveBMP(s, file.c_str());
    SDL_FreeSurface(s);
}

std::string makerundir()
{
    char here[4096];
    // Must be read before the chdir below; if getcwd fails, startdir keeps its old value, and
    // removerundir stays put when that is empty.
    if (getcwd(here, sizeof here) != NULL) {
        startdir = here;
    }
    char templ[] = "/tmp/corvane-sprite-XXXXXX";
    std::string dir = mkdtemp(templ);
    writepicture(dir + "/minave.bmp", PLAYER_W, PLAYER_H, PLAYER);
    writepicture(dir + "/nave.bmp", ENEMY_W, ENEMY_H, ENEMY);
    for (int t = 0; t < 3; t++) {
        writepicture(dir + "/tile" + std::to_string(t) + ".bmp", 64, 64, TILE[t]);
    }
    writepicture(dir + "/balas.bmp", BULLET_W, BULLET_H, BULLET);
    for (int n = 1; n <= 7; n++) {
        writepicture(dir + "/explode" + std::to_string(n) + ".bmp", EXPLODE_W, EXPLODE_H,
                     explodecolour(n));
    }
    if (chdir(dir.c_str()) != 0) {
        perror(dir.c_str());
    }
    return dir;
}

void removerundir(const std::string& dir)
{
    if (!startdir.empty() && chdir(startdir.c_str()) != 0) {
        perror(startdir.c_str());
    }
    // With an error_code, remove_all reports failure there instead of throwing out of the suite's
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void writemap(const char* name, const std::vector<signed char>& bytes)
{
    FILE* f = fopen(name, "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

Uint32 pixel(SDL_Surface* surface, int x, int y)
{
    const Uint8* p = (const Uint8*)surface->pixels + y * surface->pitch
                     + x * surface->format->BytesPerPixel;
    Uint32 value = 0;
    memcpy(&value, p, surface->format->BytesPerPixel);  // little-endian host
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return ((Uint32)r << 16) | ((Uint32)g << 8) | b;
}

void paint(SDL_Surface* surface, Uint32 rgb)
{
    SDL_FillRect(surface, NULL,
                 SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

void holdkeys(std::initializer_list<SDLKey> keys)
{
    // SDL returns its own key array, so these writes are what later SDL_GetKeyState callers see.
    Uint8* state = SDL_GetKeyState(NULL);
    memset(state, 0, SDLK_LAST);
    for (SDLKey k : keys) {
        state[k] = 1;
    }
}

void pushkey(Uint8 type, SDLKey sym)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = type;
    e.key.type = type;
    e.key.state = (type == SDL_KEYDOWN) ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    // Pushing an event leaves the key array alone; a key that must also read as held needs
    // holdkeys.
    SDL_PushEvent(&e);
}

std::string ExampleTest::dir;

void ExampleTest::SetUpTestSuite()
{
    dir = makerundir();
    ASSERT_EQ(StartUp(), 0);
}

void ExampleTest::TearDownTestSuite()
{
    removerundir(dir);
}

void ExampleTest::SetUp()
{
    done = 0;
    holdkeys({});
    SDL_Event event;
    // Empties the queue, so events left by one test cannot reach the next.
    while (SDL_PollEvent(&event)) {
    }
}
