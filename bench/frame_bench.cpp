// corvane's frame work against the physical cost of a frame, and the cost of
// its pieces, on SDL's dummy drivers (the display surface is plain memory, so
// the flip shows nothing and costs next to nothing).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"
#include "assets.h"
#include "game.h"
#include "rundata.h"
#include "state.h"
#include "tilemap.h"

namespace {

const int FRAME_BYTES = 640 * 480 * 3;

// Every table full and the banner on: seven enemies (the boss in slot 1
// when boss is set), seven bullets, eight shots, eight explosions. Nothing
// overlaps the ship or a bullet, so the frame's outcome, and its cost, is
// the same in every iteration.
void armbusy(bool boss)
{
    jugador.activo = 1;
    jugador.x = 320;
    jugador.y = 400;
    jugador.vidas = 3;
    jugador.time = 0;
    for (int i = 0; i <= nmalos; i++) {
        struct naveenemiga* e = &enemigo[i];
        e->activo = 1;
        e->x = 10 + 88 * i;
        e->tipo = i % 2;
        e->impactos = 0;
        if (e->tipo == 0) {
            // Alternately diving and climbing, so the animation runs too.
            e->estado = (i / 2) % 2;
            e->y = e->estado == 0 ? 40 : 150;
            e->dx = 0;
            e->dy = e->estado == 0 ? 5 : -3;
            e->nframe = e->estado == 0 ? 0 : 2;
        } else {
            e->estado = 0;
            e->y = 60 + 10 * i;
            e->dx = i < 3 ? 3 : -3;
            e->dy = 5;
            e->nframe = 0;
        }
    }
    if (boss) {
        struct naveenemiga* jefe = &enemigo[1];
        jefe->tipo = 3;
        jefe->x = 200;
        jefe->y = 100;
        jefe->dx = 3;
        jefe->dy = 0;
        jefe->estado = 0;
    }
    ciclos = 101;  // the boss does not fire in this frame
    for (int b = 0; b <= nbalas; b++) {
        mibalax[b] = 20 + 88 * b;
        mibalay[b] = 300 + 10 * b;
    }
    for (int s = 0; s <= ndispenemigos; s++) {
        struct disparo* d = &disp[s];
        d->activo = 1;
        d->x = 30 + 75 * s;
        d->y = 250 + 5 * s;
        d->dx = s % 2 ? 3 : -3;
        d->dy = 3;
        d->estado = s % 2;
        d->time = s % 5;
    }
    for (int k = 0; k <= nexplosiones; k++) {
        exp[k].activo = 1;
        exp[k].x = 10 + 78 * k;
        exp[k].y = 190 + 4 * k;
        exp[k].nframe = 1 + k % 6;
    }
    leveltime = 51;  // odd: the banner shows
    level = 1;
    score = 12340;
}

// The ship over the background, its three lives and a score of 0.
void armquiet()
{
    jugador.activo = 1;
    jugador.x = 320;
    jugador.y = 400;
    jugador.vidas = 3;
    jugador.time = 0;
    for (int i = 0; i <= nmalos; i++) {
        enemigo[i].activo = 0;
    }
    for (int b = 0; b <= nbalas; b++) {
        mibalax[b] = 0;
        mibalay[b] = 0;
    }
    for (int s = 0; s <= ndispenemigos; s++) {
        disp[s].activo = 0;
    }
    for (int k = 0; k <= nexplosiones; k++) {
        exp[k].activo = 0;
    }
    leveltime = 0;
    score = 0;
}

void frame(benchmark::State& state, void (*arm)())
{
    for (auto _ : state) {
        state.PauseTiming();
        arm();
        state.ResumeTiming();
        muevenaves();
        DrawScene(screen);
    }
}

void BM_Frame_busy(benchmark::State& state)
{
    frame(state, [] { armbusy(false); });
}

void BM_Frame_busy_boss(benchmark::State& state)
{
    frame(state, [] { armbusy(true); });
}

void BM_Frame_quiet(benchmark::State& state)
{
    frame(state, armquiet);
}

void BM_Move_busy(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        armbusy(false);
        state.ResumeTiming();
        muevenaves();
    }
}

// The physical floor of a frame: moving its bytes once.
void BM_Ref_memcpy_frame(benchmark::State& state)
{
    std::vector<unsigned char> from(FRAME_BYTES, 7);
    std::vector<unsigned char> to(FRAME_BYTES, 0);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), FRAME_BYTES);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FRAME_BYTES);
}

// A plain (unkeyed) blit of a full-screen surface of the display's format.
void BM_Ref_blit_fullscreen24(benchmark::State& state)
{
    SDL_PixelFormat* f = screen->format;
    SDL_Surface* full = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, f->BitsPerPixel, f->Rmask,
                                             f->Gmask, f->Bmask, f->Amask);
    SDL_FillRect(full, NULL, SDL_MapRGB(f, 30, 60, 90));
    for (auto _ : state) {
        SDL_Rect at = {0, 0, 0, 0};
        SDL_UpperBlit(full, NULL, screen, &at);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FRAME_BYTES);
    SDL_FreeSurface(full);
}

// The background step of every frame: scroll and 100 tile blits.
void BM_Piece_background(benchmark::State& state)
{
    for (auto _ : state) {
        scrollmapa(screen, mapa, &indice, &indice_in, suelo, NUM_TILES);
    }
}

// For comparison only, not what the game does: the same 100 tile blits
// from unkeyed copies of the tile pictures (a plain row copy instead of the
// run-length blitter).
void BM_Alt_background_unkeyed(benchmark::State& state)
{
    SDL_Surface* plain[NUM_TILES] = {};
    for (int t = 0; t < NUM_TILES; t++) {
        SDL_Surface* img = suelo[t].sprite[0].img;
        if (img != NULL) {
            plain[t] = SDL_ConvertSurface(img, img->format, SDL_SWSURFACE);
            SDL_SetColorKey(plain[t], 0, 0);
        }
    }
    for (auto _ : state) {
        avanzascroll(&indice, &indice_in);
        for (int i = 0; i < VIEW_ROWS; i++) {
            for (int j = 0; j < VIEW_COLS; j++) {
                int t = mapa[indice + VIEW_COLS * i + j];
                if (t >= 0 && t < NUM_TILES && plain[t] != NULL) {
                    SDL_Rect at = {(Sint16)(TILE_SIZE * j), (Sint16)(TILE_SIZE * (i - 1) + indice_in), 0, 0};
                    SDL_UpperBlit(plain[t], NULL, screen, &at);
                }
            }
        }
    }
    for (int t = 0; t < NUM_TILES; t++) {
        if (plain[t] != NULL) {
            SDL_FreeSurface(plain[t]);
        }
    }
}

// The score as DrawScene shows it: render, key, blit, free.
void BM_Piece_score_text(benchmark::State& state)
{
    for (auto _ : state) {
        SDL_Surface* t = TTF_RenderText_Shaded(fuente, "12340", fgcolor, bgcolor);
        SDL_Rect at = {530, 5, (Uint16)t->w, (Uint16)t->h};
        SDL_SetColorKey(t, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(t->format, 255, 0, 0));
        SDL_UpperBlit(t, NULL, screen, &at);
        SDL_FreeSurface(t);
    }
}

void BM_Piece_colision(benchmark::State& state)
{
    mibala.setx(100);
    mibala.sety(300);
    malo1.setx(300);
    malo1.sety(100);
    for (auto _ : state) {
        int hit = mibala.colision(malo1);
        benchmark::DoNotOptimize(hit);
    }
}

void drawone(benchmark::State& state, CSprite* s, int frame)
{
    s->setx(300);
    s->sety(200);
    s->selframe(frame);
    for (auto _ : state) {
        s->draw(screen);
        benchmark::ClobberMemory();
    }
}

void BM_Piece_draw_enemy(benchmark::State& state)
{
    drawone(state, &malo1, 2);
}

void BM_Piece_draw_boss(benchmark::State& state)
{
    drawone(state, &malo3, 0);
}

// The flip at the end of DrawScene, which on the dummy driver displays
// nothing (it still draws and erases SDL's software cursor).
void BM_Piece_flip_dummy(benchmark::State& state)
{
    for (auto _ : state) {
        SDL_Flip(screen);
    }
}

void BM_LoadLevel(benchmark::State& state)
{
    for (auto _ : state) {
        LoadLevel(1);
    }
}

// What inicializa and InitSprites load at start-up, loaded into frames and
// handles of the benchmark's own and released outside the timed region.
void BM_Startup_assets(benchmark::State& state)
{
    static const char* const pictures[] = {
        "pics/pantalla.bmp", "pics/explode1.bmp", "pics/explode2.bmp", "pics/explode3.bmp",
        "pics/explode4.bmp", "pics/explode5.bmp", "pics/explode6.bmp", "pics/explode7.bmp",
        "pics/dispene.bmp",  "pics/dispene2.bmp", "pics/minave.bmp",   "pics/enemy1_1.bmp",
        "pics/enemy1_2.bmp", "pics/enemy1_3.bmp", "pics/enemy1_4.bmp", "pics/enemy1_5.bmp",
        "pics/nave2.bmp",    "pics/gordo.bmp",    "pics/balas.bmp",    "pics/life.bmp"};
    const int n = sizeof pictures / sizeof pictures[0];
    CFrame frames[n];
    for (auto _ : state) {
        TTF_Font* font = TTF_OpenFont("ariblk.ttf", 20);
        Mix_Music* music = Mix_LoadMUS("sounds/rwvalkyr.mid");
        Mix_Chunk* boom = Mix_LoadWAV_RW(SDL_RWFromFile("sounds/explosion.wav", "rb"), 1);
        Mix_Chunk* shot = Mix_LoadWAV_RW(SDL_RWFromFile("sounds/disparo.wav", "rb"), 1);
        for (int i = 0; i < n; i++) {
            frames[i].load(pictures[i]);
        }
        SDL_Rect at = {0, 0, 0, 0};
        SDL_UpperBlit(frames[0].img, NULL, screen, &at);
        SDL_Flip(screen);
        state.PauseTiming();
        for (int i = 0; i < n; i++) {
            frames[i].unload();
        }
        if (font != NULL) {
            TTF_CloseFont(font);
        }
        Mix_FreeMusic(music);
        Mix_FreeChunk(boom);
        Mix_FreeChunk(shot);
        state.ResumeTiming();
    }
}

// The part of inicializa that dominates start-up: loading the MIDI music.
void BM_Startup_music(benchmark::State& state)
{
    for (auto _ : state) {
        Mix_Music* music = Mix_LoadMUS("sounds/rwvalkyr.mid");
        state.PauseTiming();
        Mix_FreeMusic(music);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Frame_busy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_busy_boss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_quiet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Move_busy)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Ref_memcpy_frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ref_blit_fullscreen24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Piece_background)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Alt_background_unkeyed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Piece_score_text)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Piece_colision)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Piece_draw_enemy)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Piece_draw_boss)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Piece_flip_dummy)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Startup_assets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Startup_music)->Unit(benchmark::kMicrosecond);

// Whether a run ended in an error: Google Benchmark 1.8 replaced the flag
// error_occurred by the reason skipped (Debian 12 has 1.7, Debian 13 1.9).
template <typename R>
static auto RunFailed(const R& run, int) -> decltype(run.error_occurred, bool())
{
    return run.error_occurred;
}
template <typename R>
static bool RunFailed(const R& run, long)
{
    return static_cast<bool>(run.skipped);
}

// The console report, keeping each benchmark's time per iteration (the
// median when repetitions are asked for) for the ratios at the end.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    // Colours only on a terminal.
    KeepingReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& report) override
    {
        ConsoleReporter::ReportRuns(report);
        for (const Run& run : report) {
            if (RunFailed(run, 0)) {
                continue;
            }
            std::string name = run.run_name.str();
            double s = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    seconds[name] = s;
                    medians_.insert(name);
                }
            } else if (medians_.count(name) == 0) {
                seconds[name] = s;
            }
        }
    }

private:
    std::set<std::string> medians_;
};

void ratios(const std::map<std::string, double>& t, long long startupns)
{
    auto get = [&](const char* name) {
        auto it = t.find(name);
        return it == t.end() ? 0.0 : it->second;
    };
    double memcpyframe = get("BM_Ref_memcpy_frame");
    double blit = get("BM_Ref_blit_fullscreen24");
    printf("\nRatios of a frame's work to the physical reference (wall time per frame):\n");
    printf("  %-22s %10s %12s %12s\n", "frame", "us", "x memcpy", "x blit24");
    for (const char* name : {"BM_Frame_busy", "BM_Frame_busy_boss", "BM_Frame_quiet"}) {
        double f = get(name);
        printf("  %-22s %10.1f %12.2f %12.2f\n", name + 3, f * 1e6, memcpyframe > 0 ? f / memcpyframe : 0.0,
               blit > 0 ? f / blit : 0.0);
    }
    printf("  reference: memcpy of a 640x480x3 frame %.1f us, full-screen 24-bit blit %.1f us\n",
           memcpyframe * 1e6, blit * 1e6);
    double busy = get("BM_Frame_busy");
    bool within3 = memcpyframe > 0 && busy <= 3 * memcpyframe;
    bool under1ms = busy > 0 && busy < 1e-3;
    printf("Goal: busy frame <= 3x memcpy: %s (%.2fx); busy frame < 1 ms: %s (%.3f ms)\n",
           within3 ? "met" : "MISSED", memcpyframe > 0 ? busy / memcpyframe : 0.0, under1ms ? "met" : "MISSED",
           busy * 1e3);
    printf("In-process start-up (SDL_Init .. first title flip, dummy drivers): %.1f ms\n", startupns / 1e6);
}

}  // namespace

int main(int argc, char** argv)
{
    long long t0 = nowns();
    // The frame is measured on plain memory, without a real display's flip.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string what;
    std::string dir = choosedata(&what);
    if (chdir(dir.c_str()) != 0) {
        printf("cannot enter %s\n", dir.c_str());
        return 1;
    }
    printf("Data: %s\n", what.c_str());

    long long started = nowns();
    long long steps[START_STEPS];
    if (!startgame(steps)) {
        return 1;
    }
    InitEstados();
    pantalla.setx(0);
    pantalla.sety(0);
    pantalla.draw(screen);
    SDL_Flip(screen);
    long long flipped = nowns();
    long long startup = flipped - started;
    static const char* const stepnames[START_STEPS] = {"SDL_Init", "SDL_SetVideoMode", "Mix_OpenAudio", "TTF_Init",
                                                       "inicializa", "InitSprites"};
    printf("Start-up steps:");
    long long previous = started;
    for (int i = 0; i < START_STEPS; i++) {
        printf(" %s %.1f ms;", stepnames[i], (steps[i] - previous) / 1e6);
        previous = steps[i];
    }
    printf(" title draw and flip %.1f ms\n", (flipped - previous) / 1e6);
    printf("Start-up in this process: %.1f ms (%.1f ms since main, data set-up included)\n", startup / 1e6,
           (nowns() - t0) / 1e6);
    if (fuente == NULL) {
        printf("the font did not open: the score text cannot be measured\n");
        return 1;
    }

    score = 0;
    level = 1;
    estado = 1;
    LoadLevel(1);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    ratios(reporter.seconds, startup);
    return 0;
}
