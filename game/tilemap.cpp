/*
 * Loads a tile map into the caller's array and scrolls a view through it: each step advances the
 * caller's two view counters, which drawing then turns into tile positions.
 */
#include "tilemap.h"

int leemapa(const char* path, signed char* map)
{
    FILE* f = fopen(path, "r");
    if (f == NULL) {
        return 0;
    }
    size_t leidos = fread(map, MAP_BYTES, 1, f);
    (void)leidos;  // a short file replaces only the bytes it holds
    fclose(f);
    return 1;
}

void avanzascroll(int* indice, int* indice_in)
{
    *indice_in += 2;
    if (*indice_in > 63) {
        *indice_in = 0;
        *indice -= 10;
    }
    // Offset 0 is replaced within the same step, so the jump shows no seam only if map rows 1 to 8
    // repeat as rows 31 to 38.
    if (*indice <= 0) {
        *indice = VIEW_START;
        *indice_in = 0;
    }
}

void dibujamapa(SDL_Surface* screen, const signed char* map, int indice, int indice_in,
                CSprite* tiles, int numtiles)
{
    for (int i = 0; i < VIEW_ROWS; i++) {
        for (int j = 0; j < VIEW_COLS; j++) {
            int k = indice + VIEW_COLS * i + j;
            if (k < 0 || k >= MAP_BYTES) {
                continue;
            }
            int t = map[k];
            if (t < 0 || t >= numtiles || tiles[t].sprite[0].img == NULL) {
                continue;
            }
            tiles[t].setx(TILE_SIZE * j);
            // View row 0 starts one tile above the screen and slides in: at indice_in 62 it lies
            // at y = -2, and the next step makes it view row 1 at y = 0.
            tiles[t].sety(TILE_SIZE * (i - 1) + indice_in);
            tiles[t].draw(screen);
        }
    }
}

void scrollmapa(SDL_Surface* screen, const signed char* map, int* indice, int* indice_in,
                CSprite* tiles, int numtiles)
{
    avanzascroll(indice, indice_in);
    dibujamapa(screen, map, *indice, *indice_in, tiles, numtiles);
}
