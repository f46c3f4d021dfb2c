// Opening the game's mixer: 22050 Hz, signed 16-bit little-endian samples,
// chunks of 4096, in mono on classic SDL and in stereo on SDL 1.2's
// compatibility library; shared by the game's main and the code that starts
// the game as main does (tests, benchmarks).
#ifndef CORVANE_MIXER_H
#define CORVANE_MIXER_H

// The channels the mixer is opened with: 1, or 2 on SDL 1.2's compatibility
// library (SDL 1.2's API over SDL 2, which reports itself as 1.2.50 or later).
// SDL_mixer 1.2 renders MIDI music in stereo and converts it for a mono
// device in a buffer sized for classic SDL's converter; SDL 2's converter
// needs more room, writes past that buffer and corrupts the heap on the
// first tune. In stereo the music needs no conversion at all, and the mono
// sound effects play alike on both channels.
int canalesmezclador();

// Mix_OpenAudio with the game's format: its result, negative on a failure.
int abremezclador();

#endif
