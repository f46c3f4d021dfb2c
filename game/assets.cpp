/*
 * Holds the game's global pictures and sounds and fills them at start. main calls inicializa for
 * the font, joystick and audio once SDL, the mixer and SDL_ttf are up, then InitSprites for the
 * pictures. The tile sprites get theirs later, from LoadLevel. finaliza runs before the libraries'
 * exit handlers.
 */
#include "assets.h"

#include <stdlib.h>
#include <time.h>

#include "fontload.h"
#include "wavload.h"

// Constructed before main in this order; no sprite is ever destroyed.
CSprite suelo[NUM_TILES];
CSprite pantalla(1);
CSprite explode(12);
CSprite nave(1);
CSprite malo2(1);
CSprite malo3(1);
CSprite malo1(5);
CSprite mibala(1);
CSprite dispene(2);
CSprite life(1);

CFrame pant, ex1, ex2, ex3, ex4, ex5, ex6, ex7, dis, dis2, fnave;
CFrame fmalo1_1, fmalo1_2, fmalo1_3, fmalo1_4, fmalo1_5, fmalo2, fmalo3, bala, vida;
CFrame frsuelo[NUM_TILES];

TTF_Font* fuente = NULL;
SDL_Joystick* joystick = NULL;
Mix_Music* musica = NULL;
Mix_Chunk* explosion = NULL;
Mix_Chunk* disparo = NULL;

void inicializa()
{
    // A null font is accepted: dibujatexto then draws no text and the game runs on.
    fuente = abrefuente("ariblk.ttf", 20);
    if (SDL_NumJoysticks() > 0) {
        joystick = SDL_JoystickOpen(0);
        // Lets button presses arrive as events, which TitleEvents and PlayFrame poll for.
        SDL_JoystickEventState(SDL_ENABLE);
    }
    musica = Mix_LoadMUS("sounds/rwvalkyr.mid");
    explosion = cargasonido("sounds/explosion.wav");
    disparo = cargasonido("sounds/disparo.wav");
}

static void cargaen(CFrame* frame, const char* path, CSprite* sprite)
{
    frame->load(path);
    sprite->addframe(*frame);
}

int InitSprites()
{
    srand((unsigned int)time(NULL));
    cargaen(&pant, "pics/pantalla.bmp", &pantalla);
    // The order of these calls gives the frame numbers that selframe takes: explode1.bmp is frame
    // 0, explode7.bmp frame 6.
    cargaen(&ex1, "pics/explode1.bmp", &explode);
    cargaen(&ex2, "pics/explode2.bmp", &explode);
    cargaen(&ex3, "pics/explode3.bmp", &explode);
    cargaen(&ex4, "pics/explode4.bmp", &explode);
    cargaen(&ex5, "pics/explode5.bmp", &explode);
    cargaen(&ex6, "pics/explode6.bmp", &explode);
    cargaen(&ex7, "pics/explode7.bmp", &explode);
    cargaen(&dis, "pics/dispene.bmp", &dispene);
    cargaen(&dis2, "pics/dispene2.bmp", &dispene);
    cargaen(&fnave, "pics/minave.bmp", &nave);
    cargaen(&fmalo1_1, "pics/enemy1_1.bmp", &malo1);
    cargaen(&fmalo1_2, "pics/enemy1_2.bmp", &malo1);
    cargaen(&fmalo1_3, "pics/enemy1_3.bmp", &malo1);
    cargaen(&fmalo1_4, "pics/enemy1_4.bmp", &malo1);
    cargaen(&fmalo1_5, "pics/enemy1_5.bmp", &malo1);
    cargaen(&fmalo2, "pics/nave2.bmp", &malo2);
    cargaen(&fmalo3, "pics/gordo.bmp", &malo3);
    cargaen(&bala, "pics/balas.bmp", &mibala);
    cargaen(&vida, "pics/life.bmp", &life);
    return 0;
}

void finaliza()
{
    // A font that failed to open is null; SDL_ttf must not be handed it.
    if (fuente != NULL) {
        TTF_CloseFont(fuente);
    }
    Mix_FreeMusic(musica);
    // False when inicializa found no joystick, which leaves nothing to close.
    if (SDL_JoystickOpened(0)) {
        SDL_JoystickClose(joystick);
    }
}
