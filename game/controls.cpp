/*
 * Turns held keys or joystick tilt into one bounded step per axis direction.
 */
#include "controls.h"

void muevejugador(const Uint8* keys, int joyx, int joyy, int* x, int* y)
{
    // The bound is tested before the step, so positions must stay multiples of 5: y 3 would become
    // -2.
    if ((keys[SDLK_UP] || joyy < -10) && *y > 0) {
        *y -= 5;
    }
    if ((keys[SDLK_DOWN] || joyy > 10) && *y < 460) {
        *y += 5;
    }
    if ((keys[SDLK_LEFT] || joyx < -10) && *x > 0) {
        *x -= 5;
    }
    if ((keys[SDLK_RIGHT] || joyx > 10) && *x < 620) {
        *x += 5;
    }
}
