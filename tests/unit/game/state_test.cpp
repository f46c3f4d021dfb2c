// The play state: the slot rule of every creator, creadisparo, creaenemigo's
// use of rand(), creajefe, creaexplosion, creadispenemigo and InitEstados.
#include <stdlib.h>

#include <deque>
#include <vector>

#include "gamefixture.h"

// rand() for the whole test binary: the game's code is linked statically
// into it, so this definition takes the place of the C library's. Values
// queued by a test come first; otherwise a fixed sequence.
static std::deque<int> queuedrand;
// State of the fallback sequence. No test rewinds it, so what a draw returns depends on how many
// came before it in the process; a test that needs a known number queues it instead.
static unsigned int nextrand = 12345;

// The C linkage and noexcept match the C library's declaration, so calls from the game's code bind
// to this symbol.
extern "C" int rand(void) noexcept
{
    if (!queuedrand.empty()) {
        int r = queuedrand.front();
        queuedrand.pop_front();
        return r;
    }
    // Unsigned arithmetic wraps, so overflow here is well defined. The mask then clears the top
    // bit, keeping the result from 0 to 2147483647 as a non-negative int; the first draw from
    // 12345 gives 1406932606.
    nextrand = nextrand * 1103515245u + 12345u;
    return (int)(nextrand & 0x7fffffffu);
}

namespace {

using State = GameTest;

// Must stay the first test of this file: only then has nothing of this
// process used enemy slot 1, as at program start.
TEST_F(State, BossInSlotOneUnusedSinceStartStandsAtXZero)
{
    // An ASSERT, because with another x left in the slot the checks below would mean nothing.
    ASSERT_EQ(enemigo[1].x, 0) << "slot 1 was used earlier in this process";
    nave.setx(320);
    creajefe();
    EXPECT_EQ(enemigo[1].activo, 1);
    EXPECT_EQ(enemigo[1].tipo, 3);
    // creajefe leaves x as it finds it, and a global starts at zero. The direction is taken from
    // that x: 0 is left of the ship at 320, hence dx 3.
    EXPECT_EQ(enemigo[1].x, 0);
    EXPECT_EQ(enemigo[1].y, 100);
    EXPECT_EQ(enemigo[1].dx, 3);
    EXPECT_EQ(enemigo[1].dy, 0);
    EXPECT_EQ(enemigo[1].estado, 0);
    EXPECT_EQ(enemigo[1].impactos, 0);
}

TEST_F(State, BossOverwritesAnEnemyInSlotOne)
{
    struct {
        // The ship stands left of, level with and right of the boss; level counts as right.
        int x, navex, dx;
    } cases[] = {{212, 100, -3}, {212, 212, 3}, {212, 320, 3}};
    for (auto c : cases) {
        InitEstados();
        enemy(1, 0, c.x, 150);
        // Values creajefe must replace are set to something other than its own, so a missing write
        // shows.
        enemigo[1].dy = 5;
        enemigo[1].estado = 1;
        enemigo[1].impactos = 42;
        enemigo[1].nframe = 3;
        nave.setx(c.navex);
        creajefe();
        EXPECT_EQ(enemigo[1].activo, 1);
        EXPECT_EQ(enemigo[1].tipo, 3) << "the diving enemy is gone";
        EXPECT_EQ(enemigo[1].x, 212);
        EXPECT_EQ(enemigo[1].y, 100);
        EXPECT_EQ(enemigo[1].dx, c.dx) << "ship at " << c.navex;
        EXPECT_EQ(enemigo[1].dy, 0);
        EXPECT_EQ(enemigo[1].estado, 0);
        EXPECT_EQ(enemigo[1].impactos, 0);
        EXPECT_EQ(enemigo[1].nframe, 3) << "not written";
    }
}

// Whether slot i of each table is taken.
bool bulletslot(int i)
{
    // Bullets have no activo field: a nonzero x is what marks a slot as taken.
    return mibalax[i] != 0;
}
bool enemyslot(int i)
{
    return enemigo[i].activo != 0;
}
bool explosionslot(int i)
{
    return exp[i].activo != 0;
}
bool shotslot(int i)
{
    return disp[i].activo != 0;
}

// Runs each creator against every layout of busy slots and compares the whole table before and
// after, so a write to a wrong slot fails as well as a missing one.
TEST_F(State, NewEntitiesTakeTheHighestFreeSlot)
{
    struct {
        const char* what;
        int last;  // the table's last index
        void (*take)(int);
        void (*create)();
        bool (*taken)(int);
    } tables[] = {
        {"bullet", nbalas, [](int i) { mibalax[i] = 50; mibalay[i] = 50; }, [] { creadisparo(); }, bulletslot},
        {"enemy", nmalos, [](int i) { enemy(i, 1, 50, 50); }, [] { creaenemigo(); }, enemyslot},
        {"explosion", nexplosiones, [](int i) { exp[i].activo = 1; }, [] { creaexplosion(255); }, explosionslot},
        {"enemy shot", ndispenemigos, [](int i) { disp[i].activo = 1; }, [] { creadispenemigo(0); }, shotslot},
    };
    struct {
        std::vector<int> busy;  // slots beyond a table's last index are ignored
        // With only slot 6 busy, a 7-entry table falls back to 5 while an 8-entry one still has 7
        // free.
        int want7, want8;       // slot taken in a 7- and an 8-entry table, -1 none
    } layouts[] = {
        {{}, 6, 7},
        {{7}, 6, 6},
        {{6}, 5, 7},
        {{6, 7}, 5, 5},
        {{0, 1, 3, 5, 6, 7}, 4, 4},
        {{1, 2, 3, 4, 5, 6, 7}, 0, 0},
        {{0, 1, 2, 3, 4, 5, 6, 7}, -1, -1},
    };
    // The x must not be 0, or a new bullet's slot would still read as free.
    nave.setx(200);
    nave.sety(300);
    for (auto& t : tables) {
        for (auto& l : layouts) {
            InitEstados();
            enemigo[0].x = 100;  // where creadispenemigo(0) fires from
            enemigo[0].y = 100;
            for (int i : l.busy) {
                if (i <= t.last) {
                    t.take(i);
                }
            }
            // A last index of 6 means seven entries.
            int want = t.last == 6 ? l.want7 : l.want8;
            // Sized for the longest table, whose last index is 7; a longer one needs more room
            // here.
            bool before[8];
            for (int i = 0; i <= t.last; i++) {
                before[i] = t.taken(i);
            }
            t.create();
            for (int i = 0; i <= t.last; i++) {
                // A want of -1 matches no index, so for a full table every slot has to stay
                // unchanged.
                if (i == want) {
                    EXPECT_TRUE(t.taken(i) && !before[i]) << t.what << ": slot " << i << " taken";
                } else {
                    EXPECT_EQ(t.taken(i), before[i]) << t.what << ": slot " << i << " unchanged";
                }
            }
        }
    }
}

TEST_F(State, FirstOnesAndTheNextOneDown)
{
    nave.setx(200);
    nave.sety(300);
    creadisparo();
    creadisparo();
    EXPECT_EQ(mibalax[6], 200);
    // A bullet starts 15 above the ship's sprite: 300 - 15 = 285.
    EXPECT_EQ(mibalay[6], 285);
    EXPECT_EQ(mibalax[5], 200);
    creaenemigo();
    creaenemigo();
    EXPECT_EQ(enemigo[6].activo, 1);
    EXPECT_EQ(enemigo[5].activo, 1);
    // 255 stands for the ship; other arguments used in these tests are enemy slots.
    creaexplosion(255);
    creaexplosion(255);
    EXPECT_EQ(exp[7].activo, 1);
    EXPECT_EQ(exp[6].activo, 1);
    creadispenemigo(6);
    creadispenemigo(6);
    EXPECT_EQ(disp[7].activo, 1);
    EXPECT_EQ(disp[6].activo, 1);
    // Stops below 5 because bullets and enemies, with seven entries, have taken 6 and 5.
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(mibalax[i], 0);
        EXPECT_EQ(enemigo[i].activo, 0);
        EXPECT_EQ(exp[i].activo, 0);
        EXPECT_EQ(disp[i].activo, 0);
    }
}

TEST_F(State, FiringWithEveryBulletInFlightCreatesNothing)
{
    for (int i = 0; i <= nbalas; i++) {
        // Each slot gets its own nonzero position, so it counts as taken and any overwrite can be
        // traced to it.
        mibalax[i] = 10 + i;
        mibalay[i] = 100 + i;
    }
    nave.setx(200);
    nave.sety(300);
    creadisparo();
    for (int i = 0; i <= nbalas; i++) {
        EXPECT_EQ(mibalax[i], 10 + i);
        EXPECT_EQ(mibalay[i], 100 + i);
    }
}

TEST_F(State, FiringFromAShipDrawnAtXZeroLeavesTheSlotFree)
{
    // The bullet copies this x, and 0 is also the mark of a free slot.
    nave.setx(0);
    nave.sety(300);
    creadisparo();
    for (int i = 0; i <= nbalas; i++) {
        EXPECT_EQ(mibalax[i], 0) << i;
    }
    // The slot stays free: the next shot from elsewhere takes it.
    nave.setx(40);
    creadisparo();
    EXPECT_EQ(mibalax[6], 40);
}

TEST_F(State, FiringAimsFromWhereTheShipWasLastDrawn)
{
    // jugador is placed away from the sprite to tell which of the two is read: the shot comes from
    // nave, at 350 - 15 = 335.
    jugador.x = 100;
    jugador.y = 100;
    nave.setx(250);
    nave.sety(350);
    creadisparo();
    EXPECT_EQ(mibalax[6], 250);
    EXPECT_EQ(mibalay[6], 335);
}

TEST_F(State, EnemyPlaceAndKindFromRand)
{
    // A first draw up to 640 is used as it is, a larger one modulo 640: 640 stays 640, 641 becomes
    // 1 and 1280 becomes 0. The second draw gives the kind by its parity, so 7 gives 1.
    struct {
        int rx, rt;  // the two numbers drawn
        int x, tipo;
    } cases[] = {
        {640, 0, 640, 0},
        {641, 1, 1, 1},
        {1280, 2, 0, 0},
        {639, 7, 639, 1},
        {0, 1000001, 0, 1},
        {2147483647, 2147483646, 2147483647 % 640, 0},
    };
    nave.setx(320);
    for (auto c : cases) {
        InitEstados();
        queuedrand = {c.rx, c.rt};
        creaenemigo();
        EXPECT_TRUE(queuedrand.empty()) << "two numbers drawn";
        const struct naveenemiga& e = enemigo[6];
        EXPECT_EQ(e.activo, 1);
        EXPECT_EQ(e.x, c.x) << "r = " << c.rx;
        EXPECT_EQ(e.tipo, c.tipo) << "r = " << c.rt;
        EXPECT_EQ(e.y, -30);
        EXPECT_EQ(e.dy, 5);
        EXPECT_EQ(e.estado, 0);
        EXPECT_EQ(e.nframe, 0);
        // Kind 0 falls straight down. The dx of kind 1 depends on the ship and has its own test.
        if (c.tipo == 0) {
            EXPECT_EQ(e.dx, 0);
        }
    }
    // The queue outlives the test, so leftovers would feed later ones.
    queuedrand.clear();
}

TEST_F(State, DiagonalEnemyHeadsTowardsTheShipTieGoesRight)
{
    struct {
        int x, navex, dx;
    } cases[] = {{100, 100, 3}, {101, 100, -3}, {99, 100, 3}, {640, 0, -3}, {0, 0, 3}};
    for (auto c : cases) {
        InitEstados();
        nave.setx(c.navex);
        // The position is drawn first, then the kind; 1 selects the diagonal enemy.
        queuedrand = {c.x, 1};
        creaenemigo();
        EXPECT_EQ(enemigo[6].tipo, 1);
        EXPECT_EQ(enemigo[6].x, c.x);
        EXPECT_EQ(enemigo[6].dx, c.dx) << "enemy at " << c.x << ", ship at " << c.navex;
    }
    queuedrand.clear();
}

TEST_F(State, FullEnemyTableDrawsNoNumber)
{
    for (int i = 0; i <= nmalos; i++) {
        enemy(i, 1, 10 * i, 10);
    }
    queuedrand = {5, 1};
    creaenemigo();
    // Both queued numbers are still there, so the search for a slot comes before any draw.
    EXPECT_EQ(queuedrand.size(), 2u);
    for (int i = 0; i <= nmalos; i++) {
        EXPECT_EQ(enemigo[i].x, 10 * i);
    }
    queuedrand.clear();
}

TEST_F(State, EnemyShotStartsBelowAndRightOfItsEnemy)
{
    struct {
        // The shot's direction compares the ship with the enemy's x of 100, not with the shot's
        // own 130: a ship at 101 is left of the shot, yet dx is 3.
        int navex, dx;
    } cases[] = {{99, -3}, {100, 3}, {101, 3}};
    for (auto c : cases) {
        InitEstados();
        enemy(2, 0, 100, 200);
        nave.setx(c.navex);
        // Stale values in the slot the shot will take show that estado and time are cleared on
        // creation.
        disp[7] = {};
        disp[7].estado = 1;
        disp[7].time = 4;
        creadispenemigo(2);
        EXPECT_EQ(disp[7].activo, 1);
        // The offset from the enemy is 30 across and 20 down: 100 + 30 and 200 + 20.
        EXPECT_EQ(disp[7].x, 130);
        EXPECT_EQ(disp[7].y, 220);
        EXPECT_EQ(disp[7].dx, c.dx) << "ship at " << c.navex;
        EXPECT_EQ(disp[7].dy, 3);
        EXPECT_EQ(disp[7].estado, 0);
        EXPECT_EQ(disp[7].time, 0);
    }
}

TEST_F(State, ExplosionPlaces)
{
    jugador.x = 100;
    jugador.y = 110;
    nave.setx(300);  // the ship's explosion starts at jugador, not at the sprite
    nave.sety(310);
    enemy(3, 1, 200, 210);
    // The order decides the slots: the ship's explosion takes 7, the enemy's then takes 6.
    creaexplosion(255);
    creaexplosion(3);
    EXPECT_EQ(exp[7].x, 100);
    EXPECT_EQ(exp[7].y, 110);
    EXPECT_EQ(exp[7].nframe, 1);
    EXPECT_EQ(exp[6].x, 200);
    EXPECT_EQ(exp[6].y, 210);
    EXPECT_EQ(exp[6].nframe, 1);
}

TEST_F(State, InitEstadosResetsThePlayButNotTheGame)
{
    score = 1230;
    level = 2;
    leveltime = 37;
    estado = 1;
    jugador = {0, 5, 6, 0, 17};
    for (int i = 0; i <= nbalas; i++) {
        mibalax[i] = 50;
        mibalay[i] = 60;
    }
    for (int i = 0; i <= nmalos; i++) {
        // A different x per slot lets the check below tell that each slot kept its own.
        enemy(i, 1, 400 + i, 50);
    }
    for (int i = 0; i <= nexplosiones; i++) {
        exp[i].activo = 1;
    }
    for (int i = 0; i <= ndispenemigos; i++) {
        disp[i].activo = 1;
    }
    // These are moved off their starting values so that the reset can be seen.
    ciclos = 999;
    conjefe = 2;
    indice = 120;
    indice_in = 40;
    fgcolor = {1, 2, 3, 9};
    bgcolor = {4, 5, 6, 9};
    InitEstados();
    EXPECT_EQ(score, 1230);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(leveltime, 37);
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(jugador.activo, 1);
    EXPECT_EQ(jugador.vidas, 3);
    EXPECT_EQ(jugador.x, 320);
    EXPECT_EQ(jugador.y, 400);
    EXPECT_EQ(jugador.time, 17) << "not written";
    for (int i = 0; i <= nbalas; i++) {
        EXPECT_EQ(mibalax[i], 0);
        EXPECT_EQ(mibalay[i], 0);
    }
    for (int i = 0; i <= nmalos; i++) {
        EXPECT_EQ(enemigo[i].activo, 0);
        // This matters for creajefe, which does not write x: a boss created right after this reset
        // would stand at 401.
        EXPECT_EQ(enemigo[i].x, 400 + i) << "a freed slot keeps its x";
        EXPECT_EQ(enemigo[i].tipo, 1);
    }
    for (int i = 0; i <= nexplosiones; i++) {
        EXPECT_EQ(exp[i].activo, 0);
    }
    for (int i = 0; i <= ndispenemigos; i++) {
        EXPECT_EQ(disp[i].activo, 0);
    }
    EXPECT_EQ(ciclos, 0);
    EXPECT_EQ(conjefe, 0);
    // indice counts map cells, ten to a row, so the view starts again at row 30.
    EXPECT_EQ(indice, 300);
    EXPECT_EQ(indice_in, 0);
    EXPECT_EQ(fgcolor.r, 200);
    EXPECT_EQ(fgcolor.g, 200);
    EXPECT_EQ(fgcolor.b, 10);
    EXPECT_EQ(bgcolor.r, 255);
    EXPECT_EQ(bgcolor.g, 0);
    EXPECT_EQ(bgcolor.b, 0);
    EXPECT_EQ(fgcolor.unused, 9) << "the fourth byte is not written";
    EXPECT_EQ(bgcolor.unused, 9);
}

}  // namespace
