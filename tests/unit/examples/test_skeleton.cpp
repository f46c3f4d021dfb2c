// The skeleton's pass (moves, events, the end of a pass), run on spritedemo.
#include <gtest/gtest.h>

#include "rundir.h"
#include "spritedemo.h"

namespace {

// Plays whole passes of RunFrame from the start state and checks what a pass does with held keys,
// queued events and a contact. SetUp calls InitEstados before each test; after that the tests
// write the globals jugador and done directly, so tables that run several cases in one test set
// them again before each pass. Keys given to holdkeys drive the moves, while events in SDL's queue
// can end the program by setting done. The last test fixes the order inside a pass: drawing and
// contact first, the move afterwards.
class Skeleton : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        InitEstados();
    }
};

TEST_F(Skeleton, StartsWithoutAJoystickAndTheAxesReadZero)
{
    RunFrame();
    EXPECT_EQ(joystick, nullptr);
    EXPECT_EQ(joyx, 0);
    EXPECT_EQ(joyy, 0);
    EXPECT_EQ(SDL_GetVideoSurface(), screen);
    EXPECT_EQ(screen->w, 640);
    EXPECT_EQ(screen->h, 480);
    EXPECT_EQ(screen->format->BitsPerPixel, 24);
}

struct MoveCase {
    const char* name;
    std::initializer_list<SDLKey> keys;
    int x, y;          // before the pass
    int wantx, wanty;  // after it
};

// The opposite-key rows fix the order of the checks: up before down and left before right, each
// tested against the position the one before it left. At y 460 up gives 455 and down brings back
// 460; at y 0 up is refused and down gives 5.
TEST_F(Skeleton, OnePassMovesThePlayerByTheArrows)
{
    const MoveCase cases[] = {
        {"nothing held", {}, 300, 300, 300, 300},
        {"up", {SDLK_UP}, 300, 300, 300, 295},
        {"down", {SDLK_DOWN}, 300, 300, 300, 305},
        {"left", {SDLK_LEFT}, 300, 300, 295, 300},
        {"right", {SDLK_RIGHT}, 300, 300, 305, 300},
        {"diagonal", {SDLK_UP, SDLK_RIGHT}, 300, 300, 305, 295},
        {"up at the top edge", {SDLK_UP}, 300, 0, 300, 0},
        {"down at the bottom edge", {SDLK_DOWN}, 300, 460, 300, 460},
        {"left at the left edge", {SDLK_LEFT}, 0, 300, 0, 300},
        {"right at the right edge", {SDLK_RIGHT}, 620, 300, 620, 300},
        {"right just short of the edge", {SDLK_RIGHT}, 615, 300, 620, 300},
        {"up and down cancel", {SDLK_UP, SDLK_DOWN}, 300, 300, 300, 300},
        {"up and down at y 0", {SDLK_UP, SDLK_DOWN}, 300, 0, 300, 5},
        {"up and down at y 460", {SDLK_UP, SDLK_DOWN}, 300, 460, 300, 460},
        {"left and right at x 0", {SDLK_LEFT, SDLK_RIGHT}, 0, 300, 5, 300},
        {"left and right at x 620", {SDLK_LEFT, SDLK_RIGHT}, 620, 300, 620, 300},
        {"another key", {SDLK_a, SDLK_LSHIFT}, 300, 300, 300, 300},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the keys of the case before; if they added up, "down" would cancel against
        // "up".
        holdkeys(c.keys);
        jugador.x = c.x;
        jugador.y = c.y;
        RunFrame();
        EXPECT_EQ(jugador.x, c.wantx);
        EXPECT_EQ(jugador.y, c.wanty);
        EXPECT_EQ(done, 0);
    }
}

TEST_F(Skeleton, HeldArrowsReachTheBoundsAndStay)
{
    holdkeys({SDLK_DOWN, SDLK_RIGHT});
    // Right needs (620 - 300) / 5 = 64 passes and down 32, so 70 passes also push against both
    // bounds.
    for (int i = 0; i < 70; i++) {
        RunFrame();
    }
    EXPECT_EQ(jugador.x, 620);
    EXPECT_EQ(jugador.y, 460);
    holdkeys({SDLK_UP, SDLK_LEFT});
    // Left needs 620 / 5 = 124 passes. The ship reaches y 0 at x 160, then slides along the top
    // edge, above the enemy.
    for (int i = 0; i < 130; i++) {
        RunFrame();
    }
    EXPECT_EQ(jugador.x, 0);
    EXPECT_EQ(jugador.y, 0);
    EXPECT_EQ(done, 0) << "the way back keeps clear of the enemy";
}

struct QueuedEvent {
    Uint8 type;      // SDL_KEYDOWN, SDL_KEYUP or SDL_QUIT
    SDLKey sym;
};

struct EventCase {
    const char* name;
    std::vector<QueuedEvent> events;
    int wantdone;
};

TEST_F(Skeleton, OnePassReadsTheWholeQueue)
{
    const EventCase cases[] = {
        {"close request", {{SDL_QUIT, SDLK_UNKNOWN}}, 1},
        {"escape down", {{SDL_KEYDOWN, SDLK_ESCAPE}}, 1},
        {"escape up only", {{SDL_KEYUP, SDLK_ESCAPE}}, 0},
        {"other keys", {{SDL_KEYDOWN, SDLK_a}, {SDL_KEYDOWN, SDLK_SPACE}, {SDL_KEYUP, SDLK_a}}, 0},
        {"escape among others", {{SDL_KEYDOWN, SDLK_a}, {SDL_KEYDOWN, SDLK_ESCAPE}, {SDL_KEYDOWN, SDLK_b}}, 1},
        {"close request behind keys", {{SDL_KEYDOWN, SDLK_a}, {SDL_KEYUP, SDLK_a}, {SDL_QUIT, SDLK_UNKNOWN}}, 1},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        done = 0;
        for (const QueuedEvent& e : c.events) {
            if (e.type == SDL_QUIT) {
                SDL_Event quit;
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            } else {
                pushkey(e.type, e.sym);
            }
        }
        RunFrame();
        EXPECT_EQ(done, c.wantdone);
        SDL_Event left;
        // A pass that stopped at Escape would leave the SDLK_b press of "escape among others"
        // here.
        EXPECT_EQ(SDL_PollEvent(&left), 0) << "events left in the queue";
    }
}

TEST_F(Skeleton, ThePassThatSeesContactStillRunsItsMove)
{
    // Touching the enemy at (100, 100) from its right: contact in DrawScene,
    // and the move read afterwards in the same pass is still made.
    jugador.x = 100 + ENEMY_W - 1;
    jugador.y = 100;
    holdkeys({SDLK_RIGHT});
    RunFrame();
    EXPECT_EQ(done, 1);
    // At 134 the ship is clear of the enemy, whose box ends at 130, so a contact test made after
    // the move would miss it.
    EXPECT_EQ(jugador.x, 100 + ENEMY_W - 1 + 5);
    EXPECT_EQ(nave.getx(), 100 + ENEMY_W - 1) << "the frame shows where the contact was";
}

}  // namespace
