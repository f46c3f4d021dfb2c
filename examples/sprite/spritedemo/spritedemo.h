// spritedemo: the player's ship moved over a black screen, and an enemy
// ship standing still; touching it ends the program.
#ifndef CORVANE_SPRITEDEMO_H
#define CORVANE_SPRITEDEMO_H

#include "skeleton.h"

extern posicion enemigo;  // the enemy's position
extern SDL_Rect rect;     // where the player was drawn last frame, painted black

#endif
