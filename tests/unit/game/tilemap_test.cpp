// The tile map and its scrolling view: the scroll schedule, the pixels of a
// drawn frame, the bytes never drawn, the map file's reads, and cells whose
// number names no picture.
#include <unistd.h>

#include <string>
#include <vector>

#include "gamefixture.h"

namespace {

using TileMap = GameTest;

const Rgb MARK = {77, 66, 55};  // what the screen held before a frame

void writemap(int l, const std::string& bytes)
{
    writefile(leveldir(l) + "/map.map", bytes);
}

// A map whose row r is told by its first two cells: r % 10 and r / 10.
char rowcoded(int r, int j)
{
    return (char)(j == 0 ? r % 10 : j == 1 ? r / 10 : (r + j) % 10);
}

const int CODED = 7;  // a level of ten tiles with the row-coded map

void writecoded()
{
    writelevel(CODED, 9);
    std::string map(MAP_BYTES, '\0');
    for (int k = 0; k < MAP_BYTES; k++) {
        map[k] = rowcoded(k / 10, k % 10);
    }
    writemap(CODED, map);
}

// The map row shown at (2, y) and (66, y) of the row-coded level, -1 if none.
int rowat(int y)
{
    for (int r = 0; r < 40; r++) {
        if (pixel(screen, 2, y) == tilecolour(CODED, r % 10) && pixel(screen, 66, y) == tilecolour(CODED, r / 10)) {
            return r;
        }
    }
    return -1;
}

TEST_F(TileMap, ScrollScheduleAfterAReset)
{
    writecoded();
    LoadLevel(CODED);
    leveltime = 0;
    struct Row {
        int y, row;
    };
    struct {
        int frame, indice, indice_in;
        std::vector<Row> rows;
    } schedule[] = {
        {1, 300, 2, {{0, 30}, {1, 30}, {2, 31}, {65, 31}, {66, 32}, {449, 37}, {450, 38}, {479, 38}}},
        {2, 300, 4, {{3, 30}, {4, 31}}},
        {31, 300, 62, {{0, 30}, {61, 30}, {62, 31}, {479, 37}}},
        {32, 290, 0, {{0, 30}, {63, 30}, {64, 31}, {479, 37}}},
        {33, 290, 2, {{1, 29}, {2, 30}}},
        {959, 10, 62, {{0, 1}, {61, 1}, {62, 2}, {479, 8}}},
        {960, 300, 0, {{0, 31}, {63, 31}, {64, 32}, {479, 38}}},
        {961, 300, 2, {{1, 30}, {2, 31}}},
        {1920, 300, 0, {{0, 31}}},
    };
    int frame = 0;
    for (auto& s : schedule) {
        while (frame < s.frame) {
            DrawScene(screen);
            frame++;
        }
        EXPECT_EQ(indice, s.indice) << "frame " << s.frame;
        EXPECT_EQ(indice_in, s.indice_in) << "frame " << s.frame;
        for (Row r : s.rows) {
            EXPECT_EQ(rowat(r.y), r.row) << "frame " << s.frame << ", y " << r.y;
        }
    }
}

TEST_F(TileMap, EveryPixelOfAFrameIsItsCellsTile)
{
    writecoded();
    LoadLevel(CODED);
    for (int frame = 1; frame <= 40; frame++) {
        scrollmapa(screen, mapa, &indice, &indice_in, suelo, NUM_TILES);
        if (frame != 1 && frame != 40) {
            continue;
        }
        // Window row i lies at y = 64 * (i - 1) + indice_in.
        int top = indice / 10;
        int wrong = 0;
        for (int y = 0; y < 480; y++) {
            int row = top + (y - indice_in + TILE_SIZE) / TILE_SIZE;
            for (int x = 0; x < 640; x++) {
                wrong += !(pixel(screen, x, y) == tilecolour(CODED, rowcoded(row, x / TILE_SIZE)));
            }
        }
        EXPECT_EQ(wrong, 0) << "frame " << frame << " at offset " << indice << " + " << indice_in;
    }
    EXPECT_EQ(indice, 290);
    EXPECT_EQ(indice_in, 16);
}

TEST_F(TileMap, RowZeroElement400AndRow39AreNeverSeen)
{
    // Tile 9 only in row 0 and element 400, tile 8 only in row 39.
    const int L = 8;
    writelevel(L, 9);
    std::string map(MAP_BYTES, '\0');
    for (int k = 0; k < MAP_BYTES; k++) {
        int r = k / 10;
        map[k] = (char)(r == 0 ? 9 : r == 39 ? 8 : (r + k % 10) % 8);
    }
    writemap(L, map);
    LoadLevel(L);
    mapa[400] = 9;
    suelo[9].setx(-999);
    int seen = 0;
    for (int frame = 1; frame <= 961; frame++) {
        scrollmapa(screen, mapa, &indice, &indice_in, suelo, NUM_TILES);
        for (int x : {2, 330, 637}) {
            for (int y = 0; y < 480; y++) {
                Rgb c = pixel(screen, x, y);
                seen += c == tilecolour(L, 9) || c == tilecolour(L, 8);
            }
        }
    }
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(suelo[9].getx(), -999) << "tile 9 was never placed";
}

TEST_F(TileMap, AllZeroMapShowsTileZeroEverywhere)
{
    const int L = 9;
    writelevel(L, 1);
    writemap(L, std::string(MAP_BYTES, '\0'));
    LoadLevel(L);
    fill(screen, MARK);
    scrollmapa(screen, mapa, &indice, &indice_in, suelo, NUM_TILES);
    int wrong = 0;
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            wrong += !(pixel(screen, x, y) == tilecolour(L, 0));
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TileMap, MapFileReplacesOnlyTheBytesItHolds)
{
    // Level 1's map (byte k is k % 6) is in memory before each read.
    std::string fresh(500, '\0');
    for (int k = 0; k < 500; k++) {
        fresh[k] = (char)(k < MAP_BYTES ? (k / 10 + 1) % 6 : 5);
    }
    struct {
        const char* what;
        int size;  // -1: no file
    } cases[] = {
        {"no file", -1}, {"empty file", 0}, {"150 bytes", 150}, {"399 bytes", 399},
        {"400 bytes", 400}, {"500 bytes", 500},
    };
    int l = 20;
    for (auto c : cases) {
        l++;
        writelevel(l, 5);
        if (c.size < 0) {
            unlink((leveldir(l) + "/map.map").c_str());
        } else {
            writemap(l, fresh.substr(0, c.size));
        }
        LoadLevel(1);
        mapa[400] = 77;
        LoadLevel(l);
        int wrong = 0;
        for (int k = 0; k < MAP_BYTES; k++) {
            int want = k < c.size ? (k / 10 + 1) % 6 : k % 6;
            wrong += mapa[k] != want;
        }
        EXPECT_EQ(wrong, 0) << c.what;
        EXPECT_EQ(mapa[400], 77) << c.what << ": element 400 is never filled";
    }
}

// Gives a tile sprite of the test's own a w x w picture of one colour.
void givepicture(CSprite& s, const std::string& name, int w, Rgb colour)
{
    std::string path = rundir() + "/tm/" + name + ".bmp";
    writebmp(path, w, w, colour);
    CFrame frame;
    frame.load(path.c_str());
    s.addframe(frame);
}

TEST_F(TileMap, CellsNamingNoPictureAreSkipped)
{
    const Rgb T[3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    const Rgb GUARD = {250, 0, 250};
    // Sprites with pictures right before and after the tile sprites show
    // on screen if a number just outside the range is read anyway.
    struct {
        CSprite before;
        CSprite tiles[4];
        CSprite after;
    } sprites;
    CSprite* tiles = sprites.tiles;
    givepicture(sprites.before, "guard", TILE_SIZE, GUARD);
    givepicture(sprites.after, "guard", TILE_SIZE, GUARD);
    for (int t = 0; t < 3; t++) {
        givepicture(tiles[t], "cell" + std::to_string(t), TILE_SIZE, T[t]);
    }
    tiles[3].setx(-999);  // holds no picture
    signed char map[MAP_SIZE] = {0};
    // Row 31, the window's row 1 in the first frame, at y 2 to 65.
    const signed char row[10] = {0, -1, -128, 4, 3, 1, 127, 10, 2, 0};
    for (int j = 0; j < 10; j++) {
        map[310 + j] = row[j];
    }
    int ind = 300, in = 0;
    fill(screen, MARK);
    scrollmapa(screen, map, &ind, &in, tiles, 4);
    for (int j = 0; j < 10; j++) {
        int t = row[j];
        Rgb want = t >= 0 && t < 3 ? T[t] : MARK;
        for (int y : {2, 34, 65}) {
            EXPECT_EQ(pixel(screen, 64 * j + 32, y), want) << "tile " << t << " at y " << y;
        }
        EXPECT_EQ(pixel(screen, 64 * j + 32, 1), T[0]) << "row 30 is drawn";
        EXPECT_EQ(pixel(screen, 64 * j + 32, 66), T[0]) << "row 32 is drawn";
    }
    EXPECT_EQ(tiles[3].getx(), -999);

    // The same in the game's frame, whose ten tile sprites all stand for
    // numbers 0 to 9.
    mapa[310 + 2] = -1;
    mapa[310 + 3] = 10;
    mapa[310 + 4] = 100;
    leveltime = 0;
    fill(screen, MARK);
    DrawScene(screen);
    for (int j = 2; j <= 4; j++) {
        EXPECT_EQ(pixel(screen, 64 * j + 32, 34), MARK) << "column " << j;
    }
    EXPECT_EQ(pixel(screen, 64 * 5 + 32, 34), tilecolour(1, 315 % 6));
}

TEST_F(TileMap, SmallTileLeavesEarlierPixelsInTheRestOfItsCell)
{
    const Rgb SMALL = {90, 30, 150};
    CSprite small;
    givepicture(small, "small", 32, SMALL);
    signed char map[MAP_SIZE] = {0};
    int ind = 300, in = 0;
    fill(screen, MARK);
    scrollmapa(screen, map, &ind, &in, &small, 1);  // cells start at y 2, 66, ...
    for (int j = 0; j < 10; j++) {
        EXPECT_EQ(pixel(screen, 64 * j, 2), SMALL);
        EXPECT_EQ(pixel(screen, 64 * j + 31, 33), SMALL);
        EXPECT_EQ(pixel(screen, 64 * j + 32, 2), MARK);
        EXPECT_EQ(pixel(screen, 64 * j, 34), MARK);
        EXPECT_EQ(pixel(screen, 64 * j + 40, 40), MARK);
    }
    scrollmapa(screen, map, &ind, &in, &small, 1);  // now at y 4, 68, ...
    EXPECT_EQ(pixel(screen, 5, 2), SMALL) << "left from the frame before";
    EXPECT_EQ(pixel(screen, 5, 3), SMALL);
    EXPECT_EQ(pixel(screen, 5, 35), SMALL);
    EXPECT_EQ(pixel(screen, 5, 36), MARK);
    EXPECT_EQ(pixel(screen, 40, 40), MARK);
}

}  // namespace
