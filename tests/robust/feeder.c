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
 *   CORVANE_MIX_FILE=/path/file   every buffer that the program's audio
 *       callback fills (SDL_mixer's, in a program that mixes with it), in
 *       the format that the callback is given, before the SDL library
 *       converts it for its device (the compatibility library resamples it
 *       there): the program's own sound, buffer after buffer from the first
 *       that SDL asks for. /path/file.format gets one line, that format as
 *       the program's SDL_OpenAudio (or SDL_mixer's, made with the
 *       arguments of Mix_OpenAudio) got it: "rate format channels samples".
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

typedef int (*open_audio_fn)(SDL_AudioSpec *, SDL_AudioSpec *);
typedef void (*audio_callback_fn)(void *, Uint8 *, int);

static FILE *mix_file;
static audio_callback_fn program_callback;
static void *program_userdata;

/* On SDL's audio thread, in the program's callback's place. */
static void record_mix(void *unused, Uint8 *stream, int len)
{
    (void)unused;
    program_callback(program_userdata, stream, len);
    if (fwrite(stream, 1, (size_t)len, mix_file) != (size_t)len) {
        /* best effort: the test then reads a short mix */
    }
    fflush(mix_file);
}

static void write_mix_format(const char *path, const SDL_AudioSpec *spec)
{
    char format_path[4096];
    snprintf(format_path, sizeof format_path, "%s.format", path);
    FILE *f = fopen(format_path, "w");
    if (f != NULL) {
        fprintf(f, "%d %u %d %d\n", spec->freq, (unsigned)spec->format, spec->channels, spec->samples);
        fclose(f);
    }
}

/* SDL_mixer's own SDL_OpenAudio comes here too, so that a mixing program's
 * buffers are recorded as they leave SDL_mixer. */
EXPORT int SDL_OpenAudio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained)
{
    static open_audio_fn real_open;
    if (real_open == NULL) {
        real_open = (open_audio_fn)dlsym(RTLD_NEXT, "SDL_OpenAudio");
        if (real_open == NULL) {
            abort();
        }
    }
    const char *path = getenv("CORVANE_MIX_FILE");
    /* with a device open already SDL refuses another, and the open one
     * keeps its callback */
    if (path == NULL || *path == '\0' || desired == NULL || desired->callback == NULL ||
        SDL_GetAudioStatus() != SDL_AUDIO_STOPPED) {
        return real_open(desired, obtained);
    }
    if (mix_file == NULL) {
        mix_file = fopen(path, "wb");
        if (mix_file == NULL) {
            return real_open(desired, obtained);
        }
    }
    /* SDL keeps its own copy of the spec, so the program's callback can be
     * swapped out of it; the program's spec then gets its callback back,
     * with what SDL filled in (SDL 1.2 writes the buffer's size and silence
     * into the desired spec). */
    program_callback = desired->callback;
    program_userdata = desired->userdata;
    SDL_AudioSpec spec = *desired;
    spec.callback = record_mix;
    spec.userdata = NULL;
    int result = real_open(&spec, obtained);
    spec.callback = program_callback;
    spec.userdata = program_userdata;
    *desired = spec;
    if (result == 0) {
        if (obtained != NULL) {
            obtained->callback = program_callback;
            obtained->userdata = program_userdata;
        }
        write_mix_format(path, obtained != NULL ? obtained : desired);
    }
    return result;
}
