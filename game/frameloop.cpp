#include "game.h"

#include "assets.h"
#include "controls.h"
#include "state.h"

int done = 0;
int estado = 0;
SDL_Surface* screen = NULL;
Uint32 ini_milisegundos;
Uint32 fin_milisegundos;
Uint32 frametime;
Sint16 joyx;
Sint16 joyy;

void ResetTimeBase()
{
    ini_milisegundos = SDL_GetTicks();
}

int CurrentTime()
{
    fin_milisegundos = SDL_GetTicks();
    // Unsigned subtraction stays right when SDL's counter wraps.
    return (int)(fin_milisegundos - ini_milisegundos);
}

static void empiezajuego()
{
    score = 0;
    level = 1;
    estado = 1;
    LoadLevel(1);
    Mix_PlayMusic(musica, -1);
}

void TitleEvents()
{
    SDL_Event event;
    // Every pending event is handled before estado and done are looked at
    // again, so a start press followed by Escape ends the program.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            done = 1;
        } else if (event.type == SDL_KEYDOWN) {
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                done = 1;
            } else {
                empiezajuego();
            }
        } else if (event.type == SDL_JOYBUTTONDOWN) {
            empiezajuego();
        }
    }
}

void TitleScreen()
{
    InitEstados();
    pantalla.setx(0);
    pantalla.sety(0);
    pantalla.draw(screen);
    SDL_Flip(screen);
    Mix_HaltMusic();
    while (estado == 0 && done == 0) {
        TitleEvents();
    }
}

void PlayFrame()
{
    ResetTimeBase();
    ciclos += 1;
    if (ciclos % 20 == 0 && conjefe == 0) {
        creaenemigo();
    }
    if (ciclos > 4999 && conjefe == 0) {
        creajefe();
        conjefe = 1;
    }
    if (conjefe == 2) {
        int antes = leveltime;
        leveltime -= 1;
        if (antes <= 0) {
            if (level > 2) {
                level = 1;
            }
            LoadLevel(level);
        }
    }
    muevenaves();
    DrawScene(screen);

    // Extra life: only a score resting exactly on a multiple of 2000; the
    // 10 points move it off the multiple, so it is granted once.
    if (score % 2000 == 0 && score > 0) {
        score += 10;
        jugador.vidas += 1;
    }

    Uint8* keys = SDL_GetKeyState(NULL);
    SDL_JoystickUpdate();
    joyx = SDL_JoystickGetAxis(joystick, 0);
    joyy = SDL_JoystickGetAxis(joystick, 1);
    muevejugador(keys, joyx, joyy, &jugador.x, &jugador.y);
    if (keys[SDLK_LSHIFT] && jugador.activo != 0) {
        creadisparo();
    }

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_JOYBUTTONDOWN && jugador.activo != 0) {
            creadisparo();
        }
        if (event.type == SDL_QUIT) {
            done = 1;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
            estado = 0;
        }
    }
}

void WaitFrame()
{
    do {
        frametime = CurrentTime();
    } while (frametime < FRAME_MS);
}

void MainLoop()
{
    while (done == 0) {
        if (estado == 0) {
            TitleScreen();
        } else {
            PlayFrame();
            WaitFrame();
        }
    }
}
