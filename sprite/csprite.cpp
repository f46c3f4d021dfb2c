#include "csprite.h"

#include <stdlib.h>

#include "bmprows.h"

// A picture that could not be read becomes an empty picture of its own
// (0x0, display format): it draws nothing, measures 0x0, collides with
// nothing and is released by unload like any other, so no caller ever
// reads through a null picture.
static SDL_Surface* emptypicture()
{
    SDL_Surface* display = SDL_GetVideoSurface();
    if (display != NULL) {
        SDL_PixelFormat* fmt = display->format;
        SDL_Surface* empty = SDL_CreateRGBSurface(SDL_SWSURFACE, 0, 0, fmt->BitsPerPixel,
                                                  fmt->Rmask, fmt->Gmask, fmt->Bmask, fmt->Amask);
        if (empty != NULL) {
            return empty;
        }
    }
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 0, 0, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
}

// SDL 1.2 keeps a picture's bits per pixel in 8 bits and its row length
// (pitch) in 16, and takes a BMP header's values into them as they come: a
// bit count of 1048 becomes 24 bits of 131 bytes each, 4104 becomes 8 bits
// with no palette, a row too long for the pitch leaves it 0. It then holds
// a picture whose pixels it never read, or read as something else, and
// converting it reads far outside them. So a header is readable only when
// SDL takes it as written: whole, of 1, 4, 8, 15, 16, 24 or 32 bits per pixel,
// plain or in bit fields, a width whose row fits the 16-bit pitch at up to
// 4 bytes a pixel (the picture's, or its copy's in the display format; a
// negative width fails this too), and a height SDL can turn upright (not
// -2^31, which stays negative and overflows the box test), and rows that can
// all be in the file (rowsinfile): SDL 2, under the compatibility library,
// allocates and clears the whole picture a header claims before it reads a
// row. Reads from the source's position, and goes back there.
static bool readableheader(SDL_RWops* source)
{
    Uint8 header[54];
    int start = SDL_RWtell(source);
    int got = SDL_RWread(source, header, 1, sizeof header);
    SDL_RWseek(source, start, RW_SEEK_SET);
    if (got < 18 || header[0] != 'B' || header[1] != 'M') {
        return false;
    }
    Uint32 width, height, bits, compression;
    if (bmpnumber(header + 14, 4) == 12) {  // the old header, of 16-bit fields
        if (got < 26) {
            return false;
        }
        width = bmpnumber(header + 18, 2);
        height = bmpnumber(header + 20, 2);
        bits = bmpnumber(header + 24, 2);
        compression = 0;
    } else {
        if (got < 54) {
            return false;
        }
        width = bmpnumber(header + 18, 4);
        height = bmpnumber(header + 22, 4);
        bits = bmpnumber(header + 28, 2);
        compression = bmpnumber(header + 30, 4);
    }
    bool depth = bits == 1 || bits == 4 || bits == 8 || bits == 15 || bits == 16 || bits == 24 ||
                 bits == 32;
    bool coding = compression == 0 || compression == 3;  // plain, or bit fields
    return depth && coding && width <= 0xFFFF / 4 && height != 0x80000000 && rowsinfile(source);
}

void CFrame::load(const char* path)
{
    img = NULL;
    SDL_RWops* source = SDL_RWFromFile(path, "rb");
    if (source != NULL) {
        SDL_Surface* picture = NULL;
        if (readableheader(source)) {
            picture = SDL_LoadBMP_RW(source, 0);
        }
        SDL_RWclose(source);
        if (picture != NULL) {
            Uint32 key = SDL_MapRGB(picture->format, 255, 0, 0);
            SDL_SetColorKey(picture, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
            img = SDL_DisplayFormat(picture);
            SDL_FreeSurface(picture);
        }
    }
    if (img == NULL) {
        img = emptypicture();
    }
}

void CFrame::unload()
{
    SDL_FreeSurface(img);
}

CSprite::CSprite(int nf)
{
    sprite = (CFrame*)calloc(nf, sizeof(CFrame));
    nframes = nf;
    cont = 0;
    posx = 0;
    posy = 0;
    estado = 0;
}

CSprite::CSprite()
{
    sprite = (CFrame*)calloc(1, sizeof(CFrame));
    nframes = 1;
    cont = 0;
    posx = 0;
    posy = 0;
    estado = 0;
}

#ifdef CSPRITE_WITH_FINALIZE
void CSprite::finalize()
{
    for (int i = 0; i <= cont - 1; i++) {
        sprite[i].unload();
    }
}
#endif

void CSprite::addframe(CFrame frame)
{
    if (cont < nframes) {
        sprite[cont] = frame;
        cont++;
    }
}

void CSprite::selframe(int nf)
{
    if (nf >= 0 && nf <= nframes - 1) {
        estado = nf;
    }
}

void CSprite::draw(SDL_Surface* superficie)
{
    SDL_Rect destino;
    destino.x = (Sint16)posx;
    destino.y = (Sint16)posy;
    SDL_UpperBlit(sprite[estado].img, NULL, superficie, &destino);
}

int CSprite::colision(CSprite sp)
{
    int w1 = getw();
    int h1 = geth();
    int w2 = sp.getw();
    int h2 = sp.geth();
    int x1 = getx();
    int y1 = gety();
    int x2 = sp.getx();
    int y2 = sp.gety();
    if (x1 + w1 > x2 && y1 + h1 > y2 && x2 + w2 > x1 && y2 + h2 > y1) {
        return 1;
    }
    return 0;
}
