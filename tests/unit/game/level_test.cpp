// LoadLevel: the descriptor and how many tiles it loads, a level without a
// descriptor, tiles kept from the level before, the release of replaced
// pictures and the reset of the play state.
#include <string>
#include <vector>

#include "gamefixture.h"

namespace {

using Level = GameTest;

// Writes level l's tile pictures for the numbers given, a map of zeros and,
// unless dsc is null, a descriptor holding dsc.
void makelevel(int l, const std::vector<int>& tiles, const char* dsc)
{
    std::string dir = leveldir(l);
    writefile(dir + "/map.map", std::string(MAP_BYTES, '\0'));
    for (int t : tiles) {
        writebmp(dir + "/tile" + std::to_string(t) + ".bmp", TILE_SIZE, TILE_SIZE, tilecolour(l, t));
    }
    if (dsc != nullptr) {
        writefile(dir + "/level.dsc", dsc);
    }
}

std::vector<int> upto(int n)
{
    std::vector<int> v;
    for (int t = 0; t <= n; t++) {
        v.push_back(t);
    }
    return v;
}

// The colour of the picture that tile sprite t shows.
Rgb shown(int t)
{
    return pixel(suelo[t].sprite[0].img, 0, 0);
}

// Loads level l over level 1 and checks that tile sprites 0 to highest show
// level l's pictures and the others keep what they held.
void expecttiles(int l, int highest, const std::string& what)
{
    LoadLevel(1);
    SDL_Surface* before[NUM_TILES];
    for (int t = 0; t < NUM_TILES; t++) {
        before[t] = suelo[t].sprite[0].img;
    }
    LoadLevel(l);
    for (int t = 0; t < NUM_TILES; t++) {
        if (t <= highest) {
            ASSERT_NE(suelo[t].sprite[0].img, nullptr) << what << ": tile " << t;
            EXPECT_EQ(suelo[t].sprite[0].img, frsuelo[t].img) << what << ": tile " << t;
            EXPECT_EQ(shown(t), tilecolour(l, t)) << what << ": tile " << t << " loaded";
        } else {
            EXPECT_EQ(suelo[t].sprite[0].img, before[t]) << what << ": tile " << t << " kept";
        }
    }
}

TEST_F(Level, DescriptorGivesTheHighestTileNumber)
{
    struct {
        const char* what;
        std::string dsc;
        int highest;  // -1: no tile loaded
    } cases[] = {
        {"3", "3\n", 3},
        {"9", "9\n", 9},
        {"0", "0\n", 0},
        {"no newline", "2", 2},
        {"leading blanks and a sign", "  +4 tiles\nrest\n", 4},
        {"an empty file", "", 0},
        {"a line without a number", "tiles: 5\n", 0},
        {"an empty first line", "\n7\n", 0},
        {"a negative number", "-2\n", -1},
        {"3 then 59 more characters", "3" + std::string(59, 'x') + "\n", 3},
        {"3 then 59 blanks", "3" + std::string(59, ' ') + "\n", 3},
        // Only 49 characters of the line are read: the 5 is the 50th.
        {"49 blanks then 5", std::string(49, ' ') + "5" + std::string(10, ' ') + "\n", 0},
        {"48 blanks then 5", std::string(48, ' ') + "5" + std::string(11, ' ') + "\n", 5},
        {"15", "15\n", 9},
        {"99999999999", "99999999999\n", 9},
    };
    int l = 40;
    for (auto c : cases) {
        l++;
        makelevel(l, upto(11), c.dsc.c_str());
        expecttiles(l, c.highest, c.what);
    }
}

TEST_F(Level, DescriptorAboveNineWritesNothingPastTheTenTiles)
{
    makelevel(60, upto(11), "15\n");
    LoadLevel(60);
    // The sprites and frames next to the tiles keep their pictures.
    EXPECT_EQ(pantalla.sprite[0].img, pant.img);
    EXPECT_EQ(pixel(pantalla.sprite[0].img, 0, 0), TITLE);
    EXPECT_EQ(explode.sprite[0].img, ex1.img);
    EXPECT_EQ(nave.sprite[0].img, fnave.img);
    EXPECT_EQ(pixel(nave.sprite[0].img, 0, 0), SHIP);
    EXPECT_EQ(pixel(life.sprite[0].img, 0, 0), LIFE);
    for (int t = 0; t < NUM_TILES; t++) {
        EXPECT_EQ(shown(t), tilecolour(60, t));
    }
}

TEST_F(Level, WithoutADescriptorTheConsecutiveTilesFromZeroAreLoaded)
{
    struct {
        const char* what;
        std::vector<int> tiles;
        int highest;
    } cases[] = {
        {"tiles 0 to 4 and 6", {0, 1, 2, 3, 4, 6}, 4},
        {"tiles 0 to 11", upto(11), 9},
        {"tile 0 only", {0}, 0},
        {"tiles 1 and 2", {1, 2}, -1},
        {"no tiles", {}, -1},
    };
    int l = 70;
    for (auto c : cases) {
        l++;
        makelevel(l, c.tiles, nullptr);
        expecttiles(l, c.highest, c.what);
    }
}

TEST_F(Level, TilesAboveTheNewLevelsKeepTheOldPictures)
{
    // Level 1 has tiles 0 to 5, level 2 tiles 0 to 3.
    LoadLevel(2);
    for (int t = 0; t <= 5; t++) {
        EXPECT_EQ(shown(t), tilecolour(t <= 3 ? 2 : 1, t)) << "tile " << t;
    }
    // On screen: row 31 lies at y 2 to 65 in the first frame.
    for (int j = 0; j < 10; j++) {
        mapa[310 + j] = (signed char)(j % 6);
    }
    leveltime = 0;
    DrawScene(screen);
    for (int j = 0; j < 10; j++) {
        int t = j % 6;
        EXPECT_EQ(pixel(screen, 64 * j + 32, 40), tilecolour(t <= 3 ? 2 : 1, t)) << "column " << j;
    }
    // Back to level 1: its own pictures again.
    LoadLevel(1);
    for (int t = 0; t <= 5; t++) {
        EXPECT_EQ(shown(t), tilecolour(1, t)) << "tile " << t;
    }
}

TEST_F(Level, AReplacedPictureIsReleasedExactlyOnce)
{
    SDL_Surface* old[6];
    for (int t = 0; t <= 5; t++) {
        old[t] = suelo[t].sprite[0].img;
        old[t]->refcount++;  // keeps the surface alive to be looked at
    }
    LoadLevel(2);
    for (int t = 0; t <= 5; t++) {
        bool replaced = t <= 3;
        EXPECT_EQ(old[t]->refcount, replaced ? 1 : 2) << "tile " << t;
        EXPECT_EQ(suelo[t].sprite[0].img != old[t], replaced) << "tile " << t;
        SDL_FreeSurface(old[t]);
    }
}

TEST_F(Level, AMissingTilePictureIsHandedToItsSpriteAllTheSame)
{
    makelevel(80, {0, 1, 3}, "3\n");
    SDL_Surface* before = suelo[2].sprite[0].img;
    LoadLevel(80);
    EXPECT_NE(suelo[2].sprite[0].img, before);
    EXPECT_EQ(suelo[2].sprite[0].img, frsuelo[2].img);
    EXPECT_EQ(shown(3), tilecolour(80, 3));
    leveltime = 0;
    DrawScene(screen);  // draws on without the picture
}

TEST_F(Level, EveryLoadResetsThePlayState)
{
    for (int l : {1, 2, 99}) {
        jugador = {0, 5, 6, 0, 12};
        for (int i = 0; i <= nbalas; i++) {
            mibalax[i] = 100;
            mibalay[i] = 100;
        }
        for (int i = 0; i <= nmalos; i++) {
            enemigo[i].activo = 1;
        }
        for (int i = 0; i <= nexplosiones; i++) {
            exp[i].activo = 1;
        }
        for (int i = 0; i <= ndispenemigos; i++) {
            disp[i].activo = 1;
        }
        leveltime = 7;
        ciclos = 4321;
        conjefe = 2;
        score = 1230;
        level = 2;
        indice = 150;
        indice_in = 40;
        LoadLevel(l);
        EXPECT_EQ(leveltime, 100) << "level " << l;
        EXPECT_EQ(ciclos, 0) << "level " << l;
        EXPECT_EQ(conjefe, 0) << "level " << l;
        EXPECT_EQ(jugador.vidas, 3) << "level " << l;
        EXPECT_EQ(jugador.activo, 1) << "level " << l;
        EXPECT_EQ(jugador.x, 320);
        EXPECT_EQ(jugador.y, 400);
        EXPECT_EQ(score, 1230) << "level " << l;
        EXPECT_EQ(level, 2) << "level " << l;
        EXPECT_EQ(indice, 300);
        EXPECT_EQ(indice_in, 0);
        for (int i = 0; i <= nbalas; i++) {
            EXPECT_EQ(mibalax[i], 0);
        }
        for (int i = 0; i <= nmalos; i++) {
            EXPECT_EQ(enemigo[i].activo, 0);
        }
        for (int i = 0; i <= nexplosiones; i++) {
            EXPECT_EQ(exp[i].activo, 0);
        }
        for (int i = 0; i <= ndispenemigos; i++) {
            EXPECT_EQ(disp[i].activo, 0);
        }
    }
}

TEST_F(Level, TheMapOfTheLevelIsRead)
{
    LoadLevel(2);
    int wrong = 0;
    for (int k = 0; k < MAP_BYTES; k++) {
        wrong += mapa[k] != k % 4;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
