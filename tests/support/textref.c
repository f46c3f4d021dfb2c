/* Renders a line of text the way SDL_ttf's shaded rendering does and
 * prints the result, so that a test can tell what a program should have
 * put on the screen without trusting the program's own drawing:
 *
 *   corvane_textref <font file> <size> <text>
 *
 * Output: "w h", then the 256 palette entries "r g b" (foreground on a pure
 * red background), then h lines of w palette indices. Index 0 is the
 * background.
 */
#include <stdio.h>
#include <stdlib.h>

#include "SDL.h"
#include "SDL_ttf.h"

int main(int argc, char *argv[])
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s <font> <size> <text>\n", argv[0]);
        return 2;
    }
    /* shut down at exit in the programs' order, on every path */
    atexit(SDL_Quit);
    if (TTF_Init() < 0) {
        fprintf(stderr, "TTF_Init: %s\n", SDL_GetError());
        return 1;
    }
    atexit(TTF_Quit);
    TTF_Font *font = TTF_OpenFont(argv[1], atoi(argv[2]));
    if (font == NULL) {
        fprintf(stderr, "TTF_OpenFont: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Color fg = {200, 200, 10, 0};
    SDL_Color bg = {255, 0, 0, 0};
    SDL_Surface *text = TTF_RenderText_Shaded(font, argv[3], fg, bg);
    if (text == NULL || text->format->BitsPerPixel != 8 || text->format->palette == NULL) {
        fprintf(stderr, "TTF_RenderText_Shaded: %s\n", SDL_GetError());
        return 1;
    }
    printf("%d %d\n", text->w, text->h);
    SDL_Palette *palette = text->format->palette;
    for (int i = 0; i < 256; i++) {
        SDL_Color c = i < palette->ncolors ? palette->colors[i] : bg;
        printf("%d %d %d\n", c.r, c.g, c.b);
    }
    SDL_LockSurface(text);
    for (int y = 0; y < text->h; y++) {
        const Uint8 *row = (const Uint8 *)text->pixels + y * text->pitch;
        for (int x = 0; x < text->w; x++) {
            printf(x ? " %d" : "%d", row[x]);
        }
        printf("\n");
    }
    SDL_UnlockSurface(text);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    return 0;
}
