#include "csprite.h"

#include <stdlib.h>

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

void CFrame::load(const char* path)
{
    img = NULL;
    SDL_RWops* source = SDL_RWFromFile(path, "rb");
    if (source != NULL) {
        SDL_Surface* picture = SDL_LoadBMP_RW(source, 1);
        // A damaged header can leave SDL with a picture that its conversion
        // reads through (a bit count past 255 gives 8 bits or fewer per
        // pixel and no palette) or with a negative size (a height of -2^31),
        // which overflows the box test: such a picture counts as unreadable.
        if (picture != NULL && (picture->w < 0 || picture->h < 0 ||
                                (picture->format->BitsPerPixel <= 8 && picture->format->palette == NULL))) {
            SDL_FreeSurface(picture);
            picture = NULL;
        }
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
