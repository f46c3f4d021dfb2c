// What corvane loads once and keeps for the whole run: the global sprites,
// the frames of the fixed pictures, the font, the joystick, the music and
// the two sound effects.
#ifndef CORVANE_ASSETS_H
#define CORVANE_ASSETS_H

#include "SDL.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"
#include "csprite.h"

const int NUM_TILES = 10;  // tile sprites and tile frames, for tile numbers 0..9

extern CSprite suelo[NUM_TILES];  // one sprite per tile number
extern CSprite pantalla;          // the title picture
extern CSprite explode;           // explosion frames 0..6 in 12 slots; frame 0 is never shown
extern CSprite nave;              // the player's ship; its position is where it was last drawn
extern CSprite malo2;             // the diagonal enemy
extern CSprite malo3;             // the boss
extern CSprite malo1;             // the diving enemy, five animation frames
extern CSprite mibala;            // the player's bullet
extern CSprite dispene;           // the enemy shot, two alternating frames
extern CSprite life;              // the life icon

extern CFrame pant, ex1, ex2, ex3, ex4, ex5, ex6, ex7, dis, dis2, fnave;
extern CFrame fmalo1_1, fmalo1_2, fmalo1_3, fmalo1_4, fmalo1_5, fmalo2, fmalo3, bala, vida;
extern CFrame frsuelo[NUM_TILES];  // the current tile pictures, filled by LoadLevel

extern TTF_Font* fuente;         // "ariblk.ttf" at size 20
extern SDL_Joystick* joystick;   // joystick 0, or null when none is present
extern Mix_Music* musica;        // the game's music
extern Mix_Chunk* explosion;     // every explosion's sound
extern Mix_Chunk* disparo;       // every player shot's sound

void inicializa();
int InitSprites();
void finaliza();

#endif
