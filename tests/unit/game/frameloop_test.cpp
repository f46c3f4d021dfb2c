// The title screen, the play frame's schedule, input and events, and the
// frame clock.
#include "controls.h"
#include "gamefixture.h"

namespace {

using FrameLoop = GameTest;

// estado 0 is the title and 1 is play. Both ways out set done and leave estado at 0, so no game is
// started on the way.
TEST_F(FrameLoop, TitleEndsOnEscapeOrClose)
{
    for (int close = 0; close < 2; close++) {
        estado = 0;
        done = 0;
        if (close) {
            pushquit();
        } else {
            pushkey(SDLK_ESCAPE);
        }
        TitleScreen();
        EXPECT_EQ(done, 1);
        EXPECT_EQ(estado, 0);
    }
}

TEST_F(FrameLoop, TitleDrawsItsPictureAndResetsThePlayState)
{
    estado = 0;
    // Values a fresh game would not have, so that the checks below see the reset and not
    // leftovers.
    jugador.vidas = 1;
    ciclos = 77;
    conjefe = 2;
    score = 350;
    fill(screen, BLACK);
    // Escape ends the title without starting a game; a start press would clear the score that has
    // to survive here.
    pushkey(SDLK_ESCAPE);
    TitleScreen();
    EXPECT_EQ(pixel(screen, 0, 0), TITLE);
    EXPECT_EQ(pixel(screen, 639, 479), TITLE);
    EXPECT_EQ(jugador.vidas, 3);
    EXPECT_EQ(ciclos, 0);
    EXPECT_EQ(conjefe, 0);
    EXPECT_EQ(score, 350);  // left alone until a game starts
}

TEST_F(FrameLoop, AnyOtherKeyOrAJoystickButtonStartsAGame)
{
    struct {
        const char* what;
        void (*queue)();
    } cases[] = {
        {"space", [] { pushkey(SDLK_SPACE); }},
        {"a", [] { pushkey(SDLK_a); }},
        {"left shift", [] { pushkey(SDLK_LSHIFT); }},
        {"joystick button 0", [] { pushjoybutton(0); }},
        {"joystick button 7", [] { pushjoybutton(7); }},
    };
    for (auto c : cases) {
        estado = 0;
        score = 990;
        // Level 2 and a leveltime of 0 are both wrong for a new game, so 1 and 100 can only come
        // from the start press.
        level = 2;
        leveltime = 0;
        c.queue();
        TitleScreen();
        EXPECT_EQ(estado, 1) << c.what;
        EXPECT_EQ(done, 0) << c.what;
        EXPECT_EQ(score, 0) << c.what;
        EXPECT_EQ(level, 1) << c.what;
        EXPECT_EQ(leveltime, 100) << c.what << ": level 1 loaded";
    }
}

TEST_F(FrameLoop, EveryQueuedTitleEventIsHandled)
{
    // A start press followed by Escape ends the program before any frame.
    estado = 0;
    // Space comes first on purpose: if the title stopped reading at the start press, Escape would
    // stay queued and done would still be 0.
    pushkey(SDLK_SPACE);
    pushkey(SDLK_ESCAPE);
    TitleScreen();
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(done, 1);

    // Two start presses start a game twice: the second resets the first.
    done = 0;
    estado = 0;
    pushkey(SDLK_SPACE);
    pushkey(SDLK_RETURN);
    TitleScreen();
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(leveltime, 100);
}

TEST_F(FrameLoop, NewGameAfterLevelTwoStartsOnLevelOne)
{
    LoadLevel(2);
    level = 2;
    estado = 0;
    pushkey(SDLK_SPACE);
    TitleScreen();
    EXPECT_EQ(level, 1);
    // Blanks the title picture, so the pixel read below was drawn by PlayFrame.
    SDL_FillRect(screen, NULL, 0);
    // The probe at (5, 10) falls in column 0 of row 31, which is map cell 310; 310 % 6 = 4 is the
    // tile expected there.
    PlayFrame();
    // Row 31 of level 1's map lies at y 2 in the first frame.
    EXPECT_EQ(pixel(screen, 5, 10), tilecolour(1, 310 % 6));
}

TEST_F(FrameLoop, EscapeInPlayReturnsToTitleAfterTheFrame)
{
    pushkey(SDLK_ESCAPE);
    PlayFrame();
    EXPECT_EQ(estado, 0);
    EXPECT_EQ(done, 0);
    // A count of 1 shows that the frame was played to its end although Escape was waiting before
    // it began.
    EXPECT_EQ(ciclos, 1);
}

TEST_F(FrameLoop, CloseInPlayEndsAfterTheFrame)
{
    pushquit();
    PlayFrame();
    EXPECT_EQ(done, 1);
    // Unlike Escape, a close request leaves estado at play and sets only done.
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(ciclos, 1);
}

TEST_F(FrameLoop, OtherKeysInPlayDoNothingThroughEvents)
{
    // These are key events only; no key is held. Left shift fires through its held state, so its
    // event alone must not use a slot.
    pushkey(SDLK_SPACE);
    pushkey(SDLK_LSHIFT);
    PlayFrame();
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(done, 0);
    // nbalas is the highest slot index, not the count, hence the <=. A mibalax of 0 marks a free
    // slot.
    for (int i = 0; i <= nbalas; i++) {
        EXPECT_EQ(mibalax[i], 0);
    }
}

TEST_F(FrameLoop, JoystickButtonFiresOnceWhileTheShipIsNotDestroyed)
{
    struct {
        int activo;
        int bullets;
    } cases[] = {{1, 1}, {2, 1}, {0, 0}};
    for (auto c : cases) {
        // Frees the bullet slots again; otherwise the shot of one case would be counted in the
        // next.
        InitEstados();
        jugador.activo = c.activo;
        jugador.time = 40;
        nave.setx(200);
        nave.sety(300);
        pushjoybutton(3);
        PlayFrame();
        int live = 0;
        for (int i = 0; i <= nbalas; i++) {
            live += mibalax[i] != 0;
        }
        EXPECT_EQ(live, c.bullets) << "activo " << c.activo;
    }
}

TEST_F(FrameLoop, LeftShiftFiresEveryFrameItIsHeld)
{
    hold(SDLK_LSHIFT);
    frames(3);
    int live = 0;
    for (int i = 0; i <= nbalas; i++) {
        live += mibalax[i] != 0;
    }
    EXPECT_EQ(live, 3);
    // Slots are taken from 6 downwards, one in each frame, with no pause between shots.
    EXPECT_NE(mibalax[6], 0);
    EXPECT_NE(mibalax[5], 0);
    EXPECT_NE(mibalax[4], 0);
}

TEST_F(FrameLoop, NoJoystickReadsZeroAxes)
{
    ASSERT_EQ(joystick, nullptr);
    // Both values lie beyond the dead zone of 10, so axes left unread would move the ship. Its
    // unchanged place shows that they are zeroed before the move.
    joyx = 99;
    joyy = -99;
    PlayFrame();
    EXPECT_EQ(joyx, 0);
    EXPECT_EQ(joyy, 0);
    EXPECT_EQ(jugador.x, 320);
    EXPECT_EQ(jugador.y, 400);
}

TEST_F(FrameLoop, ArrowKeysMoveTheShipInPlay)
{
    hold(SDLK_LEFT);
    hold(SDLK_UP);
    frames(2);
    EXPECT_EQ(jugador.x, 310);
    EXPECT_EQ(jugador.y, 390);
}

TEST_F(FrameLoop, EnemiesComeEveryTwentiethFrame)
{
    frames(19);
    for (int i = 0; i <= nmalos; i++) {
        EXPECT_EQ(enemigo[i].activo, 0);
    }
    frames(1);
    EXPECT_EQ(enemigo[6].activo, 1);
    EXPECT_EQ(enemigo[6].y, -25);  // created at -30, moved once before drawn
}

TEST_F(FrameLoop, FrameFiveThousandBringsAnEnemyAndTheBoss)
{
    // PlayFrame counts up before it looks at the schedule, so this frame is number 5000. That is
    // also a multiple of 20, which is why an ordinary enemy arrives in slot 6 together with the
    // boss in slot 1.
    ciclos = 4999;
    enemigo[1].x = 212;  // left from an earlier enemy in slot 1
    nave.setx(320);
    PlayFrame();
    EXPECT_EQ(conjefe, 1);
    EXPECT_EQ(enemigo[6].activo, 1);
    EXPECT_EQ(enemigo[1].activo, 1);
    EXPECT_EQ(enemigo[1].tipo, 3);
    EXPECT_EQ(enemigo[1].x, 215);  // its stale x, then one move right
    EXPECT_EQ(enemigo[1].y, 100);
    // Runs past frame 5020, where the next ordinary enemy would be due.
    frames(20);
    EXPECT_EQ(enemigo[6].activo, 1) << "no more enemies while the boss lives";
    for (int i = 0; i <= nmalos; i++) {
        if (i != 1 && i != 6) {
            EXPECT_EQ(enemigo[i].activo, 0) << i;
        }
    }
}

// Destroys the boss with its 100th hit in the next frame.
static void killboss()
{
    // Past frame 5000, so the schedule does not bring a second boss, and 18 frames short of the
    // next multiple of 20.
    ciclos = 5001;
    conjefe = 1;
    enemy(1, 3, 300, 100).impactos = 99;
    mibalax[0] = 310;
    mibalay[0] = 150;  // moved to 140 first, inside the boss's box
}

TEST_F(FrameLoop, NextLevelComesFiftyOneFramesAfterTheBoss)
{
    killboss();
    PlayFrame();  // frame K
    ASSERT_EQ(conjefe, 2);
    // level already names the next level in the frame of the kill, but its map is loaded only when
    // conjefe goes from 2 back to 0.
    ASSERT_EQ(level, 2);
    ASSERT_EQ(score, 100);
    for (int n = 1; n <= 50; n++) {
        PlayFrame();
        ASSERT_EQ(conjefe, 2) << "frame K+" << n;
    }
    PlayFrame();  // frame K+51
    EXPECT_EQ(conjefe, 0);
    EXPECT_EQ(ciclos, 0);
    EXPECT_EQ(leveltime, 99);  // loaded with 100, then counted by the banner
    EXPECT_EQ(level, 2);
    EXPECT_EQ(score, 100);
    EXPECT_EQ(pixel(screen, 5, 10), tilecolour(2, 310 % 4));
}

TEST_F(FrameLoop, LevelTwoIsFollowedByLevelOne)
{
    LoadLevel(2);
    level = 2;
    killboss();
    // The frame of the kill plus the 51 frames up to the load.
    frames(52);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(conjefe, 0);
    EXPECT_EQ(pixel(screen, 5, 10), tilecolour(1, 310 % 6));
}

// The score is tested once in a frame, after all its hits, and an extra life adds 10 points of its
// own. From 1980 two kills give 2000, then the life makes it 2010; from 1990 two kills give 2010
// at once and earn nothing. The added 10 also moves the score off the multiple, so the next frame
// does not grant another life.
TEST_F(FrameLoop, ExtraLifeOnlyWhenTheScoreRestsOnAMultipleOf2000)
{
    struct {
        int score;      // before the frame
        int killed;     // ordinary enemies shot in the frame
        int after;      // score after the frame
        int lives;
    } cases[] = {
        {1990, 1, 2010, 4},
        {3990, 1, 4010, 4},
        {1980, 2, 2010, 4},  // lands on 2000
        {1990, 2, 2010, 3},  // jumps over it
        {0, 0, 0, 3},
        {2010, 0, 2010, 3},
    };
    for (auto c : cases) {
        InitEstados();
        score = c.score;
        for (int k = 0; k < c.killed; k++) {
            struct naveenemiga& e = enemy(k, 1, 100 + 100 * k, 200);
            // Enemies stand 100 pixels apart, and each gets its own bullet in the slot of the same
            // number.
            mibalax[k] = e.x + 5;
            mibalay[k] = 215;
        }
        PlayFrame();
        EXPECT_EQ(score, c.after) << "from " << c.score;
        EXPECT_EQ(jugador.vidas, c.lives) << "from " << c.score;
    }
}

TEST_F(FrameLoop, BossPointsOverAMultipleEarnNoLife)
{
    killboss();
    // The boss is worth 100 points, so the score goes from 1950 to 2050 without resting on 2000.
    score = 1950;
    PlayFrame();
    EXPECT_EQ(score, 2050);
    EXPECT_EQ(jugador.vidas, 3);
}

TEST(MovementRule, MovesFivePixelsWithinTheScreen)
{
    struct {
        const char* what;
        // Rows that name fewer than two keys leave the rest zero, which is SDLK_UNKNOWN; the loop
        // below skips those entries.
        SDLKey keys[2];
        int joyx, joyy;
        int x, y;
        int tox, toy;
    } cases[] = {
        {"up", {SDLK_UP}, 0, 0, 300, 300, 300, 295},
        {"down", {SDLK_DOWN}, 0, 0, 300, 300, 300, 305},
        {"left", {SDLK_LEFT}, 0, 0, 300, 300, 295, 300},
        {"right", {SDLK_RIGHT}, 0, 0, 300, 300, 305, 300},
        {"up at the top", {SDLK_UP}, 0, 0, 300, 0, 300, 0},
        {"down at the bottom", {SDLK_DOWN}, 0, 0, 300, 460, 300, 460},
        {"left at the edge", {SDLK_LEFT}, 0, 0, 0, 300, 0, 300},
        {"right at 615", {SDLK_RIGHT}, 0, 0, 615, 300, 620, 300},
        {"right at 620", {SDLK_RIGHT}, 0, 0, 620, 300, 620, 300},
        {"diagonal", {SDLK_UP, SDLK_RIGHT}, 0, 0, 300, 300, 305, 295},
        {"up and down cancel", {SDLK_UP, SDLK_DOWN}, 0, 0, 300, 300, 300, 300},
        {"up and down at y 0", {SDLK_UP, SDLK_DOWN}, 0, 0, 300, 0, 300, 5},
        {"up and down at y 460", {SDLK_UP, SDLK_DOWN}, 0, 0, 300, 460, 300, 460},
        {"left and right at x 0", {SDLK_LEFT, SDLK_RIGHT}, 0, 0, 0, 300, 5, 300},
        {"left and right at x 620", {SDLK_LEFT, SDLK_RIGHT}, 0, 0, 620, 300, 620, 300},
        {"axis 1 at -11", {}, 0, -11, 300, 300, 300, 295},
        {"axis 1 at -10", {}, 0, -10, 300, 300, 300, 300},
        {"axis 1 at 10", {}, 0, 10, 300, 300, 300, 300},
        {"axis 1 at 11", {}, 0, 11, 300, 300, 300, 305},
        {"axis 0 at -32768", {}, -32768, 0, 300, 300, 295, 300},
        {"axis 0 at 32767", {}, 32767, 0, 300, 300, 305, 300},
        {"axis 0 at 10", {}, 10, 0, 300, 300, 300, 300},
    };
    for (auto c : cases) {
        Uint8 keys[SDLK_LAST] = {0};
        for (SDLKey k : c.keys) {
            if (k != SDLK_UNKNOWN) {
                keys[k] = 1;
            }
        }
        int x = c.x, y = c.y;
        // An axis counts only beyond 10 either way, and then moves the ship the same 5 pixels
        // however far it is pushed. The function writes through the pointers, so it gets copies of
        // the start place.
        muevejugador(keys, c.joyx, c.joyy, &x, &y);
        EXPECT_EQ(x, c.tox) << c.what;
        EXPECT_EQ(y, c.toy) << c.what;
    }
}

TEST(FrameClock, CurrentTimeSubtractsModuloTwoToTheThirtySecond)
{
    SDL_Init(SDL_INIT_TIMER);
    // 16 below 2 to the 32nd, as if the frame had begun just before the tick counter wrapped. With
    // the end at tick 5, the unsigned difference is 5 + 16 = 21.
    ini_milisegundos = 0xFFFFFFF0u;
    int elapsed = CurrentTime();
    EXPECT_EQ((Uint32)elapsed, fin_milisegundos + 16u);
    EXPECT_GE(elapsed, 16);
}

TEST(FrameClock, AFrameLastsAtLeastThirtyMilliseconds)
{
    SDL_Init(SDL_INIT_TIMER);
    // No work, work shorter than a frame and work longer than one. After 45 ms the minimum is
    // already met, and frametime has to report the whole 45 instead of 30.
    for (Uint32 work : {0u, 10u, 45u}) {
        ResetTimeBase();
        SDL_Delay(work);
        WaitFrame();
        EXPECT_GE(frametime, FRAME_MS) << work << " ms of work";
        // Checks against SDL's own clock that the time really passed, and was not just written to
        // frametime.
        EXPECT_GE(SDL_GetTicks() - ini_milisegundos, FRAME_MS);
        EXPECT_GE(frametime, work);
    }
}

}  // namespace
