// LoadLevel: a level's map, descriptor and tile pictures, read from the
// level's own directory.
#include <stdio.h>
#include <stdlib.h>

#include "assets.h"
#include "game.h"
#include "state.h"

static FILE* f;

static const int TMPLEVEL_SIZE = 50;

// The highest tile number of a level without a descriptor: the number of
// the last picture of tile0.bmp, tile1.bmp, ... tile9.bmp that its
// directory holds without a gap, or -1 when it holds no tile0.bmp. Like
// ntiles, a highest number, not a count.
static int ultimotile(int l)
{
    char tmplevel[TMPLEVEL_SIZE];
    int ntiles = -1;
    for (int i = 0; i < NUM_TILES; i++) {
        snprintf(tmplevel, sizeof tmplevel, "levels/level%d/tile%d.bmp", l, i);
        FILE* tile = fopen(tmplevel, "rb");
        if (tile == NULL) {
            break;
        }
        fclose(tile);
        ntiles = i;
    }
    return ntiles;
}

void LoadLevel(int l)
{
    char tmplevel[TMPLEVEL_SIZE];
    int ntiles;  // the highest tile number: tiles 0..ntiles are loaded

    InitEstados();
    leveltime = 100;

    snprintf(tmplevel, sizeof tmplevel, "levels/level%d/map.map", l);
    leemapa(tmplevel, mapa);

    snprintf(tmplevel, sizeof tmplevel, "levels/level%d/level.dsc", l);
    f = fopen(tmplevel, "r");
    if (f != NULL) {
        // An empty file leaves the buffer empty: atoi then gives 0.
        tmplevel[0] = '\0';
        if (fgets(tmplevel, sizeof tmplevel, f) == NULL) {
            tmplevel[0] = '\0';
        }
        ntiles = atoi(tmplevel);
        fclose(f);
    } else {
        ntiles = ultimotile(l);
    }
    // There are tile frames and sprites for tile numbers 0..9 only.
    if (ntiles > NUM_TILES - 1) {
        ntiles = NUM_TILES - 1;
    }

    for (int i = 0; i <= ntiles; i++) {
        snprintf(tmplevel, sizeof tmplevel, "levels/level%d/tile%d.bmp", l, i);
        frsuelo[i].load(tmplevel);
        if (suelo[i].sprite[0].img == NULL) {
            suelo[i].addframe(frsuelo[i]);
        } else {
            // The sprite is full: replace its one frame and release the
            // picture that it showed.
            suelo[i].sprite[0].unload();
            suelo[i].sprite[0] = frsuelo[i];
        }
    }
}
