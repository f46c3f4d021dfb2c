// Small fixtures for in-process tests: a display on SDL's dummy driver,
// solid-colour pictures written as BMP files, pixel reads and a scratch
// directory of the test's own.
#ifndef CORVANE_TEST_FIXTURES_H
#define CORVANE_TEST_FIXTURES_H

#include <string>

#include "SDL.h"

struct Rgb {
    Uint8 r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c);

const Rgb RED = {255, 0, 0};
const Rgb BLACK = {0, 0, 0};

// Starts SDL's video on the dummy driver with the 640x480x24 mode that every
// program asks for; returns the display surface.
SDL_Surface* opendisplay();

// Writes a w x h BMP of one colour. With keyleft, the left half is pure red.
void writebmp(const std::string& path, int w, int h, Rgb colour, bool keyleft = false);

// Writes raw bytes to a file, creating its directories.
void writefile(const std::string& path, const std::string& bytes);

// Creates the directories of path.
void makedirs(const std::string& path);

// A fresh empty directory under the system's temporary directory.
std::string scratchdir(const char* tag);

Rgb pixel(SDL_Surface* s, int x, int y);
void fill(SDL_Surface* s, Rgb colour);

#endif
