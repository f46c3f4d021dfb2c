// tiledemo frame by frame: the fixed map shows rows 1 to 8 at their places.
#include <gtest/gtest.h>

#include <string.h>

#include "rundir.h"
#include "tiledemo.h"

namespace {

class TileDemo : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        InitEstados();
    }
};

struct PixelCase {
    const char* name;
    int x, y;
    Uint32 want;
};

TEST_F(TileDemo, DrawsTheMapRowsFromOneRowAboveTheScreen)
{
    DrawScene(screen);
    const PixelCase cases[] = {
        {"row 1 col 5, tile 2, top-left at (320, 0)", 320, 0, TILE[2]},
        {"... its bottom-right corner", 383, 63, TILE[2]},
        {"... left of it, tile 0", 319, 0, TILE[0]},
        {"... right of it, tile 0", 384, 0, TILE[0]},
        {"... below it, row 2 col 5, tile 0", 320, 64, TILE[0]},
        {"row 8 col 2, tile 1, at (128, 448)", 128, 448, TILE[1]},
        {"... cut at the bottom line", 191, 479, TILE[1]},
        {"... left of it, tile 0", 127, 448, TILE[0]},
        {"... above it, row 7 col 2, tile 0", 128, 447, TILE[0]},
        {"row 3 col 0, tile 2, at (0, 128)", 0, 128, TILE[2]},
        {"... its bottom-right corner", 63, 191, TILE[2]},
        {"... above it, row 2 col 0, tile 0", 0, 127, TILE[0]},
        {"the player's ship over the tiles", 300, 300, PLAYER},
        {"the enemy's ship over the tiles", 100, 100, ENEMY},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pixel(screen, c.x, c.y), c.want);
    }
    // Every visible cell, sampled off the ships.
    for (int r = 1; r <= 8; r++) {
        for (int c = 0; c < 10; c++) {
            SCOPED_TRACE(testing::Message() << "row " << r << " col " << c);
            // The offset of 2 keeps the samples off both ships: x 130 is the first column right of
            // the enemy, which ends at 129.
            EXPECT_EQ(pixel(screen, 64 * c + 2, 64 * (r - 1) + 2), TILE[mapa[10 * r + c]]);
        }
    }
    EXPECT_EQ(done, 0);
}

TEST_F(TileDemo, RowsZeroAndNineAreNeverSeen)
{
    DrawScene(screen);
    // The explicit length matters: pixel data holds zero bytes, which would end a plain C string
    // early.
    std::string before((const char*)screen->pixels, screen->pitch * screen->h);

    int saved[100];
    memcpy(saved, mapa, sizeof saved);
    // Row 0 would lie at y -64 to -1 and row 9 from y 512 on, both outside the 480 lines.
    for (int c = 0; c < 10; c++) {
        mapa[c] = 1;
        mapa[90 + c] = 2;
    }
    DrawScene(screen);
    std::string after((const char*)screen->pixels, screen->pitch * screen->h);
    memcpy(mapa, saved, sizeof saved);

    EXPECT_TRUE(before == after);
}

TEST_F(TileDemo, AMovingShipLeavesNoTrail)
{
    holdkeys({SDLK_UP, SDLK_LEFT});
    for (int i = 0; i < 10; i++) {
        RunFrame();
    }
    int x = nave.getx();
    int y = nave.gety();
    // Ten passes but nine moves of 5: each pass draws before it moves, so the tenth move is not in
    // the picture yet.
    EXPECT_EQ(x, 300 - 45);
    EXPECT_EQ(y, 300 - 45);
    for (int py = 0; py < 480; py++) {
        for (int px = 0; px < 640; px++) {
            bool inship = px >= x && px < x + PLAYER_W && py >= y && py < y + PLAYER_H;
            if (!inship) {
                ASSERT_NE(pixel(screen, px, py), PLAYER) << "trail at " << px << "," << py;
            }
        }
    }
}

TEST_F(TileDemo, TouchingTheEnemyEndsTheProgram)
{
    jugador.x = 100 + ENEMY_W;
    jugador.y = 100;
    DrawScene(screen);
    EXPECT_EQ(done, 0) << "a shared edge is no contact";
    jugador.x = 100 + ENEMY_W - 1;
    DrawScene(screen);
    EXPECT_EQ(done, 1);
}

}  // namespace
