/*
 * Opens a font, then measures its line and closes an oversized one.
 */
#include "fontload.h"

TTF_Font* abrefuente(const char* path, int ptsize)
{
    TTF_Font* font = TTF_OpenFont(path, ptsize);
    // At 20 points a 1280-pixel line passes, 1281 does not.
    if (font != NULL && TTF_FontHeight(font) > 64 * ptsize) {
        TTF_CloseFont(font);
        SDL_SetError("Font lines of %s too tall for its size", path);
        return NULL;
    }
    return font;
}
