// The skeleton shared by the four sprite examples: start-up, one pass of the
// unpaced main loop (draw, input, the player's move, events) and the
// joystick close at the end. Each program fills in the functions declared
// under "Per program" below; main.cpp strings it all together.
#ifndef CORVANE_SKELETON_H
#define CORVANE_SKELETON_H

#include "SDL.h"
#include "csprite.h"

// A position in pixels: the top-left corner of a sprite.
struct posicion {
    int x;
    int y;
};

// Globals of the skeleton, the same in every sprite example.
//
// Its two sprites are built before main and ahead of the program's own:
// nave, then malo, then the sprites that the program's file defines. They
// are defined here, inline, so that this order does not rest on the order
// of linking: each program's file includes this header before it defines
// its sprites, and C++ builds an inline variable ahead of a later one when
// its definition comes first in every file that defines the later one.
extern SDL_Surface* screen;     // the display; all drawing goes to it
inline CSprite nave(1);         // the player's ship, "minave.bmp"
inline CSprite malo(1);         // the enemy ship, "nave.bmp"
extern CFrame fnave;            // picture of nave
extern CFrame fmalo;            // picture of malo
extern posicion jugador;        // the player's position, moved by the arrows or the joystick
extern SDL_Joystick* joystick;  // joystick 0 when one is present, else null
extern int joyx;                // axis 0 of joystick as last read (0 without one)
extern int joyy;                // axis 1 of joystick as last read
extern int done;                // non-zero ends the main loop

// Per program.
void InitEstados();             // start state
int InitSprites();              // loads the pictures; always 0
void DrawScene(SDL_Surface* screen);  // one frame: draw, contact test, flip
void finaliza();                // releases the sprites' pictures, then CloseJoystick
// Hooks into the pass, empty in all but shooterdemo: BeforeScene runs first
// in every pass, AfterMove right after the player's move with the keyboard
// state read in that pass.
void BeforeScene();
void AfterMove(const Uint8* keys);

// Start-up: SDL with video and joystick, the 640x480x24 display, SDL_Quit
// at exit, joystick 0 if present, InitEstados, InitSprites. Returns 1 after
// printing the failure's message, else 0.
int StartUp();

// One pass of the main loop: BeforeScene, DrawScene, keyboard and joystick,
// the player's move, AfterMove, then every pending event.
void RunFrame();

// The last step of every finaliza: closes joystick 0 if it is open.
void CloseJoystick();

// Helpers for the programs' own functions.
// Loads path into frame and adds the frame to sprite.
void cargaen(CFrame* frame, const char* path, CSprite* sprite);
// Draws the player's ship at jugador and the enemy's at (enemigox, enemigoy),
// then ends the program when the two touch.
void dibujanaves(SDL_Surface* screen, int enemigox, int enemigoy);

#endif
