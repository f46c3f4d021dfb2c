// shooterdemo frame by frame: the patrol, the bullet slots, the hit rule,
// the explosion and the two ways a frame ends the program.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include "rundir.h"
#include "shooterdemo.h"

namespace {

class ShooterDemo : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        // No "map.map": the background is all tile 0.
        memset(mapa, 0, sizeof mapa);
        remove("map.map");
        InitEstados();
        // Where the sprites stand before the first frame.
        nave.setx(0);
        nave.sety(0);
        malo.setx(0);
        malo.sety(0);
        mibala.setx(0);
        mibala.sety(0);
    }

    int livebullets()
    {
        int n = 0;
        for (int i = 0; i < NBALAS; i++) {
            n += balas[i].x != 0;
        }
        return n;
    }

    // A frame with the enemy at its start place hit by a bullet in slot 8.
    void hitenemy()
    {
        balas[8].x = 110;
        balas[8].y = 105;
        DrawScene(screen);
        ASSERT_EQ(enemigo.estado, 0);
    }
};

TEST_F(ShooterDemo, StartState)
{
    EXPECT_EQ(jugador.x, 300);
    EXPECT_EQ(jugador.y, 300);
    EXPECT_EQ(enemigo.x, 100);
    EXPECT_EQ(enemigo.y, 100);
    EXPECT_EQ(enemigo.estado, 1);
    EXPECT_EQ(indice, 300);
    EXPECT_EQ(indice_in, 0);
    EXPECT_EQ(livebullets(), 0);
}

TEST_F(ShooterDemo, TheEnemyPatrolsBetween38And600)
{
    std::vector<int> want;
    for (int x = 102; x <= 600; x += 2) {
        want.push_back(x);
    }
    for (int x = 600; x >= 38; x -= 2) {
        want.push_back(x);
    }
    want.push_back(40);
    want.push_back(42);

    std::vector<int> drawn;
    for (size_t i = 0; i < want.size(); i++) {
        RunFrame();
        drawn.push_back(enemigo.x);
        ASSERT_EQ(enemigo.y, 100);
        // Moved before the frame is drawn: the picture stands at the new x.
        ASSERT_EQ(pixel(screen, enemigo.x, 100), ENEMY) << "frame " << i + 1;
        ASSERT_NE(pixel(screen, enemigo.x - 1, 100), ENEMY) << "frame " << i + 1;
    }
    EXPECT_EQ(drawn, want);
    EXPECT_EQ(done, 0);
}

TEST_F(ShooterDemo, HeldShiftFillsTheSlotsFromEightDownToZero)
{
    holdkeys({SDLK_LSHIFT});
    for (int pass = 1; pass <= 9; pass++) {
        RunFrame();
        int slot = 9 - pass;
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        EXPECT_EQ(balas[slot].x, 300);
        EXPECT_EQ(balas[slot].y, 285);
        EXPECT_EQ(livebullets(), pass);
        if (pass == 2) {
            // The first bullet, fired in pass 1, is first drawn here.
            EXPECT_EQ(pixel(screen, 300, 280), BULLET);
            EXPECT_EQ(pixel(screen, 300 + BULLET_W - 1, 280 + BULLET_H - 1), BULLET);
            EXPECT_NE(pixel(screen, 300, 279), BULLET);
            EXPECT_NE(pixel(screen, 300, 288), BULLET);
            EXPECT_NE(pixel(screen, 300 + BULLET_W, 280), BULLET);
        }
    }
    // All nine live: firing stops until a move frees a slot.
    for (int pass = 10; pass <= 58; pass++) {
        RunFrame();
    }
    EXPECT_EQ(livebullets(), 9);
    EXPECT_EQ(balas[8].y, 0) << "a bullet at y 0 is still live";
    EXPECT_EQ(balas[0].y, 285 - 5 * 49);
    RunFrame();  // frees slot 8, which the same pass's shot takes again
    EXPECT_EQ(balas[8].x, 300);
    EXPECT_EQ(balas[8].y, 285);
    EXPECT_EQ(livebullets(), 9);
    EXPECT_EQ(done, 0);
}

TEST_F(ShooterDemo, AShotStartsWhereTheShipWasDrawn)
{
    // The shot comes after the move, from the sprite's place, not jugador's.
    holdkeys({SDLK_LSHIFT, SDLK_RIGHT, SDLK_UP});
    RunFrame();
    EXPECT_EQ(jugador.x, 305);
    EXPECT_EQ(jugador.y, 295);
    EXPECT_EQ(balas[8].x, 300);
    EXPECT_EQ(balas[8].y, 285);
    EXPECT_EQ(livebullets(), 1);
}

TEST_F(ShooterDemo, AShipDrawnAtXZeroFiresNothing)
{
    jugador.x = 0;
    holdkeys({SDLK_LSHIFT});
    RunFrame();
    EXPECT_EQ(livebullets(), 0);
}

struct HitCase {
    const char* name;
    int lowslot, lowx, lowy;    // lowx 0: the slot is free
    int highslot, highx, highy;
    int wantestado;
};

TEST_F(ShooterDemo, OnlyTheHighestLiveBulletCanHit)
{
    // The enemy stands at (100, 100); (500, 400) is far from it.
    const HitCase cases[] = {
        {"lower slot over the enemy, higher elsewhere", 2, 110, 105, 5, 500, 400, 1},
        {"higher slot over the enemy, lower elsewhere", 2, 500, 400, 5, 110, 105, 0},
        {"lower slot over the enemy alone", 2, 110, 105, 5, 0, 0, 0},
        {"bullet box touching the enemy's edge only", 2, 0, 0, 5, 130, 105, 1},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        InitEstados();
        done = 0;
        balas[c.lowslot].x = c.lowx;
        balas[c.lowslot].y = c.lowy;
        balas[c.highslot].x = c.highx;
        balas[c.highslot].y = c.highy;
        DrawScene(screen);
        EXPECT_EQ(enemigo.estado, c.wantestado);
        EXPECT_EQ(done, 0);
    }
}

struct ExplosionCase {
    const char* name;
    int framesover;  // frames the bullet stays over the wreck after the hit
};

TEST_F(ShooterDemo, TheExplosionShowsSixFramesThenEndsTheProgram)
{
    const ExplosionCase cases[] = {
        {"bullet gone after the hit", 0},
        {"bullet stays over the wreck for three frames", 3},
    };
    for (const ExplosionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        hitenemy();
        // The frame of the hit still shows the enemy and no explosion.
        EXPECT_EQ(pixel(screen, 100, 100), ENEMY);
        EXPECT_EQ(done, 0);

        // Over the wreck, each frame sets the explosion back to its first
        // picture, "explode2.bmp".
        for (int i = 0; i < c.framesover; i++) {
            DrawScene(screen);
            EXPECT_EQ(pixel(screen, 100, 100), explodecolour(2));
            EXPECT_EQ(done, 0);
        }

        balas[8].x = 500;
        balas[8].y = 400;
        for (int n = 1; n <= 6; n++) {
            SCOPED_TRACE(testing::Message() << "explosion frame " << n);
            DrawScene(screen);
            EXPECT_EQ(pixel(screen, 100, 100), explodecolour(n + 1));
            EXPECT_EQ(pixel(screen, 100 + EXPLODE_W - 1, 100 + EXPLODE_H - 1), explodecolour(n + 1));
            // The destroyed enemy is not drawn.
            EXPECT_EQ(pixel(screen, 100 + EXPLODE_W, 100), TILE[0]);
            EXPECT_EQ(done, n == 6 ? 1 : 0);
        }
        DrawScene(screen);
        EXPECT_EQ(pixel(screen, 100, 100), TILE[0]) << "the explosion is over";
    }
}

TEST_F(ShooterDemo, TheShipMeetingTheWreckEndsTheProgram)
{
    hitenemy();
    balas[8].x = 500;
    balas[8].y = 400;
    DrawScene(screen);
    EXPECT_EQ(done, 0) << "the ship is elsewhere";
    EXPECT_NE(pixel(screen, 100 + EXPLODE_W, 100), ENEMY);

    jugador.x = 100 + ENEMY_W - 1;
    jugador.y = 100 + ENEMY_H - 1;
    DrawScene(screen);
    EXPECT_EQ(done, 1);
}

TEST_F(ShooterDemo, TheShipMeetingThePatrollingEnemyEndsTheProgram)
{
    // Frame 1 draws the enemy at x 102; a ship right of it shares its edge.
    jugador.x = 102 + ENEMY_W;
    jugador.y = 100;
    RunFrame();
    EXPECT_EQ(done, 0);
    // Frame 2 draws it at 104, overlapping the ship by 2 pixels.
    RunFrame();
    EXPECT_EQ(done, 1);
    EXPECT_NE(enemigo.estado, 0) << "no explosion for a contact";
}

}  // namespace
