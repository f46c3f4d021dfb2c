// What both fuzz targets share: a display on SDL's dummy driver and a
// scratch directory of their own as the working directory.
#ifndef CORVANE_FUZZ_SETUP_H
#define CORVANE_FUZZ_SETUP_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "SDL.h"

// Starts the display once (640x480x24 on the dummy driver) and enters a
// fresh scratch directory; returns the display.
SDL_Surface* fuzzdisplay();

// Writes bytes to path (relative to the scratch directory), creating its
// directories.
void fuzzwrite(const std::string& path, const uint8_t* data, size_t size);

// A w x h BMP of one colour, as bytes.
std::string fuzzbmp(int w, int h, Uint8 r, Uint8 g, Uint8 b);

// BMP bytes whose header claims a picture so large that loading it only
// measures the machine's memory: such inputs are passed over.
bool fuzzhugebmp(const uint8_t* data, size_t size);

#endif
