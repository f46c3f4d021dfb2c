// The game played for a long time in-process, without the pacing wait, and
// level 2 loaded from broken files (the end-to-end runs never reach it).
#include <malloc.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "gamefixture.h"
#ifdef CORVANE_ALLOC_COUNT
#include "alloccount.h"
#endif

namespace {

// The play state's invariants after a play frame; "" when they hold.
std::string broken_invariant()
{
    if (nbalas != MAX_BALAS - 1 || nmalos != MAX_MALOS - 1 || nexplosiones != MAX_EXPLOSIONES - 1 ||
        ndispenemigos != MAX_DISPENEMIGOS - 1) {
        return "a last-index counter changed";
    }
    for (int b = 0; b <= nbalas; b++) {
        if (mibalax[b] < 0 || mibalax[b] > 620) {
            return "bullet " + std::to_string(b) + " at x " + std::to_string(mibalax[b]);
        }
    }
    for (int j = 0; j <= nmalos; j++) {
        const naveenemiga& e = enemigo[j];
        if (e.activo != 0 && e.activo != 1) {
            return "enemy " + std::to_string(j) + " activo " + std::to_string(e.activo);
        }
        if (e.activo == 1 && e.tipo != 0 && e.tipo != 1 && e.tipo != 3) {
            return "enemy " + std::to_string(j) + " of kind " + std::to_string(e.tipo);
        }
        if (e.activo == 1 && e.tipo == 0 && (e.nframe < 0 || e.nframe > malo1.frames())) {
            return "diving enemy " + std::to_string(j) + " at frame " + std::to_string(e.nframe);
        }
    }
    for (int k = 0; k <= nexplosiones; k++) {
        if (exp[k].activo == 1 && (exp[k].nframe < 1 || exp[k].nframe > 6)) {
            return "explosion " + std::to_string(k) + " at frame " + std::to_string(exp[k].nframe);
        }
    }
    for (int s = 0; s <= ndispenemigos; s++) {
        if (disp[s].activo == 1 && disp[s].estado != 0 && disp[s].estado != 1) {
            return "shot " + std::to_string(s) + " showing frame " + std::to_string(disp[s].estado);
        }
    }
    if (indice % 10 != 0 || indice < 10 || indice > 300 || indice_in % 2 != 0 || indice_in < 0 ||
        indice_in > 62) {
        return "view drawn at " + std::to_string(indice) + "+" + std::to_string(indice_in);
    }
    if (jugador.vidas < 0 || score < 0) {
        return "lives " + std::to_string(jugador.vidas) + ", score " + std::to_string(score);
    }
    if (jugador.x < 0 || jugador.x > 620 || jugador.y < 0 || jugador.y > 460) {
        return "ship at " + std::to_string(jugador.x) + "," + std::to_string(jugador.y);
    }
    return "";
}

// Heap memory in use, read while the audio thread is held between two
// mixes: counted exactly where the counter is built in; otherwise (under a
// sanitizer or valgrind, which keep their own heaps) as glibc reports it.
size_t inuse()
{
    SDL_LockAudio();
#ifdef CORVANE_ALLOC_COUNT
    size_t n = heapinuse();
#else
    size_t n = mallinfo2().uordblks;
#endif
    SDL_UnlockAudio();
    return n;
}

// SDL_ttf keeps a bounded cache of the glyphs it has rendered; every glyph
// that the game's texts can show goes into it before memory is compared.
void warmglyphs()
{
    SDL_Surface* text = TTF_RenderText_Shaded(fuente, "0123456789 Level", fgcolor, bgcolor);
    SDL_FreeSurface(text);
}

}  // namespace

class Soak : public GameTest {
protected:
    // Pushes the game on: a boss soon after each level starts, then bullets on
    // it until it falls, and a new game from the title when the lives run out.
    static void drive()
    {
        if (estado == 0) {
            // As a key press on the title does.
            pushkey(SDLK_a);
            TitleEvents();
        }
        if (conjefe == 0 && ciclos == 300) {
            ciclos = 4990;
        }
        if (conjefe == 1 && enemigo[1].activo == 1 && ciclos % 50 == 0) {
            // Over the boss: the next frame's drawing counts the hit.
            for (int b = 0; b <= nbalas; b++) {
                if (mibalax[b] == 0) {
                    mibalax[b] = enemigo[1].x > 0 && enemigo[1].x <= 620 ? enemigo[1].x : 1;
                    mibalay[b] = enemigo[1].y + 10;
                    break;
                }
            }
            if (enemigo[1].impactos < 90) {
                enemigo[1].impactos = 90;
            }
        }
    }
};

TEST_F(Soak, TwentyThousandFramesAcrossBothLevelsKeepTheStateValidAndMemoryFlat)
{
    const int FRAMES = 20000;
    warmglyphs();
    hold(SDLK_LSHIFT);
    int changes[3] = {0, 0, 0};  // level changes into level 1 and 2
    int busy[4] = {0, 0, 0, 0};  // frames with an enemy, a bullet, an explosion, a shot
    size_t baseline = 0;
    size_t last = 0;
    int frame = 0;
    for (; frame < 2 * FRAMES; frame++) {
        drive();
        int before = conjefe;
        PlayFrame();
        if (before == 2 && conjefe == 0) {
            // LoadLevel ran in this frame: a level change.
            changes[level]++;
            last = inuse();
            if (baseline == 0) {
                baseline = last;
            }
            if (frame >= FRAMES) {
                break;
            }
        }
        std::string why = broken_invariant();
        ASSERT_EQ(why, "") << "frame " << frame << ", level " << level;
        for (int j = 0; j <= nmalos; j++) {
            busy[0] += enemigo[j].activo == 1;
        }
        for (int b = 0; b <= nbalas; b++) {
            busy[1] += mibalax[b] != 0;
        }
        for (int k = 0; k <= nexplosiones; k++) {
            busy[2] += exp[k].activo == 1;
        }
        for (int s = 0; s <= ndispenemigos; s++) {
            busy[3] += disp[s].activo == 1;
        }
    }
    EXPECT_GE(frame, FRAMES);
    EXPECT_GE(changes[1], 4) << "changes into level 1";
    EXPECT_GE(changes[2], 4) << "changes into level 2";
    for (int i = 0; i < 4; i++) {
        EXPECT_GT(busy[i], 1000) << "entity kind " << i;
    }
    // Text surfaces freed every frame, replaced tile pictures released.
#ifdef CORVANE_ALLOC_COUNT
    EXPECT_EQ(last, baseline);
#else
    // glibc's own figure moves by a few bytes of block rounding.
    EXPECT_LE(last, baseline + 1024);
#endif
}

// One broken file of level 2, and what replaces it.
struct Broken {
    const char* what;
    const char* file;   // in levels/level2
    std::string bytes;  // the file's content
    bool remove;
};

void PrintTo(const Broken& b, std::ostream* os)
{
    *os << b.what << " (" << b.file << ")";
}

std::vector<Broken> brokenlevels()
{
    std::vector<Broken> cases;
    std::string sweep;
    for (int i = 0; i < MAP_BYTES; i++) {
        sweep += (char)((i * 7) % 256);
    }
    cases.push_back({"map missing", "map.map", "", true});
    cases.push_back({"map empty", "map.map", "", false});
    cases.push_back({"map of one byte", "map.map", "\x05", false});
    cases.push_back({"map of every byte value", "map.map", sweep, false});
    cases.push_back({"map of 255", "map.map", std::string(MAP_BYTES, '\xff'), false});
    cases.push_back({"map of 500 bytes", "map.map", sweep + std::string(100, '\x80'), false});
    const char* lines[] = {"15\n", "-3\n", "99999999999\n", "-99999999999\n", "\n9\n", "", "nueve\n", "4"};
    for (const char* line : lines) {
        cases.push_back({"descriptor", "level.dsc", line, false});
    }
    cases.push_back({"descriptor of 60 characters", "level.dsc", std::string(60, '9') + "\n", false});
    std::string binary;
    for (int i = 0; i < 256; i++) {
        binary += (char)i;
    }
    cases.push_back({"binary descriptor", "level.dsc", binary + "\n", false});
    cases.push_back({"descriptor missing", "level.dsc", "", true});
    // The frame corpus's 34-byte picture: bit count 1048 at 10240x256.
    const char* hex = "424d2d3a0400360000f80400000000d6d6d600280000000100000000180400000000";
    std::string bitcount1048;
    for (const char* p = hex; p[0] != '\0' && p[1] != '\0'; p += 2) {
        bitcount1048 += (char)strtol(std::string(p, 2).c_str(), NULL, 16);
    }
    const char* tiles[] = {"tile0.bmp", "tile3.bmp"};
    for (const char* tile : tiles) {
        cases.push_back({"tile missing", tile, "", true});
        cases.push_back({"tile empty", tile, "", false});
        cases.push_back({"tile of text", tile, "no es un dibujo\n", false});
        cases.push_back({"tile of a header only", tile, std::string("BM") + std::string(52, '\x01'), false});
        cases.push_back({"tile of bit count 1048", tile, bitcount1048, false});
    }
    return cases;
}

class BrokenLevel : public GameTest, public ::testing::WithParamInterface<Broken> {
protected:
    void TearDown() override
    {
        writelevel(2, 3);
        GameTest::TearDown();
    }
};

TEST_P(BrokenLevel, IsLoadedAndPlayedThroughAWholeScrollCycle)
{
    const Broken& b = GetParam();
    std::string path = rundir() + "/levels/level2/" + b.file;
    if (b.remove) {
        ASSERT_EQ(remove(path.c_str()), 0);
    } else {
        writefile(path, b.bytes);
    }
    hold(SDLK_LSHIFT);
    level = 2;
    LoadLevel(2);
    // The view's whole cycle: every map row from 39 up to 1 is drawn.
    for (int frame = 0; frame < 2 * 960; frame++) {
        jugador.vidas = 3;  // no game over: the level stays on screen
        PlayFrame();
        ASSERT_EQ(broken_invariant(), "") << "frame " << frame;
    }
    // And back to a sound level 1 with the tiles that level 2 left behind.
    level = 1;
    LoadLevel(1);
    frames(100);
    EXPECT_EQ(broken_invariant(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenLevel, ::testing::ValuesIn(brokenlevels()),
                         [](const ::testing::TestParamInfo<Broken>& info) {
                             return "case" + std::to_string(info.index);
                         });
