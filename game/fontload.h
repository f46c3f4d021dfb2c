// Opening the TrueType font, shared by the game and textdemo.
#ifndef CORVANE_FONTLOAD_H
#define CORVANE_FONTLOAD_H

#include "SDL_ttf.h"

// TTF_OpenFont of path at ptsize, refused like a damaged font (null, and
// SDL's error set) when its line is more than 64 times its point size.
//
// SDL_ttf sizes a text's surface by the font's header: its units per em
// and its ascent and descent. A font whose header claims 16 units per em
// and an ascent of 32767 has lines some 41000 pixels high at 20 points, and
// every text drawn in it asks for a surface of hundreds of megabytes; SDL 2
// under the compatibility library allocates and clears each one, so the
// game took 467 MB and a fifth of a second a frame for its score. A font
// of 1024 units per em or more is never refused, whatever the ascent and
// descent its header claims (65535 units at most); a real font's line is
// little more than its size. A line of 64 times it keeps a text's surface
// under 100 MB, the widest that SDL 1.2's 16-bit row length allows.
TTF_Font* abrefuente(const char* path, int ptsize);

#endif
