/*
 * Picks the mixer's channel count from the SDL library running, not the headers compiled against,
 * then opens it.
 */
#include "mixer.h"

#include "SDL.h"
#include "SDL_mixer.h"

int canalesmezclador()
{
    const SDL_version* linked = SDL_Linked_Version();
    if (SDL_VERSIONNUM(linked->major, linked->minor, linked->patch) >= SDL_VERSIONNUM(1, 2, 50)) {
        return 2;
    }
    return 1;
}

int abremezclador()
{
    return Mix_OpenAudio(22050, AUDIO_S16LSB, canalesmezclador(), 4096);
}
