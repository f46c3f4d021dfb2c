// Loading a WAV sound effect for SDL_mixer, shared by the game and sounddemo.
#ifndef CORVANE_WAVLOAD_H
#define CORVANE_WAVLOAD_H

#include "SDL_mixer.h"

// Mix_LoadWAV_RW of the file at path, which the mixer closes itself, once
// a first read has shown that SDL 1.2 can convert it: a WAV that it cannot
// is refused like a damaged one, with null and SDL's error set.
//
// SDL 1.2 converts a sound to the mixer's format through a table of ten
// steps (the filters of SDL_AudioCVT) whose end it never checks: a step for
// each change of sign, sample size and channel count, one for each halving
// or doubling of the rate, and an end mark. A WAV whose rate lies too far
// from the mixer's 22050 Hz needs more steps than the table holds, and the
// conversion writes past it and crashes. A WAV that claims no channels
// crashes the conversion too. The WAV with the most other steps (8 bits,
// four or six channels, mixed down to the game's one channel) still fits
// the table from 346 Hz up to 1411199 Hz, about 22050 / 64 to 22050 * 64;
// the bounds 22050 / 32 and 22050 * 32 keep a factor of two inside that on
// either side. WAVs of one or two channels have at least twice that room.
// SDL 1.2's compatibility library converts through SDL 2, which has no such
// table; the bounds hold there too, so that a file loads alike on both.
//
// Before that, a WAV whose chunks up to its samples run past the end of the
// file is refused the same way: classic SDL allocates what each chunk's
// header claims before it reads it, and fails once the file ends, so a
// data chunk claiming 2^31 bytes in a 2 KB file took 2 GB of address space
// (and a sanitizer's 256 MB of shadow for it) and loaded nothing. Such a
// WAV never loaded on classic SDL; SDL 2 under the compatibility library
// would play what is there, and now refuses it too, as on classic SDL.
//
// The file is read twice: whole by SDL_LoadWAV_RW for the check, then again
// by the mixer. Only WAVE data is checked: a file that SDL_LoadWAV_RW does
// not read goes to the mixer unchecked, which reads other formats too (AIFF
// among them) and refuses a damaged WAV by itself.
Mix_Chunk* cargasonido(const char* path);

#endif
