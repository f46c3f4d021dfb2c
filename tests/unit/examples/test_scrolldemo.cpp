// scrolldemo frame by frame: the map from "map.map", scrolled from its end.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include "rundir.h"
#include "scrolldemo.h"

namespace {

// Far from both ships: x 600 is column 9.
const int PROBE_X = 600;

// A map whose row 30 is all tile 1 and row 31 all tile 2, the rest tile 0.
std::vector<signed char> rows30and31()
{
    std::vector<signed char> bytes(MAP_BYTES, 0);
    for (int c = 0; c < 10; c++) {
        bytes[300 + c] = 1;
        bytes[310 + c] = 2;
    }
    return bytes;
}

class ScrollDemo : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        // The map as the program starts: all zero, and no "map.map" yet.
        memset(mapa, 0, sizeof mapa);
        remove("map.map");
    }
};

TEST_F(ScrollDemo, StartsAtTheEndOfTheMap)
{
    writemap("map.map", rows30and31());
    InitEstados();
    EXPECT_EQ(jugador.x, 300);
    EXPECT_EQ(jugador.y, 300);
    EXPECT_EQ(enemigo.x, 100);
    EXPECT_EQ(enemigo.y, 100);
    EXPECT_EQ(indice, 300);
    EXPECT_EQ(indice_in, 0);
    EXPECT_EQ(mapa[300], 1);
    EXPECT_EQ(mapa[319], 2);
}

struct ScrollCase {
    int frames;   // passes of DrawScene after the start
    int y;        // probe line in column 9
    Uint32 want;
};

TEST_F(ScrollDemo, TheViewMovesTwoPixelsAFrameFromTheFirstFrameOn)
{
    const ScrollCase cases[] = {
        // Frame 1: row 30 at y -62, so its last 2 lines show; row 31 at y 2.
        {1, 0, TILE[1]}, {1, 1, TILE[1]}, {1, 2, TILE[2]}, {1, 65, TILE[2]}, {1, 66, TILE[0]},
        // Frame 31: row 30 at y -2, row 31 at y 62.
        {31, 61, TILE[1]}, {31, 62, TILE[2]},
        // Frame 32: one map row on: row 30 at y 0, row 31 at y 64.
        {32, 0, TILE[1]}, {32, 63, TILE[1]}, {32, 64, TILE[2]}, {32, 127, TILE[2]}, {32, 128, TILE[0]},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frames << " line " << c.y);
        writemap("map.map", rows30and31());
        InitEstados();
        for (int i = 0; i < c.frames; i++) {
            DrawScene(screen);
        }
        EXPECT_EQ(pixel(screen, PROBE_X, c.y), c.want);
    }
}

TEST_F(ScrollDemo, WithoutAMapFileEveryCellIsTileZero)
{
    InitEstados();
    paint(screen, WHITE);
    DrawScene(screen);
    for (int y = 0; y < 480; y += 8) {
        for (int x = 0; x < 640; x += 8) {
            bool onship = (x >= 300 && x < 300 + PLAYER_W && y >= 300 && y < 300 + PLAYER_H)
                          || (x >= 100 && x < 100 + ENEMY_W && y >= 100 && y < 100 + ENEMY_H);
            if (!onship) {
                ASSERT_EQ(pixel(screen, x, y), TILE[0]) << "at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(pixel(screen, 300, 300), PLAYER);
    EXPECT_EQ(pixel(screen, 100, 100), ENEMY);
}

TEST_F(ScrollDemo, AShortFileFillsOnlyTheBytesItHolds)
{
    std::vector<signed char> bytes(305, 0);
    for (int c = 0; c < 5; c++) {
        bytes[300 + c] = 2;
    }
    writemap("map.map", bytes);
    InitEstados();
    EXPECT_EQ(mapa[304], 2);
    EXPECT_EQ(mapa[305], 0);
    DrawScene(screen);
    EXPECT_EQ(pixel(screen, 64 * 4, 0), TILE[2]);
    EXPECT_EQ(pixel(screen, 64 * 5, 0), TILE[0]);
}

TEST_F(ScrollDemo, AMapByteNamingNoTileLeavesItsCellUndrawn)
{
    std::vector<signed char> bytes = rows30and31();
    bytes[310] = 3;    // row 31, column 0
    bytes[311] = -1;   // a byte of 255
    bytes[312] = 100;
    writemap("map.map", bytes);
    InitEstados();
    paint(screen, WHITE);
    DrawScene(screen);
    // Row 31 lies at y 2 to 65 in the first frame.
    EXPECT_EQ(pixel(screen, 0 + 10, 30), WHITE);
    EXPECT_EQ(pixel(screen, 64 + 10, 30), WHITE);
    EXPECT_EQ(pixel(screen, 128 + 10, 30), WHITE);
    EXPECT_EQ(pixel(screen, 192 + 10, 30), TILE[2]);
    EXPECT_EQ(done, 0);
}

TEST_F(ScrollDemo, TouchingTheEnemyEndsTheProgram)
{
    InitEstados();
    jugador.x = 100;
    jugador.y = 100 + ENEMY_H;
    DrawScene(screen);
    EXPECT_EQ(done, 0) << "a shared edge is no contact";
    jugador.y = 100 + ENEMY_H - 1;
    DrawScene(screen);
    EXPECT_EQ(done, 1);
}

}  // namespace
