// noisedemo: white noise from a callback of our own on SDL's raw audio device.
#include <stdio.h>
#include <stdlib.h>

#include "SDL.h"
#include "quitsignals.h"
#include "waitloops.h"

SDL_Surface *screen;
SDL_Event event;
int done;
SDL_AudioSpec *deseado;
SDL_AudioSpec *obtenido;

// Runs on SDL's audio thread, the only caller of rand: the generator is
// never seeded, so every run plays the same noise.
void FillNoise(void *userdata, Uint8 *stream, int len)
{
    (void)userdata;
    for (int i = 0; i < len; i++) {
        stream[i] = (Uint8)(rand() % 256);
    }
}

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    TakeQuitSignals(QUIT_SIGNAL_CLOSES);

#ifndef _WIN32
    // On Windows SDL's start-up shim shuts SDL down at exit; elsewhere
    // nothing would, so the program does it in the shim's place.
    atexit(SDL_Quit);
#endif

    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        printf("No se pudo inicializar SDL.\n");
        exit(1);
    }

    screen = SDL_SetVideoMode(640, 480, 0, SDL_ANYFORMAT);
    if (screen == NULL) {
        printf("No se pudo inicializar la ventana.\n");
        exit(1);
    }

    deseado = new SDL_AudioSpec();
    obtenido = new SDL_AudioSpec();

    // SDL works out the silence value and the buffer size itself.
    deseado->freq = 11025;
    deseado->format = AUDIO_S16LSB;
    deseado->channels = 1;
    deseado->samples = 4096;
    deseado->callback = FillNoise;
    deseado->userdata = NULL;

    if (SDL_OpenAudio(deseado, obtenido) < 0) {
        printf("No puedo abrir el dispositivo\n");
        delete deseado;
        delete obtenido;
        exit(1);
    }
    atexit(SDL_CloseAudio);

    // SDL keeps its own copy of the format and the callback.
    delete deseado;
    deseado = NULL;

    SDL_PauseAudio(0);

    esperacierre(&event, &done);

    delete obtenido;
    obtenido = NULL;

    return 0;
}
