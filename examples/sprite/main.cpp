// The one main of the sprite examples; each program links its own
// InitEstados, InitSprites, DrawScene and finaliza.
#include "skeleton.h"
#include "quitsignals.h"

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    TakeQuitSignals(QUIT_SIGNAL_CLOSES);
    if (StartUp() != 0) {
        return 1;
    }
    while (done == 0) {
        RunFrame();
    }
    finaliza();
    return 0;
}
