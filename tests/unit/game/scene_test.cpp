// DrawScene: the layers and their order, the player-hit rules, the outcomes
// of bullets on enemies and on the boss, explosions, the enemy shots' shared
// frame, the life icons, the score and the level banner, and the ship's
// timeline after a hit.
#include <sstream>
#include <string>
#include <vector>

#include "gamefixture.h"

namespace {

using Scene = GameTest;

const Rgb FG = {200, 200, 10};

// The colour of the picture that tile sprite t holds.
Rgb tilepicture(int t)
{
    return pixel(suelo[t].sprite[0].img, 0, 0);
}

// What the background shows at (x, y) of the frame just drawn: window row i
// lies at y = 64 * (i - 1) + indice_in.
Rgb background(int x, int y)
{
    int i = (y - indice_in + TILE_SIZE) / TILE_SIZE;
    int j = x / TILE_SIZE;
    return tilepicture(mapa[indice + VIEW_COLS * i + j]);
}

void shot(int slot, int x, int y, int dx = 3, int dy = 3)
{
    disp[slot] = {};
    disp[slot].activo = 1;
    disp[slot].x = x;
    disp[slot].y = y;
    disp[slot].dx = dx;
    disp[slot].dy = dy;
}

void boom(int slot, int x, int y, int nframe = 1)
{
    exp[slot] = {};
    exp[slot].activo = 1;
    exp[slot].x = x;
    exp[slot].y = y;
    exp[slot].nframe = nframe;
}

int liveexplosions()
{
    int n = 0;
    for (int k = 0; k <= nexplosiones; k++) {
        n += exp[k].activo;
    }
    return n;
}

Rgb foecolour(int tipo)
{
    return tipo == 0 ? ENEMY1[0] : tipo == 1 ? ENEMY2 : BOSS;
}

// The raw value of pixel (x, y) of an 8-bit surface.
Uint8 index8(SDL_Surface* s, int x, int y)
{
    SDL_LockSurface(s);
    Uint8 v = ((Uint8*)s->pixels)[y * s->pitch + x];
    SDL_UnlockSurface(s);
    return v;
}

// Checks that msg, rendered as the game renders it, lies on the screen with
// its top-left corner at (x, y): every pixel of the text exactly, except the
// pixels whose value is the key of pure red, where what below() says lies
// beneath shows (no check there when below is null). The key is one palette
// value: SDL_ttf's shaded palette also rounds its second entry to pure red,
// and that one is drawn. Returns the number of glyph pixels in fgcolor.
int expecttext(const char* msg, int x, int y, Rgb (*below)(int, int))
{
    SDL_Surface* text = TTF_RenderText_Shaded(fuente, msg, fgcolor, bgcolor);
    EXPECT_NE(text, nullptr);
    if (text == nullptr) {
        return 0;
    }
    EXPECT_EQ(text->format->BytesPerPixel, 1);
    Uint32 key = SDL_MapRGB(text->format, 255, 0, 0);
    int wrong = 0, glyph = 0;
    std::string first;
    for (int j = 0; j < text->h; j++) {
        for (int i = 0; i < text->w; i++) {
            Rgb c = pixel(text, i, j);
            Rgb seen = pixel(screen, x + i, y + j);
            Rgb want = c;
            if (index8(text, i, j) == key) {
                if (below == nullptr) {
                    continue;
                }
                want = below(x + i, y + j);
            }
            glyph += c == FG;
            if (!(seen == want) && wrong++ == 0) {
                std::ostringstream os;
                os << "at (" << x + i << ", " << y + j << "): " << seen << " for " << want;
                first = os.str();
            }
        }
    }
    SDL_FreeSurface(text);
    EXPECT_EQ(wrong, 0) << "\"" << msg << "\" differs from the screen, first " << first;
    return glyph;
}

// Whether the banner shows: glyph pixels in fgcolor where it is blitted.
bool bannershown()
{
    for (int y = 240; y < 270; y++) {
        for (int x = 310; x < 400; x++) {
            if (pixel(screen, x, y) == FG) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(Scene, LayersStackInTheirOrder)
{
    // Every layer but the texts covers the point (35, 8); with the top layer
    // taken away the one below shows.
    struct {
        int layers;
        Rgb top;
        const char* what;
    } cases[] = {
        {0, {0, 0, 0}, "tiles"},  // colour taken from the map below
        {1, SHIP, "ship"},
        {2, ENEMY1[3], "enemy, its own frame"},
        {3, BOOM[1], "explosion"},
        {4, BULLET, "bullet"},
        {5, SHOT[0], "enemy shot"},
        {6, LIFE, "life icon"},
    };
    for (auto c : cases) {
        InitEstados();
        leveltime = 0;
        dispene.selframe(0);
        // A blinking ship is drawn on even frames and cannot be hit.
        jugador.activo = c.layers >= 1 ? 2 : 0;
        jugador.time = 10;
        jugador.x = 30;
        jugador.y = 0;
        jugador.vidas = c.layers >= 6 ? 1 : 0;
        if (c.layers >= 2) {
            enemy(3, 0, 30, 0).nframe = 3;
        }
        if (c.layers >= 3) {
            boom(2, 30, 0);
        }
        if (c.layers >= 4) {
            mibalax[4] = 33;
            mibalay[4] = 3;
        }
        if (c.layers >= 5) {
            shot(5, 33, 5);
        }
        DrawScene(screen);
        Rgb want = c.layers == 0 ? background(35, 8) : c.top;
        EXPECT_EQ(pixel(screen, 35, 8), want) << c.what << " on top";
    }
}

TEST_F(Scene, TextsLieOverEveryOtherLayer)
{
    leveltime = 1;  // odd: the banner shows in this frame
    dispene.selframe(0);
    jugador.activo = 2;
    jugador.time = 10;
    jugador.x = 310;
    jugador.y = 240;
    enemy(0, 1, 325, 240);
    boom(0, 340, 245);
    mibalax[0] = 315;
    mibalay[0] = 245;
    shot(0, 318, 250);
    enemy(2, 1, 530, 5);
    boom(1, 540, 8);
    shot(1, 533, 10);
    DrawScene(screen);
    EXPECT_GT(expecttext("Level 1", 310, 240, nullptr), 0);
    EXPECT_GT(expecttext("0", 530, 5, nullptr), 0);
}

TEST_F(Scene, ScoreAtItsPlaceWithItsRedBackgroundKeyedOut)
{
    for (int points : {0, 1230}) {
        InitEstados();
        leveltime = 0;
        score = points;
        DrawScene(screen);
        // Where the text's background is red, the tile beneath shows.
        EXPECT_GT(expecttext(std::to_string(points).c_str(), 530, 5, background), 0) << points;
        EXPECT_EQ(score, points);
    }
}

TEST_F(Scene, BannerTextIsTheLevelNumber)
{
    leveltime = 1;
    level = 2;
    DrawScene(screen);
    EXPECT_GT(expecttext("Level 2", 310, 240, background), 0);
    EXPECT_EQ(leveltime, 0);
    DrawScene(screen);
    EXPECT_FALSE(bannershown()) << "leveltime 0: no banner";
    EXPECT_EQ(leveltime, 0);
}

TEST_F(Scene, LifeIconsOnePerLife)
{
    struct {
        int vidas;
        std::vector<int> xs;
    } cases[] = {
        {0, {}},
        {1, {32}},
        {3, {32, 54, 76}},
        {5, {32, 54, 76, 98, 120}},
    };
    for (auto c : cases) {
        InitEstados();
        leveltime = 0;
        jugador.vidas = c.vidas;
        DrawScene(screen);
        std::vector<int> starts;
        for (int y : {5, 14}) {
            starts.clear();
            for (int x = 0; x < 300; x++) {
                if (pixel(screen, x, y) == LIFE && (x == 0 || !(pixel(screen, x - 1, y) == LIFE))) {
                    starts.push_back(x);
                    EXPECT_EQ(pixel(screen, x + LIFE_W - 1, y), LIFE);
                    EXPECT_FALSE(pixel(screen, x + LIFE_W, y) == LIFE);
                }
            }
            EXPECT_EQ(starts, c.xs) << c.vidas << " lives, row " << y;
        }
        EXPECT_FALSE(pixel(screen, 40, 15) == LIFE) << "icons are 10 high, from y 5";
        EXPECT_FALSE(pixel(screen, 40, 4) == LIFE);
    }
}

TEST_F(Scene, BlinkingOrDestroyedShipIsUntouchable)
{
    struct {
        int activo, time;
        bool drawn;
    } cases[] = {{2, 10, true}, {2, 11, false}, {0, 20, false}};
    for (auto c : cases) {
        InitEstados();
        leveltime = 0;
        jugador.activo = c.activo;
        jugador.time = c.time;
        jugador.x = 200;
        jugador.y = 300;
        nave.setx(200);  // where it was last drawn
        nave.sety(300);
        enemy(4, 1, 205, 305);
        shot(6, 212, 312);
        DrawScene(screen);
        EXPECT_EQ(jugador.vidas, 3) << "activo " << c.activo << " time " << c.time;
        EXPECT_EQ(jugador.activo, c.activo);
        EXPECT_EQ(jugador.time, c.time);
        EXPECT_EQ(liveexplosions(), 0);
        EXPECT_EQ(enemigo[4].activo, 1);
        EXPECT_EQ(disp[6].activo, 1);
        EXPECT_EQ(disp[6].x, 212);
        EXPECT_EQ(pixel(screen, 201, 301) == SHIP, c.drawn);
    }
}

TEST_F(Scene, TwoTouchesInOneFrameCostOneLifeAndOneExplosion)
{
    struct {
        const char* what;
        bool enemies[2];
        bool shots[2];
        int nframe;  // of the explosion after the frame
        Rgb atship;  // what shows at the ship's corner
    } cases[] = {
        // An explosion started by an enemy (step 3) is drawn in this frame.
        {"two enemies", {true, true}, {false, false}, 2, BOOM[1]},
        {"an enemy and a shot", {true, false}, {true, false}, 2, BOOM[1]},
        // One started by a shot is first drawn in the next frame.
        {"two shots", {false, false}, {true, true}, 1, SHIP},
    };
    for (auto c : cases) {
        InitEstados();
        leveltime = 0;
        jugador.x = 200;
        jugador.y = 300;
        if (c.enemies[0]) {
            enemy(2, 1, 205, 305);
        }
        if (c.enemies[1]) {
            enemy(5, 0, 190, 290);
        }
        if (c.shots[0]) {
            shot(1, 215, 315);
        }
        if (c.shots[1]) {
            shot(4, 196, 296);
        }
        DrawScene(screen);
        EXPECT_EQ(jugador.vidas, 2) << c.what;
        EXPECT_EQ(jugador.activo, 0) << c.what;
        EXPECT_EQ(jugador.time, 30) << c.what;
        EXPECT_EQ(liveexplosions(), 1) << c.what;
        EXPECT_EQ(exp[7].activo, 1) << c.what;
        EXPECT_EQ(exp[7].x, 200) << c.what;
        EXPECT_EQ(exp[7].y, 300) << c.what;
        EXPECT_EQ(exp[7].nframe, c.nframe) << c.what;
        EXPECT_EQ(pixel(screen, 210, 310), c.atship) << c.what;
        EXPECT_EQ(enemigo[2].activo, c.enemies[0] ? 1 : 0) << c.what << ": the enemy is unharmed";
        EXPECT_EQ(enemigo[5].activo, c.enemies[1] ? 1 : 0) << c.what;
        EXPECT_EQ(disp[1].activo, c.shots[0] ? 1 : 0) << c.what << ": the shot stays";
        EXPECT_EQ(disp[4].activo, c.shots[1] ? 1 : 0) << c.what;
    }
}

TEST_F(Scene, BulletOutcomes)
{
    struct Foe {
        int slot, tipo, x, y, impactos;
        int activo;    // after the frame
        int impactosafter;
    };
    struct Bullet {
        int slot, x, y;
        bool flies;  // still live after the frame
    };
    struct {
        const char* what;
        std::vector<Foe> foes;
        std::vector<Bullet> bullets;
        bool fullexplosions;
        int points;
        std::vector<int> explodedfoes;  // indices into foes, in explosion slots 7, 6, ...
        int conjefe, level;
    } cases[] = {
        {"one bullet on two enemies",
         {{2, 0, 100, 200, 0, 0, 0}, {4, 1, 110, 200, 0, 0, 0}},
         {{3, 112, 205, false}}, false, 20, {0, 1}, 0, 1},
        {"two bullets on one enemy",
         {{3, 1, 100, 200, 0, 0, 0}},
         {{0, 105, 205, false}, {5, 110, 205, true}}, false, 10, {0}, 0, 1},
        {"three bullets on the boss",
         {{1, 3, 300, 100, 10, 1, 13}},
         {{0, 310, 120, false}, {2, 350, 120, false}, {6, 390, 120, false}}, false, 0, {}, 0, 1},
        {"the boss at 98 hits and one bullet",
         {{1, 3, 300, 100, 98, 1, 99}},
         {{3, 310, 120, false}}, false, 0, {}, 0, 1},
        {"the boss at 99 hits and two bullets",
         {{1, 3, 300, 100, 99, 0, 100}},
         {{0, 310, 120, false}, {1, 350, 120, true}}, false, 100, {0}, 2, 2},
        {"every explosion slot busy",
         {{0, 0, 100, 200, 0, 0, 0}},
         {{6, 105, 205, false}}, true, 10, {}, 0, 1},
        {"a bullet sharing an edge with an enemy",
         {{0, 0, 100, 200, 0, 1, 0}},
         {{6, 120, 205, true}}, false, 0, {}, 0, 1},
    };
    for (auto c : cases) {
        InitEstados();
        leveltime = 0;
        score = 500;
        level = 1;
        malo1.selframe(0);
        for (const Foe& f : c.foes) {
            enemy(f.slot, f.tipo, f.x, f.y).impactos = f.impactos;
        }
        for (const Bullet& b : c.bullets) {
            mibalax[b.slot] = b.x;
            mibalay[b.slot] = b.y;
        }
        if (c.fullexplosions) {
            for (int k = 0; k <= nexplosiones; k++) {
                boom(k, 450, 250);
            }
        }
        DrawScene(screen);
        // Hit or not, everything was drawn before it was tested.
        for (const Foe& f : c.foes) {
            EXPECT_EQ(pixel(screen, f.x + 1, f.y + 1), foecolour(f.tipo)) << c.what;
        }
        for (const Bullet& b : c.bullets) {
            EXPECT_EQ(pixel(screen, b.x + 1, b.y + 1), BULLET) << c.what;
            EXPECT_EQ(mibalax[b.slot] != 0, b.flies) << c.what << ": bullet " << b.slot;
        }
        for (const Foe& f : c.foes) {
            EXPECT_EQ(enemigo[f.slot].activo, f.activo) << c.what << ": enemy " << f.slot;
            if (f.tipo == 3) {
                EXPECT_EQ(enemigo[f.slot].impactos, f.impactosafter) << c.what;
            }
        }
        EXPECT_EQ(score, 500 + c.points) << c.what;
        EXPECT_EQ(conjefe, c.conjefe) << c.what;
        EXPECT_EQ(level, c.level) << c.what;
        if (c.conjefe == 2) {
            EXPECT_EQ(leveltime, 99) << c.what << ": 100, counted once by the banner";
        }
        if (c.fullexplosions) {
            for (int k = 0; k <= nexplosiones; k++) {
                EXPECT_EQ(exp[k].x, 450) << c.what << ": no new explosion";
                EXPECT_EQ(exp[k].nframe, 2) << c.what;
            }
        } else {
            EXPECT_EQ(liveexplosions(), (int)c.explodedfoes.size()) << c.what;
            for (size_t n = 0; n < c.explodedfoes.size(); n++) {
                const Foe& f = c.foes[c.explodedfoes[n]];
                EXPECT_EQ(exp[7 - n].activo, 1) << c.what;
                EXPECT_EQ(exp[7 - n].x, f.x) << c.what;
                EXPECT_EQ(exp[7 - n].y, f.y) << c.what;
                EXPECT_EQ(exp[7 - n].nframe, 1) << c.what;
            }
        }
        // In the next frame an explosion stands where an enemy was destroyed.
        DrawScene(screen);
        for (size_t n = 0; n < c.foes.size(); n++) {
            const Foe& f = c.foes[n];
            bool exploded = false;
            for (int e : c.explodedfoes) {
                exploded = exploded || e == (int)n;
            }
            Rgb want = f.activo ? foecolour(f.tipo) : exploded ? BOOM[1] : background(f.x + 1, f.y + 1);
            EXPECT_EQ(pixel(screen, f.x + 1, f.y + 1), want) << c.what << ": enemy " << f.slot;
        }
    }
}

TEST_F(Scene, ExplosionShowsFramesOneToSixThenEnds)
{
    leveltime = 0;
    enemy(0, 1, 100, 200);
    creaexplosion(0);
    enemigo[0].activo = 0;
    ASSERT_EQ(exp[7].activo, 1);
    for (int f = 1; f <= 6; f++) {
        DrawScene(screen);
        EXPECT_EQ(pixel(screen, 101, 201), BOOM[f]) << "frame " << f;
        EXPECT_EQ(pixel(screen, 100 + BOOM_W - 1, 200 + BOOM_H - 1), BOOM[f]) << "frame " << f;
        EXPECT_EQ(exp[7].activo, f < 6 ? 1 : 0) << "after frame " << f;
    }
    DrawScene(screen);
    EXPECT_EQ(pixel(screen, 101, 201), background(101, 201));
}

TEST_F(Scene, EnemyShotsShareOneFrameToggledOnTheFifthDraw)
{
    leveltime = 0;
    dispene.selframe(0);
    // Shot A lives from frame 1, shot B from frame 8; each toggles the
    // shared frame on its own 5th, 10th, ... draw, and every shot drawn
    // after a toggle shows the new frame.
    struct {
        int frame;
        int a, b;  // frame of dispene each shows, -1 absent
    } timeline[] = {
        {1, 0, -1}, {2, 0, -1}, {3, 0, -1}, {4, 0, -1}, {5, 1, -1}, {6, 1, -1}, {7, 1, -1},
        {8, 1, 1}, {9, 1, 1}, {10, 0, 0}, {11, 0, 0}, {12, 0, 1}, {13, 1, 1},
    };
    shot(2, 100, 100, 0, 0);
    for (auto t : timeline) {
        if (t.frame == 8) {
            shot(4, 200, 100, 0, 0);
        }
        DrawScene(screen);
        EXPECT_EQ(pixel(screen, 101, 101), SHOT[t.a]) << "A, frame " << t.frame;
        if (t.b >= 0) {
            EXPECT_EQ(pixel(screen, 201, 101), SHOT[t.b]) << "B, frame " << t.frame;
        }
    }
    EXPECT_EQ(disp[2].time, 3);
    EXPECT_EQ(disp[2].estado, 0);
    EXPECT_EQ(disp[4].time, 1);
    EXPECT_EQ(disp[4].estado, 1);
}

TEST_F(Scene, BannerOnEveryOtherOfTheFirstHundredFrames)
{
    for (int n = 1; n <= 110; n++) {
        PlayFrame();
        EXPECT_EQ(bannershown(), n % 2 == 0 && n <= 100) << "frame " << n;
    }
    EXPECT_EQ(leveltime, 0);
}

TEST_F(Scene, NoBannerDuringTheCountDownThenAgainOnTheNextLevel)
{
    leveltime = 0;  // the first level's banner is over
    ciclos = 5001;
    conjefe = 1;
    enemy(1, 3, 300, 100).impactos = 99;
    mibalax[0] = 310;
    mibalay[0] = 150;  // moved to 140 first, inside the boss
    PlayFrame();       // frame K: the boss is destroyed
    ASSERT_EQ(conjefe, 2);
    EXPECT_FALSE(bannershown()) << "frame K";
    for (int n = 1; n <= 51; n++) {
        PlayFrame();
        EXPECT_FALSE(bannershown()) << "frame K+" << n;
    }
    EXPECT_EQ(conjefe, 0) << "level 2 started in frame K+51";
    for (int n = 52; n <= 160; n++) {
        PlayFrame();
        EXPECT_EQ(bannershown(), n % 2 == 0 && n <= 150) << "frame K+" << n;
        if (n == 52) {
            expecttext("Level 2", 310, 240, nullptr);
        }
    }
}

TEST_F(Scene, ShipTimelineAfterAHit)
{
    struct {
        const char* what;
        int vidas;       // before the hit
        bool gainslife;  // a life gained while destroyed
        bool gameover;
    } cases[] = {
        {"lives left", 3, false, false},
        {"last life", 1, false, true},
        {"last life, a life gained meanwhile", 1, true, false},
    };
    for (auto c : cases) {
        InitEstados();
        estado = 1;
        conjefe = 1;  // no enemies come
        leveltime = 0;
        jugador.vidas = c.vidas;
        shot(0, 332, 409);  // moved onto the ship at (320, 400) in frame N
        PlayFrame();        // frame N
        ASSERT_EQ(jugador.activo, 0) << c.what;
        EXPECT_EQ(jugador.vidas, c.vidas - 1) << c.what;
        EXPECT_EQ(pixel(screen, 322, 402), SHIP) << c.what << ": drawn in the frame of the hit";
        int drawn = 0;
        int last = c.gameover ? 30 : 80;
        for (int n = 1; n <= last; n++) {
            if (c.gainslife && n == 10) {
                score = 2000;  // the extra life of this frame
            }
            PlayFrame();
            bool shown = pixel(screen, 322, 402) == SHIP;
            if (n < 30) {
                EXPECT_FALSE(shown) << c.what << ": frame N+" << n;
                EXPECT_EQ(jugador.activo, 0) << c.what << ": frame N+" << n;
                EXPECT_EQ(estado, 1) << c.what << ": frame N+" << n;
            } else if (n < 80) {
                EXPECT_EQ(shown, n % 2 == 0) << c.what << ": frame N+" << n;
                EXPECT_EQ(jugador.activo, 2) << c.what << ": frame N+" << n;
                drawn += shown;
            } else {
                EXPECT_TRUE(shown) << c.what << ": frame N+80";
                EXPECT_EQ(jugador.activo, 1) << c.what << ": frame N+80";
            }
            if (n == 30) {
                EXPECT_EQ(estado, c.gameover ? 0 : 1) << c.what;
                EXPECT_EQ(jugador.x, 320) << c.what;
                EXPECT_EQ(jugador.y, 400) << c.what;
                EXPECT_EQ(jugador.time, 50) << c.what;
                EXPECT_TRUE(shown) << c.what << ": the respawned ship is drawn in frame N+30";
            }
        }
        if (!c.gameover) {
            EXPECT_EQ(drawn, 25) << c.what;
            EXPECT_EQ(estado, 1) << c.what;
        }
    }
}

TEST_F(Scene, BlinkingShipOverAnEnemyIsHitOnceBackInPlay)
{
    // An enemy that stays over the ship leaves it alone while it blinks and
    // hits it in the first frame in which it is back in play.
    conjefe = 1;
    leveltime = 0;
    jugador.activo = 2;
    jugador.time = 3;
    enemy(0, 1, 330, 410);
    enemigo[0].dx = 0;
    enemigo[0].dy = 0;
    PlayFrame();  // time 2
    PlayFrame();  // time 1
    EXPECT_EQ(jugador.vidas, 3);
    PlayFrame();  // time 0: in play again before the scene is drawn
    EXPECT_EQ(jugador.vidas, 2);
    EXPECT_EQ(jugador.activo, 0);
}

}  // namespace
