/* Calls SDL and its companions as a program under the test preload would
 * and prints what came back, one line per call, so that tests of the
 * preload itself can read its stand-ins' answers. Each argument is one
 * step:
 *   fail       each call that CORVANE_FAIL can break, with result and error
 *   joystick   the joystick interface on joystick 0
 *   button     a display, SIGUSR1 to itself, then the events one poll reads
 *   cd         the CD-ROM interface on drive 0
 *   handlers   registers the four shut-down calls with atexit
 *   version    which SDL 1.2 is linked at run time: "classic SDL 1.2.15", or
 *              "compatibility library 1.2.60" for SDL 1.2's API over SDL 2,
 *              which reports itself as 1.2.50 or later
 * and these, each one call as the programs make it, so that tests can expect
 * the error text of the SDL 1.2 library in use (classic SDL and the
 * compatibility library over SDL 2 word their failures differently):
 *   init FLAGS     SDL_Init(FLAGS), FLAGS in C notation (0x30)
 *   mixer CHANNELS Mix_OpenAudio(22050, AUDIO_S16LSB, CHANNELS, 4096)
 *   font FILE      TTF_Init, then TTF_OpenFont(FILE, 20)
 *   image FILE     IMG_Load(FILE)
 *   wav FILE       Mix_LoadWAV_RW(SDL_RWFromFile(FILE, "rb"), 1)
 *   music FILE     Mix_LoadMUS(FILE)
 *   mode           SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE)
 * Each prints "CALL RESULT ERROR" and leaves the error text as the call did,
 * so that a run of steps sees what the same calls in a program see.
 * Whatever the steps leave open is shut down at exit, as the programs' exit
 * handlers do.
 */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "SDL.h"
#include "SDL_image.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"

static void says(const char *call, long result)
{
    printf("%s %ld %s\n", call, result, SDL_GetError());
    SDL_ClearError();
}

/* as says, but the error text stays as the call left it */
static void tells(const char *call, long result)
{
    printf("%s %ld %s\n", call, result, SDL_GetError());
}

static void fail_step(void)
{
    SDL_Color white = {255, 255, 255, 0};
    says("SDL_Init", SDL_Init(0));
    says("SDL_SetVideoMode", SDL_SetVideoMode(16, 16, 0, 0) != NULL);
    says("SDL_OpenAudio", SDL_OpenAudio(NULL, NULL));
    says("Mix_OpenAudio", Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 1024));
    says("Mix_LoadWAV_RW", Mix_LoadWAV_RW(SDL_RWFromFile("probe.wav", "rb"), 1) != NULL);
    says("Mix_LoadMUS", Mix_LoadMUS("probe.mid") != NULL);
    says("TTF_Init", TTF_Init());
    says("TTF_OpenFont", TTF_OpenFont("probe.ttf", 10) != NULL);
    /* the real call would crash on the null font */
    const char *failing = getenv("CORVANE_FAIL");
    if (failing != NULL && strstr(failing, "TTF_RenderText_Shaded") != NULL) {
        says("TTF_RenderText_Shaded", TTF_RenderText_Shaded(NULL, "x", white, white) != NULL);
    }
    says("IMG_Load", IMG_Load("probe.jpg") != NULL);
    says("SDL_CDOpen", SDL_CDOpen(0) != NULL);
}

static void joystick_step(void)
{
    SDL_Init(SDL_INIT_JOYSTICK);
    printf("SDL_NumJoysticks %d\n", SDL_NumJoysticks());
    printf("SDL_JoystickOpened %d\n", SDL_JoystickOpened(0));
    SDL_Joystick *j = SDL_JoystickOpen(0);
    printf("SDL_JoystickOpen %d\n", j != NULL);
    printf("SDL_JoystickOpened %d\n", SDL_JoystickOpened(0));
    if (j != NULL) {
        SDL_JoystickUpdate();
        printf("SDL_JoystickGetAxis %d %d\n", SDL_JoystickGetAxis(j, 0), SDL_JoystickGetAxis(j, 1));
        SDL_JoystickClose(j);
    }
}

static void button_step(void)
{
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    SDL_SetVideoMode(16, 16, 0, 0);
    raise(SIGUSR1);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_JOYBUTTONDOWN) {
            printf("SDL_JOYBUTTONDOWN %d %d %d\n", event.jbutton.which, event.jbutton.button,
                   event.jbutton.state);
        }
    }
    printf("drained\n");
}

static void cd_step(void)
{
    SDL_Init(SDL_INIT_CDROM);
    printf("SDL_CDNumDrives %d\n", SDL_CDNumDrives());
    SDL_CD *cd = SDL_CDOpen(0);
    printf("SDL_CDOpen %d\n", cd != NULL);
    if (cd == NULL) {
        return;
    }
    printf("SDL_CDStatus %d\n", (int)SDL_CDStatus(cd));
    printf("tracks %d type %d offset %u length %u\n", cd->numtracks, cd->track[0].type,
           (unsigned)cd->track[0].offset, (unsigned)cd->track[0].length);
    printf("SDL_CDPlay %d\n", SDL_CDPlay(cd, (int)cd->track[0].offset, (int)cd->track[0].length));
    printf("SDL_CDStop %d\n", SDL_CDStop(cd));
    SDL_CDClose(cd);
}

static void version_step(void)
{
    const SDL_version *v = SDL_Linked_Version();
    int compat = SDL_VERSIONNUM(v->major, v->minor, v->patch) >= SDL_VERSIONNUM(1, 2, 50);
    printf("%s %d.%d.%d\n", compat ? "compatibility library" : "classic SDL", v->major, v->minor,
           v->patch);
}

static void handlers_step(void)
{
    SDL_Init(SDL_INIT_AUDIO);
    atexit(SDL_Quit);
    atexit(SDL_CloseAudio);
    atexit(TTF_Quit);
    atexit(Mix_CloseAudio);
}

/* Closes what the steps left open, in the order of the programs' exit
 * handlers: SDL_mixer, SDL_ttf, SDL. Left open at exit, the compatibility
 * library's audio thread runs on into SDL 2 while the exiting process
 * unloads it, and crashes. Only what is open is closed, so that the call
 * record of a run shows no shut-down call that did nothing. */
static void shut_down(void)
{
    while (Mix_QuerySpec(NULL, NULL, NULL)) {
        Mix_CloseAudio();
    }
    while (TTF_WasInit()) {
        TTF_Quit();
    }
    if (SDL_WasInit(SDL_INIT_EVERYTHING)) {
        SDL_Quit();
    }
}

/* One call of a step that takes an argument; returns 0 for an unknown step. */
static int call_step(const char *step, const char *arg)
{
    if (strcmp(step, "init") == 0) {
        tells("SDL_Init", SDL_Init((Uint32)strtoul(arg, NULL, 0)));
    } else if (strcmp(step, "mixer") == 0) {
        tells("Mix_OpenAudio", Mix_OpenAudio(22050, AUDIO_S16LSB, atoi(arg), 4096));
    } else if (strcmp(step, "font") == 0) {
        TTF_Init();
        tells("TTF_OpenFont", TTF_OpenFont(arg, 20) != NULL);
    } else if (strcmp(step, "image") == 0) {
        tells("IMG_Load", IMG_Load(arg) != NULL);
    } else if (strcmp(step, "wav") == 0) {
        tells("Mix_LoadWAV_RW", Mix_LoadWAV_RW(SDL_RWFromFile(arg, "rb"), 1) != NULL);
    } else if (strcmp(step, "music") == 0) {
        tells("Mix_LoadMUS", Mix_LoadMUS(arg) != NULL);
    } else {
        return 0;
    }
    return 1;
}

int main(int argc, char *argv[])
{
    setvbuf(stdout, NULL, _IONBF, 0);
    /* registered first, so that it runs after the handlers step's */
    atexit(shut_down);
    for (int i = 1; i < argc; i++) {
        if (i + 1 < argc && call_step(argv[i], argv[i + 1])) {
            i++;
        } else if (strcmp(argv[i], "fail") == 0) {
            fail_step();
        } else if (strcmp(argv[i], "joystick") == 0) {
            joystick_step();
        } else if (strcmp(argv[i], "button") == 0) {
            button_step();
        } else if (strcmp(argv[i], "cd") == 0) {
            cd_step();
        } else if (strcmp(argv[i], "mode") == 0) {
            tells("SDL_SetVideoMode", SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE) != NULL);
        } else if (strcmp(argv[i], "version") == 0) {
            version_step();
        } else if (strcmp(argv[i], "handlers") == 0) {
            handlers_step();
        } else {
            fprintf(stderr, "unknown step %s\n", argv[i]);
            return 2;
        }
        fflush(stdout);
    }
    return 0;
}
