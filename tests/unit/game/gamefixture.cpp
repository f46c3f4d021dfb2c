/*
 * Builds a throwaway run directory of plain-coloured pictures, a font and two levels, starts SDL,
 * the mixer and the font engine once for the process, and returns the game's globals to a known
 * start before each test. The files go down first, because loading follows in the same environment
 * setup. After that, tests drive the game through SDL's key array and event queue, step it with
 * frames, and compare screen pixels with the colours written here.
 */
#include "gamefixture.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

Rgb tilecolour(int l, int t)
{
    // Red rises by 20 per tile, so tiles 0 to 12 of a level differ without wrapping: tile 3 of
    // level 2 is (65, 120, 130). Green wraps at 256 for high levels, so level 60 gives 3600 % 256
    // = 16.
    Rgb c = {(Uint8)(20 * t + 5), (Uint8)(60 * l), (Uint8)(100 + 10 * t)};
    return c;
}

static std::string therundir;

const std::string& rundir()
{
    return therundir;
}

std::string leveldir(int l)
{
    return therundir + "/levels/level" + std::to_string(l);
}

struct naveenemiga& enemy(int slot, int tipo, int x, int y)
{
    // Clears what an earlier enemy left in the slot; the returned reference is the live array
    // element, so callers set further fields in place.
    enemigo[slot] = {};
    enemigo[slot].activo = 1;
    enemigo[slot].tipo = tipo;
    enemigo[slot].x = x;
    enemigo[slot].y = y;
    return enemigo[slot];
}

void writelevel(int l, int ntiles)
{
    std::string dir = leveldir(l);
    std::string map(MAP_BYTES, '\0');
    for (int k = 0; k < MAP_BYTES; k++) {
        map[k] = (char)(k % (ntiles + 1));
    }
    writefile(dir + "/map.map", map);
    writefile(dir + "/level.dsc", std::to_string(ntiles) + "\n");
    // ntiles is the highest tile number, not a count, hence <=: writelevel(2, 3) writes tile0 to
    // tile3.
    for (int t = 0; t <= ntiles; t++) {
        writebmp(dir + "/tile" + std::to_string(t) + ".bmp", TILE_SIZE, TILE_SIZE, tilecolour(l, t));
    }
}

static void writepictures()
{
    std::string pics = therundir + "/pics/";
    writebmp(pics + "pantalla.bmp", 640, 480, TITLE);
    writebmp(pics + "minave.bmp", SHIP_W, SHIP_H, SHIP);
    for (int i = 0; i < 5; i++) {
        // File names count from 1 while the colour array counts from 0, so enemy1_1.bmp has
        // ENEMY1[0].
        writebmp(pics + "enemy1_" + std::to_string(i + 1) + ".bmp", ENEMY_W, ENEMY_H, ENEMY1[i]);
    }
    writebmp(pics + "nave2.bmp", ENEMY_W, ENEMY_H, ENEMY2);
    writebmp(pics + "gordo.bmp", BOSS_W, BOSS_H, BOSS);
    writebmp(pics + "balas.bmp", BULLET_W, BULLET_H, BULLET);
    writebmp(pics + "dispene.bmp", SHOT_W, SHOT_H, SHOT[0]);
    writebmp(pics + "dispene2.bmp", SHOT_W, SHOT_H, SHOT[1]);
    for (int i = 0; i < 7; i++) {
        writebmp(pics + "explode" + std::to_string(i + 1) + ".bmp", BOOM_W, BOOM_H, BOOM[i]);
    }
    writebmp(pics + "life.bmp", LIFE_W, LIFE_H, LIFE);
}

static void copyfont()
{
    FILE* in = fopen("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "rb");
    ASSERT_NE(in, nullptr) << "fonts-dejavu-core is needed";
    std::string bytes;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) {
        // Appends by length, since font data may contain zero bytes.
        bytes.append(buffer, n);
    }
    fclose(in);
    writefile(therundir + "/ariblk.ttf", bytes);
}

// Starts everything once per test process, as main does.
class GameEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Must be set before the writers below, which build their paths from it.
        therundir = scratchdir("game");
        writepictures();
        copyfont();
        writelevel(1, 5);
        writelevel(2, 3);
        ASSERT_EQ(chdir(therundir.c_str()), 0);
        ASSERT_GE(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        screen = SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE);
        ASSERT_NE(screen, nullptr);
        ASSERT_GE(abremezclador(), 0) << SDL_GetError();
        ASSERT_GE(TTF_Init(), 0);
        inicializa();
        InitSprites();
        ASSERT_NE(fuente, nullptr);
    }

    // Shut down as main's exit handlers do. Left running at exit, the audio
    // thread of SDL 1.2's compatibility library plays on while the process
    // unloads SDL 2 beneath it, and crashes.
    void TearDown() override
    {
        TTF_Quit();
        Mix_CloseAudio();
        SDL_Quit();
    }
};

// Registered during static initialisation, before the tests run. GoogleTest owns and deletes the
// object.
static ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GameEnvironment);

void GameTest::SetUp()
{
    ASSERT_EQ(chdir(therundir.c_str()), 0);
    SDL_Event event;
    // Drops events left by an earlier test. Polling can also update the key state, so the keys are
    // cleared afterwards.
    while (SDL_PollEvent(&event)) {
    }
    int n = 0;
    Uint8* keys = SDL_GetKeyState(&n);
    memset(keys, 0, n);
    done = 0;
    score = 0;
    level = 1;
    estado = 1;
    // LoadLevel resets the play state but leaves score and level alone, so they are set above.
    LoadLevel(1);
}

void GameTest::TearDown()
{
    int n = 0;
    Uint8* keys = SDL_GetKeyState(&n);
    memset(keys, 0, n);
}

void GameTest::hold(SDLKey key, bool down)
{
    // Writes straight into SDL's own array; no key event is queued.
    SDL_GetKeyState(NULL)[key] = down ? 1 : 0;
}

void GameTest::pushkey(SDLKey key)
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    // SDL copies the event, so a local will do. Pushing it does not mark the key as held; hold
    // does that.
    SDL_PushEvent(&event);
}

void GameTest::pushquit()
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void GameTest::pushjoybutton(int button)
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.which = 0;
    event.jbutton.button = (Uint8)button;
    event.jbutton.state = SDL_PRESSED;
    SDL_PushEvent(&event);
}

void GameTest::frames(int n)
{
    for (int i = 0; i < n; i++) {
        PlayFrame();
    }
}
