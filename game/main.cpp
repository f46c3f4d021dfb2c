// corvane: a vertical-scrolling shoot-'em-up. main starts SDL, the display,
// the mixer and the font engine, loads the assets and runs the screens.
#include <stdio.h>
#include <stdlib.h>

#include "SDL.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"
#include "assets.h"
#include "game.h"
#include "mixer.h"
#include "quitsignals.h"

// The Windows build plays full screen with double buffering, the Linux
// build in a window; nothing else differs between the two.
#ifdef CORVANE_WINDOWS_VIDEO
static const Uint32 VIDEO_FLAGS = SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN;
#else
static const Uint32 VIDEO_FLAGS = SDL_HWSURFACE;
#endif

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    TakeQuitSignals(QUIT_SIGNAL_CLOSES);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) < 0) {
        printf("No se pudo iniciar SDL: %s\n", SDL_GetError());
        return 1;
    }
    screen = SDL_SetVideoMode(640, 480, 24, VIDEO_FLAGS);
    if (screen == NULL) {
        printf("No se puede inicializar el modo gr\341fico: \n");
        return 1;
    }
    atexit(SDL_Quit);
    if (abremezclador() < 0) {
        printf("No se pudo iniciar SDL_Mixer: %s\n", SDL_GetError());
        return 1;
    }
    atexit(Mix_CloseAudio);
    if (TTF_Init() < 0) {
        printf("No se pudo iniciar SDL_ttf: %s\n", SDL_GetError());
        return 1;
    }
    atexit(TTF_Quit);

    inicializa();
    InitSprites();

    MainLoop();

    finaliza();
    return 0;
}
