// The frame loop as MainLoop runs it (PlayFrame, then the pacing wait) for a
// number of play frames of a real game with Left Shift held: the period of
// every frame, the wall and CPU time of its work outside the wait, and the
// process's CPU time over the run (which the polling wait fills).
//
//   corvane_pacing [--frames N] [--display]
// --display keeps the environment's video driver (for a run under X);
// otherwise the dummy driver.
#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "SDL.h"
#include "assets.h"
#include "game.h"
#include "rundata.h"
#include "state.h"

static long long threadcpuns()
{
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static double percentile(std::vector<long long> v, double p)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    size_t i = (size_t)(p / 100.0 * (double)(v.size() - 1) + 0.5);
    return (double)v[std::min(i, v.size() - 1)];
}

static void line(const char* what, const std::vector<long long>& v)
{
    long long sum = 0;
    for (long long x : v) {
        sum += x;
    }
    printf("  %-34s median %8.3f  p99 %8.3f  min %8.3f  max %8.3f  mean %8.3f ms\n", what,
           percentile(v, 50) / 1e6, percentile(v, 99) / 1e6, percentile(v, 0) / 1e6, percentile(v, 100) / 1e6,
           v.empty() ? 0.0 : (double)sum / (double)v.size() / 1e6);
}

static int live()
{
    int n = 0;
    for (int i = 0; i <= nmalos; i++) {
        n += enemigo[i].activo == 1;
    }
    for (int i = 0; i <= nbalas; i++) {
        n += mibalax[i] != 0;
    }
    for (int i = 0; i <= ndispenemigos; i++) {
        n += disp[i].activo == 1;
    }
    for (int i = 0; i <= nexplosiones; i++) {
        n += exp[i].activo == 1;
    }
    return n;
}

int main(int argc, char** argv)
{
    int frames = 1000;
    bool display = false;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--display") == 0) {
            display = true;
        } else {
            fprintf(stderr, "usage: %s [--frames N] [--display]\n", argv[0]);
            return 2;
        }
    }
    if (!display) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    if (getenv("SDL_AUDIODRIVER") == NULL) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::string what;
    std::string dir = choosedata(&what);
    if (chdir(dir.c_str()) != 0) {
        printf("cannot enter %s\n", dir.c_str());
        return 1;
    }
    if (!startgame()) {
        return 1;
    }
    char driver[32] = "?";
    SDL_VideoDriverName(driver, sizeof driver);

    score = 0;
    level = 1;
    estado = 1;
    LoadLevel(1);
    SDL_GetKeyState(NULL)[SDLK_LSHIFT] = 1;  // fire every frame, as a player would

    // A few unmeasured frames first, so the clock and the caches settle.
    const int warmup = 30;
    std::vector<long long> starts, work, cpu;
    long long livesum = 0;
    struct rusage before, after;
    for (int f = 0; f < warmup + frames + 1; f++) {
        if (f == warmup) {
            getrusage(RUSAGE_SELF, &before);
        }
        // Keep the game in play: no title screen, no game over.
        estado = 1;
        if (jugador.vidas < 1) {
            jugador.vidas = 3;
        }
        long long t = nowns();
        long long c = threadcpuns();
        PlayFrame();
        long long tw = nowns();
        long long cw = threadcpuns();
        if (f >= warmup) {
            starts.push_back(t);
            if (f < warmup + frames) {
                work.push_back(tw - t);
                cpu.push_back(cw - c);
                livesum += live();
            }
        }
        if (f < warmup + frames) {
            WaitFrame();
        }
    }
    getrusage(RUSAGE_SELF, &after);
    std::vector<long long> periods;
    for (size_t i = 1; i < starts.size(); i++) {
        periods.push_back(starts[i] - starts[i - 1]);
    }
    // Periods are counted short or long only beyond 50 us of 30 ms: the
    // wait ends within a poll of a millisecond boundary, so a period of
    // 30 ms on SDL's clock measures 30 ms give or take a microsecond.
    long long shorter = 0, longer = 0;
    for (long long p : periods) {
        shorter += p < 29950000LL;
        longer += p > 30050000LL;
    }
    double usedcpu = (after.ru_utime.tv_sec - before.ru_utime.tv_sec) + (after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
                     ((after.ru_utime.tv_usec - before.ru_utime.tv_usec) + (after.ru_stime.tv_usec - before.ru_stime.tv_usec)) / 1e6;

    printf("In-process frame loop: %d paced play frames, video driver %s, %s\n", frames, driver, what.c_str());
    printf("  live entities per frame: %.1f on average (of 30 slots), Left Shift held\n",
           (double)livesum / (double)frames);
    line("frame period (start to start)", periods);
    line("work outside the wait (wall)", work);
    line("work outside the wait (thread CPU)", cpu);
    printf("  periods under 29.95 ms: %lld, over 30.05 ms: %lld, of %zu (SDL 1.2's millisecond clock is\n"
           "  uneven once a second, so a 30-tick frame lasts 29 to 31 ms there)\n",
           shorter, longer, periods.size());
    printf("  process CPU over the run: %.3f ms per frame (the wait polls without sleeping)\n",
           usedcpu * 1e3 / frames);
    double p99 = percentile(periods, 99) / 1e6;
    printf("Goal: p99 frame period within 2 ms of 30 ms: %s (%.3f ms)\n",
           p99 >= 30.0 - 2.0 && p99 <= 30.0 + 2.0 ? "met" : "MISSED", p99);
    SDL_GetKeyState(NULL)[SDLK_LSHIFT] = 0;
    return 0;
}
