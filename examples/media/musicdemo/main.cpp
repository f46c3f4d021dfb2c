// musicdemo: a MIDI tune played with SDL_mixer, over and over until a key is pressed.
#include <stdio.h>
#include <stdlib.h>

#include "SDL.h"
#include "SDL_mixer.h"
#include "quitsignals.h"
#include "waitloops.h"

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    SDL_Surface *screen;
    Mix_Music *musica;
    SDL_Event event;
    int done;

    TakeQuitSignals(QUIT_SIGNAL_ENDS);
    done = 0;
    atexit(SDL_Quit);

    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        printf("No se pudo iniciar SDL: %s\n", SDL_GetError());
        exit(1);
    }

    screen = SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE);
    if (screen == NULL) {
        printf("No se puede inicializar el modo gr\341fico: %s \n", SDL_GetError());
        exit(1);
    }

    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096)) {
        printf("No se puede inicializar SDL_mixer %s\n", SDL_GetError());
        exit(1);
    }
    atexit(Mix_CloseAudio);

    musica = Mix_LoadMUS("musica.mid");
    if (musica == NULL) {
        printf("No pude cargar musica: %s\n", SDL_GetError());
        exit(1);
    }

    // -1: the tune starts again from its beginning each time it ends.
    Mix_PlayMusic(musica, -1);

    esperatecla(&event, &done);

    Mix_HaltMusic();
    Mix_FreeMusic(musica);

    return 0;
}
