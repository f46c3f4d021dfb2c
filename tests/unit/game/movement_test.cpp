// muevenaves: bullets, the diving enemy's turn, shot and retreat, the boss's
// sweep and fire, enemy shots, and the bounds at which things leave.
#include <vector>

#include "gamefixture.h"

namespace {

using Movement = GameTest;

// Hides the fixture's function of the same name, hence the :: in the call below. The parameter
// estado is the enemy's state and likewise hides the game's global.
void enemy(int slot, int tipo, int x, int y, int dx, int dy, int estado = 0)
{
    struct naveenemiga& e = ::enemy(slot, tipo, x, y);
    e.dx = dx;
    e.dy = dy;
    e.estado = estado;
}

int liveshots()
{
    int n = 0;
    // The bound is inclusive because ndispenemigos is the last index. Adding up activo counts the
    // shots since it is 0 or 1.
    for (int s = 0; s <= ndispenemigos; s++) {
        n += disp[s].activo;
    }
    return n;
}

// The limit is tested on the position after the 10 pixel step: 21 becomes 11 and lives, 20 becomes
// 10 and ends. An ended bullet has both coordinates at 0, and x 0 is what marks its slot as free.
TEST_F(Movement, BulletsEndAtYTenOrLess)
{
    struct {
        int y;      // before the move
        bool lives;
    } cases[] = {{100, true}, {21, true}, {20, false}, {15, false}, {11, false}};
    for (auto c : cases) {
        InitEstados();
        mibalax[3] = 200;
        mibalay[3] = c.y;
        muevenaves();
        if (c.lives) {
            EXPECT_EQ(mibalax[3], 200) << "from " << c.y;
            EXPECT_EQ(mibalay[3], c.y - 10) << "from " << c.y;
        } else {
            EXPECT_EQ(mibalax[3], 0) << "from " << c.y;
            EXPECT_EQ(mibalay[3], 0) << "from " << c.y;
        }
    }
}

// From y 385 the nth move leads to 385 - 10n. The 37th gives 15, which is still drawn, and the
// 38th gives 5, which ends the bullet before DrawScene sees it.
TEST_F(Movement, BulletFromTheShipAtY400IsDrawn37Times)
{
    leveltime = 0;
    DrawScene(screen);  // places the ship's sprite at (320, 400)
    creadisparo();
    ASSERT_EQ(mibalax[6], 320);
    ASSERT_EQ(mibalay[6], 385);
    std::vector<int> drawnat;
    // The bound of 40 only stops the loop if the bullet fails to end; the size check afterwards
    // then reports it.
    for (int move = 1; move <= 40; move++) {
        muevenaves();
        if (mibalax[6] == 0) {
            EXPECT_EQ(move, 38) << "ends at its 38th move";
            break;
        }
        DrawScene(screen);
        EXPECT_EQ(pixel(screen, 321, mibalay[6] + 1), BULLET) << "move " << move;
        drawnat.push_back(mibalay[6]);
    }
    ASSERT_EQ(drawnat.size(), 37u);
    EXPECT_EQ(drawnat.front(), 375);
    EXPECT_EQ(drawnat.back(), 15);
}

// The turn needs y above 240 after the move, so 240 itself keeps diving. The shot's direction
// comes from comparing the ship sprite's x with the enemy's, here 200.
TEST_F(Movement, DivingEnemyTurnsOnceBelow240)
{
    struct {
        int y;         // before the move (dy 5)
        int navex;     // where the ship was last drawn
        bool turns;
        int shotx;     // after the shot's first move
    } cases[] = {
        {235, 320, false, 0},  // 240: keeps diving
        {240, 100, true, 227}, // 245: ship left of the enemy, shot goes left
        {240, 200, true, 233}, // a tie goes right
        {240, 320, true, 233},
    };
    for (auto c : cases) {
        InitEstados();
        // Sets the sprite and not jugador.x, because the sprite's position is what aiming uses. It
        // is set in each case since DrawScene places the sprite anew.
        nave.setx(c.navex);
        enemy(4, 0, 200, c.y, 0, 5);
        muevenaves();
        const struct naveenemiga& e = enemigo[4];
        // The turn changes dy only after the dive step has been made, so y still grows by 5 in
        // this call.
        EXPECT_EQ(e.y, c.y + 5);
        EXPECT_EQ(e.estado, c.turns ? 1 : 0) << "from y " << c.y;
        EXPECT_EQ(e.dy, c.turns ? -3 : 5) << "from y " << c.y;
        EXPECT_EQ(e.dx, 0);
        EXPECT_EQ(e.nframe, 0) << "the animation starts in the next frame";
        EXPECT_EQ(liveshots(), c.turns ? 1 : 0) << "from y " << c.y;
        if (c.turns) {
            // Fired from (230, 265), moved once before it is drawn.
            EXPECT_EQ(disp[7].x, c.shotx) << "ship at " << c.navex;
            EXPECT_EQ(disp[7].y, 268);
            EXPECT_EQ(disp[7].dx, c.shotx - 230);
            EXPECT_EQ(disp[7].dy, 3);
            leveltime = 0;
            // All enemy shots share this sprite's frame, which drawing toggles, so it is put back
            // before the colour is compared.
            dispene.selframe(0);
            DrawScene(screen);
            EXPECT_EQ(pixel(screen, c.shotx, 268), SHOT[0]) << "first drawn at its corner";
            EXPECT_EQ(pixel(screen, c.shotx + SHOT_W - 1, 268 + SHOT_H - 1), SHOT[0]);
            // Together with the two opposite corners above, the bare pixels to the left and on top
            // pin the shot's exact position.
            EXPECT_FALSE(pixel(screen, c.shotx - 1, 268) == SHOT[0]);
            EXPECT_FALSE(pixel(screen, c.shotx, 267) == SHOT[0]);
        }
    }
}

// The dive reaches -30 + 5 * 54 = 240 without turning and 245 one move later. Climbing by 3, the
// enemy is at 245 - 3 * 98 = -49 after 98 moves, still live, and at -52 after the 99th, past the
// limit of -50.
TEST_F(Movement, DivingEnemyLifeFromCreationToRetreat)
{
    nave.setx(320);
    enemy(6, 0, 200, -30, 0, 5);
    leveltime = 0;
    // Frames of malo1 shown while it retreats: 1 to 4, then 4.
    std::vector<int> frames;
    int move = 0;
    // The cap of 200 moves keeps the test from hanging if the enemy is never freed.
    while (enemigo[6].activo == 1 && move < 200) {
        move++;
        muevenaves();
        if (move == 54) {
            EXPECT_EQ(enemigo[6].estado, 0) << "y 240 after the 54th move";
            EXPECT_EQ(enemigo[6].y, 240);
        }
        if (move == 55) {
            EXPECT_EQ(enemigo[6].estado, 1) << "turns at its 55th move";
            EXPECT_EQ(enemigo[6].y, 245);
        }
        // These eight moves cover the turn, the four animation steps and three further moves in
        // which the last frame is held.
        if (move >= 55 && move <= 62 && enemigo[6].activo) {
            frames.push_back(enemigo[6].nframe);
            DrawScene(screen);
            EXPECT_EQ(pixel(screen, 201, enemigo[6].y + 1), ENEMY1[enemigo[6].nframe]) << "move " << move;
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 4, 4, 4}));
    EXPECT_EQ(move, 55 + 99) << "freed at its 99th climbing move";
    EXPECT_EQ(enemigo[6].y, -52);
}

// The side limits are tested after the move and only the direction flips; x is not pulled back. So
// 498 goes to 501 and turns, while 500 and 20 are still inside.
TEST_F(Movement, BossTurnsAbove500AndAt19OrLess)
{
    struct {
        int x, dx;  // before the move
        int tox, todx;
    } cases[] = {
        {498, 3, 501, -3},
        {497, 3, 500, 3},
        {503, -3, 500, -3},
        {22, -3, 19, 3},
        {23, -3, 20, -3},
        {17, 3, 20, 3},
        {250, 3, 253, 3},
        {250, -3, 247, -3},
    };
    for (auto c : cases) {
        InitEstados();
        ciclos = 5001;  // not a multiple of 30: no shot
        enemy(1, 3, c.x, 100, c.dx, 0);
        muevenaves();
        EXPECT_EQ(enemigo[1].x, c.tox) << "from " << c.x;
        EXPECT_EQ(enemigo[1].dx, c.todx) << "from " << c.x << " with dx " << c.dx;
        EXPECT_EQ(enemigo[1].y, 100);
        EXPECT_EQ(enemigo[1].activo, 1);
        EXPECT_EQ(liveshots(), 0);
    }
}

// Shots come when ciclos is a multiple of 30. The boss appears at 5000 and the next multiple is
// 5010, which explains the short first wait.
TEST_F(Movement, BossFiresTenFramesAfterItAppearsThenEveryThirty)
{
    ciclos = 4999;
    enemigo[1].x = 200;
    nave.setx(320);
    PlayFrame();  // frame 5000: the boss appears
    ASSERT_EQ(enemigo[1].tipo, 3);
    ASSERT_EQ(conjefe, 1);
    // Fired also while the ship is destroyed.
    jugador.activo = 0;
    // The timer outlasts the 100 frames below, so the ship stays destroyed throughout.
    jugador.time = 500;
    std::vector<int> fired;
    for (int n = 1; n <= 100; n++) {
        PlayFrame();
        for (int s = 0; s <= ndispenemigos; s++) {
            // A boss shot starts at y 120 and is moved once before it is drawn.
            if (disp[s].activo && disp[s].y == 123) {
                fired.push_back(ciclos);
                EXPECT_EQ(disp[s].x, enemigo[1].x + 30 + disp[s].dx) << "frame " << ciclos;
            }
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{5010, 5040, 5070, 5100}));
}

// Both limits are strict and tested after the move: 480 and -50 stay, 481 and -51 are freed. A
// freed enemy keeps its last position, which lets y be checked in each case. The diagonal kind is
// not tested on x, so it lives on far outside either side.
TEST_F(Movement, LeavingTheScreen)
{
    struct {
        const char* what;
        int tipo, x, y, dx, dy, estado;  // before the move
        int activo;
    } cases[] = {
        {"diagonal at 480", 1, 100, 475, 3, 5, 0, 1},
        {"diagonal at 481", 1, 100, 476, 3, 5, 0, 0},
        {"diagonal far off the left side", 1, -200, 200, -3, 5, 0, 1},
        {"diagonal far off the right side", 1, 900, 200, 3, 5, 0, 1},
        {"retreating at -50", 0, 100, -47, 0, -3, 1, 1},
        {"retreating at -51", 0, 100, -48, 0, -3, 1, 0},
    };
    for (auto c : cases) {
        InitEstados();
        enemy(2, c.tipo, c.x, c.y, c.dx, c.dy, c.estado);
        muevenaves();
        EXPECT_EQ(enemigo[2].activo, c.activo) << c.what;
        EXPECT_EQ(enemigo[2].y, c.y + c.dy) << c.what;
    }
}

// With no free slot the shot is dropped, yet the turn goes ahead. Each busy shot having moved by
// just its own speed shows that none was overwritten.
TEST_F(Movement, TurningEnemyWithEveryShotSlotBusyClimbsAwayWithoutFiring)
{
    for (int s = 0; s <= ndispenemigos; s++) {
        disp[s] = {};
        disp[s].activo = 1;
        disp[s].x = 50 * s;
        disp[s].y = 10;
        disp[s].dx = 3;
        disp[s].dy = 3;
    }
    enemy(3, 0, 200, 240, 0, 5);
    muevenaves();
    EXPECT_EQ(enemigo[3].estado, 1);
    EXPECT_EQ(enemigo[3].dy, -3);
    for (int s = 0; s <= ndispenemigos; s++) {
        EXPECT_EQ(disp[s].x, 50 * s + 3) << "shot " << s << " only moved";
        EXPECT_EQ(disp[s].y, 13) << "shot " << s;
    }
    muevenaves();
    // The first call ended at 245 with dy -3, so the second one climbs to 242.
    EXPECT_EQ(enemigo[3].y, 242);
}

// A shot ends once its moved y exceeds 480: 477 becomes 480 and lives, 478 becomes 481 and ends.
// Its coordinates are updated even in the move that ends it.
TEST_F(Movement, EnemyShotsEndPastY480)
{
    struct {
        int x, y, dx;  // before the move (dy 3)
        int activo;
    } cases[] = {
        {100, 477, 3, 1},
        {100, 478, -3, 0},
        {-100, 300, -3, 1},  // x is never tested
        {800, 300, 3, 1},
    };
    for (auto c : cases) {
        InitEstados();
        disp[5] = {};
        disp[5].activo = 1;
        disp[5].x = c.x;
        disp[5].y = c.y;
        disp[5].dx = c.dx;
        disp[5].dy = 3;
        muevenaves();
        EXPECT_EQ(disp[5].activo, c.activo) << "from y " << c.y;
        EXPECT_EQ(disp[5].x, c.x + c.dx);
        EXPECT_EQ(disp[5].y, c.y + 3);
    }
}

// While the ship is destroyed (activo 0) or blinking (2), time drops by one per call. Reaching 0
// turns blinking into play (1), and turns destroyed into blinking for 50 frames at the start
// position. In play the timer is left alone, as the 7 shows. With no lives left the ship is still
// put back, but estado becomes 0.
TEST_F(Movement, RespawnAndBlinkTimers)
{
    struct {
        int activo, time, vidas;  // before
        int toactivo, totime, toestado;
    } cases[] = {
        {2, 5, 3, 2, 4, 1},
        {2, 1, 3, 1, 0, 1},
        {0, 2, 3, 0, 1, 1},
        {0, 1, 3, 2, 50, 1},
        {0, 1, 0, 2, 50, 0},  // the last life: the game is over
        {1, 7, 3, 1, 7, 1},
    };
    for (auto c : cases) {
        InitEstados();
        // The game-over case clears this global, so each case sets it again.
        estado = 1;
        jugador.activo = c.activo;
        jugador.time = c.time;
        jugador.vidas = c.vidas;
        jugador.x = 100;
        jugador.y = 100;
        muevenaves();
        EXPECT_EQ(jugador.activo, c.toactivo) << c.activo << "/" << c.time;
        EXPECT_EQ(jugador.time, c.totime) << c.activo << "/" << c.time;
        EXPECT_EQ(estado, c.toestado) << c.activo << "/" << c.time;
        // Only the change from destroyed to blinking moves the ship; in the other cases it must
        // stay at (100, 100).
        bool respawned = c.activo == 0 && c.toactivo == 2;
        EXPECT_EQ(jugador.x, respawned ? 320 : 100);
        EXPECT_EQ(jugador.y, respawned ? 400 : 100);
    }
    estado = 1;
}

}  // namespace
