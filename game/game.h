// corvane's screens and frame: the globals of the frame loop and the
// functions that run the title screen and one play frame, all defined in
// frameloop.cpp; and the three steps that a play frame and a game start
// call, each defined in a file of its own, named at its declaration.
#ifndef CORVANE_GAME_H
#define CORVANE_GAME_H

#include "SDL.h"

const Uint32 FRAME_MS = 30;  // a play frame lasts at least this long

extern int done;                  // non-zero ends the main loop
extern int estado;                // the screen shown: 0 title, 1 play
extern SDL_Surface* screen;       // the display surface
extern Uint32 ini_milisegundos;   // SDL's clock at the start of the current play frame
extern Uint32 fin_milisegundos;   // the clock as CurrentTime last read it
extern Uint32 frametime;          // milliseconds elapsed in the current play frame
extern Sint16 joyx;               // joystick axis 0, read once per play frame
extern Sint16 joyy;               // joystick axis 1

void ResetTimeBase();
int CurrentTime();

// The title screen: shows the title and handles events until a game starts
// or the program is told to end.
void TitleScreen();
// One pass of the title's event loop: handles every pending event.
void TitleEvents();
// One play frame, everything but the pacing wait.
void PlayFrame();
// The pacing wait: polls the clock until the frame has lasted FRAME_MS.
void WaitFrame();
// The main loop: title screens and paced play frames until done is set.
void MainLoop();

// Moves everything one frame. In movement.cpp.
void muevenaves();
// Draws one play frame, runs every collision test and flips the display.
// In scene.cpp.
void DrawScene(SDL_Surface* screen);
// Resets the play state and loads level l's map, descriptor and tiles.
// In level.cpp.
void LoadLevel(int l);

#endif
