#include "shooterdemo.h"

// Built in this order after nave and malo.
CSprite suelo[NUM_TILES];
CSprite mibala(1);
CSprite explode(8);

CFrame frsuelo[NUM_TILES];
CFrame bala;
CFrame ex1, ex2, ex3, ex4, ex5, ex6, ex7;

naveenemiga enemigo;
posicion balas[NBALAS];
signed char mapa[MAP_SIZE];
int indice;
int indice_in;

// static: the C library's exp() owns the external name.
static explosion exp;

void InitEstados()
{
    jugador.x = 300;
    jugador.y = 300;
    enemigo.x = 100;
    enemigo.y = 100;
    indice = VIEW_START;
    indice_in = 0;
    enemigo.estado = 1;
    exp.activo = 0;
    for (int i = 0; i <= NBALAS - 1; i++) {
        balas[i].x = 0;
        balas[i].y = 0;
    }
    // A missing file leaves the map all tile 0.
    leemapa("map.map", mapa);
}

int InitSprites()
{
    cargaen(&fnave, "minave.bmp", &nave);
    cargaen(&fmalo, "nave.bmp", &malo);
    cargaen(&frsuelo[0], "tile0.bmp", &suelo[0]);
    cargaen(&frsuelo[1], "tile1.bmp", &suelo[1]);
    cargaen(&frsuelo[2], "tile2.bmp", &suelo[2]);
    cargaen(&bala, "balas.bmp", &mibala);
    cargaen(&ex1, "explode1.bmp", &explode);
    cargaen(&ex2, "explode2.bmp", &explode);
    cargaen(&ex3, "explode3.bmp", &explode);
    cargaen(&ex4, "explode4.bmp", &explode);
    cargaen(&ex5, "explode5.bmp", &explode);
    cargaen(&ex6, "explode6.bmp", &explode);
    cargaen(&ex7, "explode7.bmp", &explode);
    return 0;
}

void mueveenemigo()
{
    // Two tests in one call: the step past 600 is taken back at once, so
    // x 600 is drawn twice and 38 once.
    if (enemigo.estado == 1) {
        enemigo.x += 2;
        if (enemigo.x > 600) {
            enemigo.estado = 2;
        }
    }
    if (enemigo.estado == 2) {
        enemigo.x -= 2;
        if (enemigo.x < 40) {
            enemigo.estado = 1;
        }
    }
}

void muevebalas()
{
    for (int i = 0; i <= NBALAS - 1; i++) {
        if (balas[i].x != 0) {
            balas[i].y -= 5;
            if (balas[i].y < 0) {
                balas[i].x = 0;
            }
        }
    }
}

void creadisparo()
{
    int libre = -1;
    for (int i = 0; i <= NBALAS - 1; i++) {
        if (balas[i].x == 0) {
            libre = i;
        }
    }
    if (libre != -1) {
        // From where the ship was drawn in this frame; a ship at x 0
        // leaves the slot free.
        balas[libre].x = nave.getx();
        balas[libre].y = nave.gety() - 15;
    }
}

void DrawScene(SDL_Surface* screen)
{
    // A map byte outside 0..2 names no tile sprite; its cell is skipped.
    scrollmapa(screen, mapa, &indice, &indice_in, suelo, NUM_TILES);

    nave.setx(jugador.x);
    nave.sety(jugador.y);
    nave.draw(screen);

    if (enemigo.estado != 0) {
        malo.setx(enemigo.x);
        malo.sety(enemigo.y);
        malo.draw(screen);
    }

    for (int i = 0; i <= NBALAS - 1; i++) {
        if (balas[i].x != 0) {
            mibala.setx(balas[i].x);
            mibala.sety(balas[i].y);
            mibala.draw(screen);
        }
    }

    if (exp.activo == 1) {
        explode.selframe(exp.nframe);
        explode.setx(exp.x);
        explode.sety(exp.y);
        explode.draw(screen);
        exp.nframe++;
        if (exp.nframe >= 7) {
            exp.activo = 0;
            done = 1;
        }
    }

    // Both tests use the sprites where they were last placed: malo stays
    // at the wreck once destroyed, and mibala at the highest live slot
    // drawn, so only that bullet can hit.
    if (malo.colision(nave) == 1) {
        done = 1;
    }
    if (malo.colision(mibala) == 1) {
        enemigo.estado = 0;
        exp.activo = 1;
        exp.nframe = 1;
        exp.x = enemigo.x;
        exp.y = enemigo.y;
    }

    SDL_Flip(screen);
}

void finaliza()
{
    // explode is left out: its pictures stay until the process ends.
    nave.finalize();
    malo.finalize();
    mibala.finalize();
    suelo[0].finalize();
    suelo[1].finalize();
    suelo[2].finalize();
    CloseJoystick();
}

void BeforeScene()
{
    mueveenemigo();
    muevebalas();
}

void AfterMove(const Uint8* keys)
{
    if (keys[SDLK_LSHIFT]) {
        creadisparo();
    }
}
