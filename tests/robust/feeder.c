/* libcorvane_feeder.so: a program's ending input without a window, for the
 * robustness runs, loaded with LD_PRELOAD (alone or before the test
 * preload). Under SDL's dummy video driver no input event ever arrives, so
 * this library hands the program its events itself, counted in calls of
 * SDL_PollEvent (one empty poll per play frame in the game):
 *
 *   CORVANE_FEED=n:what,n:what,...   when the n-th call of SDL_PollEvent
 *       begins, queue (or do) what, in list order:
 *         key    a key-down of 'a' (starts a game, ends a key wait)
 *         esc    a key-down of Escape
 *         quit   a close request (SDL_QUIT)
 *         shift  Left Shift held from then on in SDL's keyboard state
 *         hang   this SDL_PollEvent never returns: the program stops
 *                polling, as one that hangs in its main loop
 *         hangexit  an exit handler that never returns; registered last,
 *                it runs first, as soon as the program begins to exit,
 *                and logs "atexit <n>" before it hangs
 *   CORVANE_FEED_LOG=/path/file   one line "<what> <n>" per item delivered,
 *       so a test can tell that the program was still polling when its
 *       ending input came.
 *   CORVANE_FEED_CLOCK=k   SDL_GetTicks runs k times faster, so a paced
 *       game plays k times more frames in the same time; the frames
 *       themselves are unchanged.
 *   CORVANE_MIX_FILE=/path/file   every buffer that SDL_mixer mixes, as
 *       the program's mixer format has it, before the SDL library converts
 *       it for its device (the compatibility library resamples it there):
 *       the program's own mix. /path/file.format gets one line, the
 *       arguments of the program's Mix_OpenAudio: "rate format channels
 *       chunksize".
 */
#define _GNU_SOURCE 1
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "SDL.h"

#define EXPORT __attribute__((visibility("default")))

typedef int (*poll_fn)(SDL_Event *);

static long polls;
static const char *next_item; /* the rest of CORVANE_FEED, NULL when done */
static int started;

static void feed_log(const char *what, size_t len)
{
    const char *path = getenv("CORVANE_FEED_LOG");
    if (path == NULL || *path == '\0') {
        return;
    }
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    char line[64];
    int n = snprintf(line, sizeof line, "%.*s %ld\n", (int)len, what, polls);
    if (n > 0 && write(fd, line, (size_t)n) < 0) {
        /* best effort: the test then sees the item as not delivered */
    }
    close(fd);
}

/* Sleeps for good; only a signal's default action or a kill ends it. */
static void hang(void)
{
    for (;;) {
        pause();
    }
}

static void hang_at_exit(void)
{
    feed_log("atexit", 6);
    hang();
}

static void push_key(SDLKey sym)
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    SDL_PushEvent(&event);
}

static void deliver(const char *what, size_t len)
{
    if (len == 3 && strncmp(what, "key", 3) == 0) {
        push_key(SDLK_a);
    } else if (len == 3 && strncmp(what, "esc", 3) == 0) {
        push_key(SDLK_ESCAPE);
    } else if (len == 4 && strncmp(what, "quit", 4) == 0) {
        SDL_Event event;
        memset(&event, 0, sizeof event);
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    } else if (len == 5 && strncmp(what, "shift", 5) == 0) {
        SDL_GetKeyState(NULL)[SDLK_LSHIFT] = 1;
    } else if (len == 4 && strncmp(what, "hang", 4) == 0) {
        feed_log(what, len);
        hang();
    } else if (len == 8 && strncmp(what, "hangexit", 8) == 0) {
        atexit(hang_at_exit);
    } else {
        return;
    }
    feed_log(what, len);
}

/* Delivers every item whose poll number has come. */
static void feed(void)
{
    if (!started) {
        started = 1;
        next_item = getenv("CORVANE_FEED");
    }
    while (next_item != NULL && *next_item != '\0') {
        char *end;
        long at = strtol(next_item, &end, 10);
        if (*end != ':' || at > polls) {
            if (*end != ':') {
                next_item = NULL; /* malformed: stop feeding */
            }
            return;
        }
        const char *what = end + 1;
        const char *comma = strchr(what, ',');
        size_t len = comma ? (size_t)(comma - what) : strlen(what);
        deliver(what, len);
        next_item = comma ? comma + 1 : NULL;
    }
}

EXPORT int SDL_PollEvent(SDL_Event *event)
{
    static poll_fn real_poll;
    if (real_poll == NULL) {
        real_poll = (poll_fn)dlsym(RTLD_NEXT, "SDL_PollEvent");
        if (real_poll == NULL) {
            abort();
        }
    }
    polls++;
    feed();
    return real_poll(event);
}

typedef Uint32 (*ticks_fn)(void);

EXPORT Uint32 SDL_GetTicks(void)
{
    static ticks_fn real_ticks;
    static Uint32 factor;
    if (real_ticks == NULL) {
        real_ticks = (ticks_fn)dlsym(RTLD_NEXT, "SDL_GetTicks");
        if (real_ticks == NULL) {
            abort();
        }
        const char *k = getenv("CORVANE_FEED_CLOCK");
        factor = k != NULL && atoi(k) > 0 ? (Uint32)atoi(k) : 1;
    }
    return real_ticks() * factor;
}

typedef int (*open_audio_fn)(int, Uint16, int, int);
typedef void (*postmix_fn)(void (*)(void *, Uint8 *, int), void *);

static FILE *mix_file;

static void write_mix(void *unused, Uint8 *stream, int len)
{
    (void)unused;
    if (fwrite(stream, 1, (size_t)len, mix_file) != (size_t)len) {
        /* best effort: the test then reads a short mix */
    }
    fflush(mix_file);
}

/* SDL_mixer is found at run time, so that the library also loads into the
 * programs that do not link it. */
EXPORT int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize)
{
    open_audio_fn real_open = (open_audio_fn)dlsym(RTLD_NEXT, "Mix_OpenAudio");
    if (real_open == NULL) {
        abort();
    }
    int result = real_open(frequency, format, channels, chunksize);
    const char *path = getenv("CORVANE_MIX_FILE");
    if (result == 0 && path != NULL && *path != '\0' && mix_file == NULL) {
        postmix_fn set_postmix = (postmix_fn)dlsym(RTLD_DEFAULT, "Mix_SetPostMix");
        mix_file = fopen(path, "wb");
        if (set_postmix != NULL && mix_file != NULL) {
            set_postmix(write_mix, NULL);
        }
        char format_path[4096];
        snprintf(format_path, sizeof format_path, "%s.format", path);
        FILE *f = fopen(format_path, "w");
        if (f != NULL) {
            fprintf(f, "%d %u %d %d\n", frequency, (unsigned)format, channels, chunksize);
            fclose(f);
        }
    }
    return result;
}
