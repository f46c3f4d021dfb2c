// spritedemo frame by frame: the black rectangle, no trail, the contact test.
#include <gtest/gtest.h>

#include "rundir.h"
#include "spritedemo.h"

namespace {

class SpriteDemo : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        InitEstados();
        // Where a new sprite stands before the first frame.
        nave.setx(0);
        nave.sety(0);
        // White shows what the frame paints black.
        paint(screen, WHITE);
    }
};

TEST_F(SpriteDemo, StartsWithTheShipsAtTheirPlaces)
{
    EXPECT_EQ(jugador.x, 300);
    EXPECT_EQ(jugador.y, 300);
    EXPECT_EQ(enemigo.x, 100);
    EXPECT_EQ(enemigo.y, 100);
}

TEST_F(SpriteDemo, FirstFramePaintsThePictureSizeBlackAtTheOrigin)
{
    DrawScene(screen);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.w, PLAYER_W);
    EXPECT_EQ(rect.h, PLAYER_H);
    EXPECT_EQ(pixel(screen, 0, 0), BLACK);
    EXPECT_EQ(pixel(screen, PLAYER_W - 1, PLAYER_H - 1), BLACK);
    EXPECT_EQ(pixel(screen, PLAYER_W, 0), WHITE);
    EXPECT_EQ(pixel(screen, 0, PLAYER_H), WHITE);

    EXPECT_EQ(pixel(screen, 300, 300), PLAYER);
    EXPECT_EQ(pixel(screen, 300 + PLAYER_W - 1, 300 + PLAYER_H - 1), PLAYER);
    EXPECT_EQ(pixel(screen, 300 + PLAYER_W, 300), WHITE);
    EXPECT_EQ(pixel(screen, 100, 100), ENEMY);
    EXPECT_EQ(pixel(screen, 100 + ENEMY_W - 1, 100 + ENEMY_H - 1), ENEMY);
    EXPECT_EQ(pixel(screen, 100 + ENEMY_W, 100), WHITE);
    EXPECT_EQ(done, 0);
}

TEST_F(SpriteDemo, AMovingShipLeavesNoTrail)
{
    holdkeys({SDLK_DOWN, SDLK_RIGHT});
    for (int i = 0; i < 12; i++) {
        RunFrame();
    }
    holdkeys({SDLK_LEFT});
    for (int i = 0; i < 7; i++) {
        RunFrame();
    }
    // The last frame drew the ship where it stood before the last move.
    int x = nave.getx();
    int y = nave.gety();
    EXPECT_EQ(x, 300 + 60 - 30);
    EXPECT_EQ(y, 300 + 60);
    for (int py = 0; py < 480; py++) {
        for (int px = 0; px < 640; px++) {
            bool inship = px >= x && px < x + PLAYER_W && py >= y && py < y + PLAYER_H;
            if (!inship) {
                ASSERT_NE(pixel(screen, px, py), PLAYER) << "trail at " << px << "," << py;
            }
        }
    }
    // The ship's last place, left of the new one, is black, not white.
    EXPECT_EQ(pixel(screen, x + PLAYER_W + 2, y + 5), BLACK);
    EXPECT_EQ(pixel(screen, x, y), PLAYER);
    EXPECT_EQ(pixel(screen, 100, 100), ENEMY);
}

struct ContactCase {
    int x, y;  // the player's ship, against the enemy's 30x20 at (100, 100)
    int wantdone;
};

TEST_F(SpriteDemo, ContactIsAStrictOverlapOfTheTwoBoxes)
{
    const ContactCase cases[] = {
        {100 + ENEMY_W, 100, 0},      // shares the enemy's right edge
        {100 + ENEMY_W - 1, 100, 1},
        {100, 100 + ENEMY_H, 0},      // shares its bottom edge
        {100, 100 + ENEMY_H - 1, 1},
        {100 - PLAYER_W, 100, 0},     // shares its left edge
        {100 - PLAYER_W + 1, 100, 1},
        {80, 80, 0},                  // shares a corner
        {81, 81, 1},
        {105, 105, 1},                // inside
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship at " << c.x << "," << c.y);
        done = 0;
        jugador.x = c.x;
        jugador.y = c.y;
        DrawScene(screen);
        EXPECT_EQ(done, c.wantdone);
    }
}

}  // namespace
