// Fuzz target: a level's files as a user might leave them, loaded by
// LoadLevel and drawn by the play frame's scene and by the map drawing at
// every offset of the view.
//
// Input: [2 bytes: map length, little-endian][map][1 byte: descriptor
// length, 255 for no descriptor][descriptor][the rest: tile0.bmp].
// Tiles 1..9 are sound 64x64 pictures; a length running past the input
// takes what is there.
#include <string.h>

#include <algorithm>
#include <string>

#include "assets.h"
#include "fuzzsetup.h"
#include "game.h"
#include "state.h"

static void setup()
{
    screen = fuzzdisplay();
    static const char* pics[] = {"pantalla", "minave",  "enemy1_1", "enemy1_2", "enemy1_3", "enemy1_4",
                                 "enemy1_5", "nave2",   "gordo",    "balas",    "dispene",  "dispene2",
                                 "explode1", "explode2", "explode3", "explode4", "explode5", "explode6",
                                 "explode7", "life"};
    std::string bmp = fuzzbmp(20, 20, 10, 200, 240);
    for (const char* p : pics) {
        fuzzwrite(std::string("pics/") + p + ".bmp", (const uint8_t*)bmp.data(), bmp.size());
    }
    std::string tile = fuzzbmp(TILE_SIZE, TILE_SIZE, 40, 120, 40);
    for (int t = 1; t < NUM_TILES; t++) {
        fuzzwrite("levels/level1/tile" + std::to_string(t) + ".bmp", (const uint8_t*)tile.data(), tile.size());
    }
    InitSprites();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        setup();
        ready = true;
    }
    size_t at = 0;
    size_t maplen = size >= 2 ? (size_t)(data[0] | (data[1] << 8)) % 1024 : 0;
    at = std::min<size_t>(size, 2);
    maplen = std::min(maplen, size - at);
    fuzzwrite("levels/level1/map.map", data + at, maplen);
    at += maplen;
    int dsclen = at < size ? data[at++] : 255;
    if (dsclen == 255) {
        remove("levels/level1/level.dsc");
    } else {
        size_t n = std::min((size_t)dsclen, size - at);
        fuzzwrite("levels/level1/level.dsc", data + at, n);
        at += n;
    }
    if (fuzzhugebmp(data + at, size - at)) {
        return -1;
    }
    fuzzwrite("levels/level1/tile0.bmp", data + at, size - at);

    level = 1;
    LoadLevel(1);
    for (int frame = 0; frame < 4; frame++) {
        DrawScene(screen);
    }
    for (int offset = 10; offset <= VIEW_START; offset += 10) {
        dibujamapa(screen, mapa, offset, offset % 64 & ~1, suelo, NUM_TILES);
    }
    return 0;
}
