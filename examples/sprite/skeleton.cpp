#include "skeleton.h"

#include <stdio.h>
#include <stdlib.h>

#include "controls.h"

SDL_Surface* screen;
CFrame fnave;
CFrame fmalo;
posicion jugador;
SDL_Joystick* joystick;
int joyx;
int joyy;
int done;

int StartUp()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        printf("No se pudo iniciar SDL: %s\n", SDL_GetError());
        return 1;
    }
    screen = SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE);
    if (screen == NULL) {
        // The fixed text alone: no SDL error text here.
        printf("No se puede inicializar el modo gr\341fico: \n");
        return 1;
    }
    atexit(SDL_Quit);
    // As in the game: a joystick moves the player when one is present.
    // Its button events stay ignored.
    if (SDL_NumJoysticks() > 0) {
        joystick = SDL_JoystickOpen(0);
    }
    InitEstados();
    InitSprites();
    return 0;
}

void RunFrame()
{
    BeforeScene();
    DrawScene(screen);

    Uint8* keys = SDL_GetKeyState(NULL);
    SDL_JoystickUpdate();
    // Without an open joystick SDL answers 0 for both axes.
    joyx = SDL_JoystickGetAxis(joystick, 0);
    joyy = SDL_JoystickGetAxis(joystick, 1);
    muevejugador(keys, joyx, joyy, &jugador.x, &jugador.y);
    AfterMove(keys);

    // The whole queue is read; done is looked at only by the loop's test.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            done = 1;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
            done = 1;
        }
    }
}

void cargaen(CFrame* frame, const char* path, CSprite* sprite)
{
    frame->load(path);
    sprite->addframe(*frame);
}

void dibujanaves(SDL_Surface* screen, int enemigox, int enemigoy)
{
    nave.setx(jugador.x);
    nave.sety(jugador.y);
    nave.draw(screen);

    malo.setx(enemigox);
    malo.sety(enemigoy);
    malo.draw(screen);

    if (malo.colision(nave) == 1) {
        done = 1;
    }
}

void CloseJoystick()
{
    if (SDL_JoystickOpened(0)) {
        SDL_JoystickClose(joystick);
    }
}
