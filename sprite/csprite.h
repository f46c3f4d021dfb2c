// Frames and sprites: the picture types of the game and of the sprite examples.
//
// Built in two variants from this one source: the sprite examples' variant
// defines CSPRITE_WITH_FINALIZE and has CSprite::finalize; the game's has not.
#ifndef CSPRITE_H
#define CSPRITE_H

#include "SDL.h"

// One picture, read from a BMP file and converted to the display format,
// with pure red as its transparent colour. A plain value: copies share img.
class CFrame {
public:
    SDL_Surface* img;

    void load(const char* path);
    void unload();
};

// A positioned sprite holding a fixed-capacity array of frames.
class CSprite {
private:
    int posx;
    int posy;
    int estado;
    int nframes;
    int cont;

public:
    CFrame* sprite;

    CSprite(int nf);
    CSprite();
#ifdef CSPRITE_WITH_FINALIZE
    void finalize();
#endif
    void addframe(CFrame frame);
    void selframe(int nf);
    int frames() { return nframes - 1; }
    void setx(int x) { posx = x; }
    void sety(int y) { posy = y; }
    int getx() { return posx; }
    int gety() { return posy; }
    int getw() { return sprite[estado].img->w; }
    int geth() { return sprite[estado].img->h; }
    void draw(SDL_Surface* superficie);
    int colision(CSprite sp);
};

#endif
