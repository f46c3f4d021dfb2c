// The tile map and its scrolling view, shared by the game and the scrolling
// sprite examples.
//
// A map file is 400 raw bytes: 40 rows of 10 tile numbers, row 0 first.
// The view is ten rows of 64x64 tiles starting at byte offset indice
// (a multiple of 10, 10..300), moved indice_in pixels (even, 0..62) down.
#ifndef CORVANE_TILEMAP_H
#define CORVANE_TILEMAP_H

#include <stdio.h>

#include "SDL.h"
#include "csprite.h"

const int MAP_BYTES = 400;    // bytes of a map file that are read
const int MAP_SIZE = 401;     // elements of a map in memory; the last is never filled
const int TILE_SIZE = 64;     // pixels, both ways
const int VIEW_ROWS = 10;
const int VIEW_COLS = 10;
const int VIEW_START = 300;   // offset of the view after a reset: rows 30..39

// Fills the first 400 bytes of map from the file at path, read in text mode
// in a single read. A missing file leaves the map as it was, a short one
// replaces only the bytes it holds. Returns 1 when the file opened.
int leemapa(const char* path, signed char* map);

// One step of the scroll: 2 pixels down, one map row towards the start of
// the file every 32 frames, back to offset 300 after offset 10.
void avanzascroll(int* indice, int* indice_in);

// Draws the ten rows of the view onto screen with one sprite per tile
// number: numtiles is how many sprites tiles holds (10 in the game, 3 in
// the examples), tile numbers 0..numtiles-1. A cell whose number names no
// tile sprite, or whose sprite holds no picture, is left undrawn.
void dibujamapa(SDL_Surface* screen, const signed char* map, int indice, int indice_in,
                CSprite* tiles, int numtiles);

// The scroll-and-draw step of every play frame: avanzascroll, then dibujamapa.
void scrollmapa(SDL_Surface* screen, const signed char* map, int* indice, int* indice_in,
                CSprite* tiles, int numtiles);

#endif
