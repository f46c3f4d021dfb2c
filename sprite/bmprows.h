// Whether a BMP's rows can all be in its file: shared by the sprite library
// and imagedemo, whose SDL_image reads a BMP by its content whatever the
// file is called.
#ifndef CORVANE_BMPROWS_H
#define CORVANE_BMPROWS_H

#include "SDL.h"

// False for a plain or bit-field BMP (of the 40-byte header or a longer
// one, or the old 12-byte one) whose rows cannot all lie between its pixel
// offset and the end of the source: height - 1 rows padded to 4 bytes, and
// the last row's own bytes. True for anything else, which this rule does
// not judge. Reads from the source's position, which is the file's start,
// and goes back there.
//
// SDL 1.2's compatibility library hands the load to SDL 2, which allocates
// and clears all that the header claims before it reads a row: a 118-byte
// file claiming 2 x 2^30 pixels took gigabytes there and stalled the start.
// Classic SDL only reserves the memory and fails once the rows run out, so
// a picture refused here never loaded on it. Both libraries load a 1- or
// 4-bit picture whose last row lacks its padding, and every other picture
// whose rows are there, so the last row's padding is not asked for.
bool rowsinfile(SDL_RWops* source);

// The little-endian number in count bytes of a header.
Uint32 bmpnumber(const Uint8* bytes, int count);

#endif
