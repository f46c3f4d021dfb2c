// The movement rule of the game and of the sprite examples: arrow keys or
// joystick axes beyond +-10 move a position 5 pixels per frame within
// x 0..620 and y 0..460.
#ifndef CORVANE_CONTROLS_H
#define CORVANE_CONTROLS_H

#include "SDL.h"

// keys is SDL's key-state array; joyx and joyy are axes 0 and 1.
// Tests up, down, left, right in that order, each on the position as the
// tests before it left it.
void muevejugador(const Uint8* keys, int joyx, int joyy, int* x, int* y);

#endif
