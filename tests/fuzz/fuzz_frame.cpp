// Fuzz target: CFrame::load on any bytes, then the picture drawn at the
// display's corners and beyond, measured, and tested for contact with a
// sound picture and with itself.
#include <stdlib.h>

#include "csprite.h"
#include "fuzzsetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SDL_Surface* display = NULL;
    static CFrame other;
    if (display == NULL) {
        display = fuzzdisplay();
        std::string bmp = fuzzbmp(10, 10, 200, 30, 30);
        fuzzwrite("other.bmp", (const uint8_t*)bmp.data(), bmp.size());
        other.load("other.bmp");
    }
    if (fuzzhugebmp(data, size)) {
        return -1;
    }
    fuzzwrite("picture.bmp", data, size);
    CFrame frame;
    frame.load("picture.bmp");
    CSprite sprite(2);
    CSprite sound(1);
    sprite.addframe(frame);
    sound.addframe(other);
    static const int places[][2] = {{0, 0}, {-30, -30}, {630, 470}, {320, 240}, {-5000, 100}, {100, 40000}};
    int hits = 0;
    for (const auto& p : places) {
        sprite.setx(p[0]);
        sprite.sety(p[1]);
        sprite.draw(display);
        sound.setx(p[0] + 3);
        sound.sety(p[1] + 3);
        hits += sprite.colision(sound) + sprite.colision(sprite) + sound.colision(sprite);
        hits += sprite.getw() > 0 && sprite.geth() > 0;
    }
    SDL_Flip(display);
    frame.unload();
    free(sprite.sprite);
    free(sound.sprite);
    return hits >= 0 ? 0 : 1;
}
