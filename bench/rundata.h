// The run directory of the benchmarks and the game's start-up, as main does
// it, on whatever video and audio drivers the environment names.
#ifndef CORVANE_BENCH_RUNDATA_H
#define CORVANE_BENCH_RUNDATA_H

#include <string>

// The generated game data when it is there (CORVANE_BENCH_DATA, else the
// build's own data directory), else a stand-in written to a temporary
// directory with pictures of the generated data's sizes. Returns the
// directory; describes the choice in *what.
std::string choosedata(std::string* what);

// Writes the stand-in data set into dir (created if missing).
bool writestandin(const std::string& dir);

// Starts SDL, the display (640x480x24), the mixer and the font engine as
// the game's main does, then inicializa and InitSprites. False on failure,
// with the reason printed. When steps is given, it receives the monotonic
// time after each of the 6 steps: SDL_Init, SDL_SetVideoMode,
// Mix_OpenAudio, TTF_Init, inicializa, InitSprites.
const int START_STEPS = 6;
bool startgame(long long* steps = nullptr);

// Monotonic clock in nanoseconds.
long long nowns();

#endif
