/* Test-only stand-ins for SDL and its companions, loaded with LD_PRELOAD into
 * a program under test; never linked into a program. Every function here
 * calls the real one (dlsym RTLD_NEXT) unless the environment says otherwise:
 *
 *   CORVANE_FAIL=Name1,Name2,...   those calls fail as the real ones do:
 *                                  SDL_SetError("fallo simulado de <Name>"),
 *                                  then -1 or NULL.
 *   CORVANE_RECORD=/path/file      one line per call of interest, appended
 *                                  in call order (see record() callers).
 *   CORVANE_FAKE_JOYSTICK=1        a joystick 0 that is always there; its
 *                                  axes come from CORVANE_JOY_AXES=x,y and
 *                                  SIGUSR1 queues a press of its button 0.
 *   CORVANE_FAKE_CD=offset,length  a CD drive 0 holding one audio track.
 *   CORVANE_RAND=n1,n2,...         rand() answers these numbers in turn.
 *
 * Only calls made by the program itself are recorded: a call that a library
 * makes from inside another intercepted call (Mix_CloseAudio closing SDL's
 * audio, say) is nested and left out, so the record shows what the
 * program's code and its atexit handlers did. Failures apply at any depth,
 * as a real failing call would.
 */
#define _GNU_SOURCE 1
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "SDL.h"
#include "SDL_image.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"

#define EXPORT __attribute__((visibility("default")))

static __thread int depth;

/* Looks the real function up once; aborts with a clear word when the
 * program does not link the library that defines it. */
static void *real(const char *name, void **slot)
{
    if (*slot == NULL) {
        *slot = dlsym(RTLD_NEXT, name);
        if (*slot == NULL) {
            static const char msg[] = "corvane_preload: real function not found: ";
            if (write(2, msg, sizeof msg - 1) < 0 || write(2, name, strlen(name)) < 0 ||
                write(2, "\n", 1) < 0) {
                /* nothing more to say */
            }
            abort();
        }
    }
    return *slot;
}

#define REAL(type, name) ((type)real(#name, &real_##name))

static int listed(const char *list, const char *name)
{
    if (list == NULL) {
        return 0;
    }
    size_t n = strlen(name);
    const char *p = list;
    while (*p != '\0') {
        const char *comma = strchr(p, ',');
        size_t len = comma ? (size_t)(comma - p) : strlen(p);
        while (len > 0 && (*p == ' ' || *p == '\t')) {
            p++;
            len--;
        }
        while (len > 0 && (p[len - 1] == ' ' || p[len - 1] == '\t')) {
            len--;
        }
        if (len == n && strncmp(p, name, n) == 0) {
            return 1;
        }
        if (comma == NULL) {
            break;
        }
        p = comma + 1;
    }
    return 0;
}

typedef void (*set_error_fn)(const char *fmt, ...);

/* Decides whether <name> fails; when it does, leaves SDL's error text as a
 * real failure would (TTF_SetError, IMG_SetError and Mix_SetError are
 * SDL_SetError). */
static int failing(const char *name)
{
    if (!listed(getenv("CORVANE_FAIL"), name)) {
        return 0;
    }
    set_error_fn set_error = (set_error_fn)dlsym(RTLD_DEFAULT, "SDL_SetError");
    if (set_error != NULL) {
        set_error("fallo simulado de %s", name);
    }
    return 1;
}

/* One line per call, written with a single write() on an O_APPEND file so
 * that lines from several threads and from atexit handlers never mix. */
static void record(const char *fmt, ...)
{
    if (depth > 0) {
        return;
    }
    const char *path = getenv("CORVANE_RECORD");
    if (path == NULL || *path == '\0') {
        return;
    }
    char line[256];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(line, sizeof line - 1, fmt, ap);
    va_end(ap);
    if (n < 0) {
        return;
    }
    if ((size_t)n > sizeof line - 2) {
        n = (int)(sizeof line - 2);
    }
    line[n++] = '\n';
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    if (write(fd, line, (size_t)n) < 0) {
        /* the record is best effort; the test sees the missing line */
    }
    close(fd);
}

#define ENTER() (depth++)
#define LEAVE() (depth--)

/* ---- fake joystick ---------------------------------------------------- */

static volatile sig_atomic_t button_pending;
static int joystick_open_count;
static char fake_joystick[64]; /* only its address is used */

static int fake_joy(void)
{
    const char *v = getenv("CORVANE_FAKE_JOYSTICK");
    return v != NULL && *v != '\0' && strcmp(v, "0") != 0;
}

static int is_fake_joystick(SDL_Joystick *j)
{
    return fake_joy() && j == (SDL_Joystick *)fake_joystick;
}

static void on_sigusr1(int sig)
{
    (void)sig;
    button_pending = 1;
}

__attribute__((constructor)) static void preload_start(void)
{
    if (fake_joy()) {
        struct sigaction sa;
        memset(&sa, 0, sizeof sa);
        sa.sa_handler = on_sigusr1;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGUSR1, &sa, NULL);
    }
}

static Sint16 axis_value(int axis)
{
    const char *v = getenv("CORVANE_JOY_AXES");
    long x = 0;
    long y = 0;
    if (v != NULL) {
        char *end = NULL;
        x = strtol(v, &end, 10);
        if (end != NULL && *end == ',') {
            y = strtol(end + 1, NULL, 10);
        }
    }
    long r = axis == 0 ? x : axis == 1 ? y : 0;
    if (r < -32768) {
        r = -32768;
    }
    if (r > 32767) {
        r = 32767;
    }
    return (Sint16)r;
}

/* ---- fake CD drive ---------------------------------------------------- */

static SDL_CD fake_cd;

static int fake_cd_wanted(int *offset, int *length)
{
    const char *v = getenv("CORVANE_FAKE_CD");
    if (v == NULL || *v == '\0') {
        return 0;
    }
    char *end = NULL;
    *offset = (int)strtol(v, &end, 10);
    *length = 0;
    if (end != NULL && *end == ',') {
        *length = (int)strtol(end + 1, NULL, 10);
    }
    return 1;
}

static int is_fake_cd(SDL_CD *cd)
{
    return cd == &fake_cd;
}

/* ---- SDL -------------------------------------------------------------- */

static void *real_SDL_Init;
EXPORT int SDL_Init(Uint32 flags)
{
    if (failing("SDL_Init")) {
        return -1;
    }
    ENTER();
    int r = REAL(int (*)(Uint32), SDL_Init)(flags);
    LEAVE();
    return r;
}

static void *real_SDL_Quit;
EXPORT void SDL_Quit(void)
{
    record("SDL_Quit");
    ENTER();
    REAL(void (*)(void), SDL_Quit)();
    LEAVE();
}

static void *real_SDL_SetVideoMode;
EXPORT SDL_Surface *SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    record("SDL_SetVideoMode %d %d %d 0x%08x", width, height, bpp, (unsigned)flags);
    if (failing("SDL_SetVideoMode")) {
        return NULL;
    }
    ENTER();
    SDL_Surface *r = REAL(SDL_Surface * (*)(int, int, int, Uint32), SDL_SetVideoMode)(width, height, bpp, flags);
    LEAVE();
    return r;
}

static void *real_SDL_OpenAudio;
EXPORT int SDL_OpenAudio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained)
{
    if (failing("SDL_OpenAudio")) {
        return -1;
    }
    ENTER();
    int r = REAL(int (*)(SDL_AudioSpec *, SDL_AudioSpec *), SDL_OpenAudio)(desired, obtained);
    LEAVE();
    return r;
}

static void *real_SDL_CloseAudio;
EXPORT void SDL_CloseAudio(void)
{
    record("SDL_CloseAudio");
    ENTER();
    REAL(void (*)(void), SDL_CloseAudio)();
    LEAVE();
}

static void *real_SDL_PollEvent;
EXPORT int SDL_PollEvent(SDL_Event *event)
{
    if (button_pending) {
        button_pending = 0;
        SDL_Event press;
        memset(&press, 0, sizeof press);
        press.type = SDL_JOYBUTTONDOWN;
        press.jbutton.type = SDL_JOYBUTTONDOWN;
        press.jbutton.which = 0;
        press.jbutton.button = 0;
        press.jbutton.state = SDL_PRESSED;
        int (*push)(SDL_Event *) = (int (*)(SDL_Event *))dlsym(RTLD_DEFAULT, "SDL_PushEvent");
        if (push != NULL) {
            push(&press);
        }
    }
    return REAL(int (*)(SDL_Event *), SDL_PollEvent)(event);
}

/* Joysticks */

static void *real_SDL_NumJoysticks;
EXPORT int SDL_NumJoysticks(void)
{
    if (fake_joy()) {
        return 1;
    }
    return REAL(int (*)(void), SDL_NumJoysticks)();
}

static void *real_SDL_JoystickOpen;
EXPORT SDL_Joystick *SDL_JoystickOpen(int index)
{
    record("SDL_JoystickOpen %d", index);
    if (failing("SDL_JoystickOpen")) {
        return NULL;
    }
    if (fake_joy()) {
        if (index != 0) {
            set_error_fn set_error = (set_error_fn)dlsym(RTLD_DEFAULT, "SDL_SetError");
            if (set_error != NULL) {
                set_error("Joystick index (%d) out of range", index);
            }
            return NULL;
        }
        joystick_open_count++;
        return (SDL_Joystick *)fake_joystick;
    }
    ENTER();
    SDL_Joystick *r = REAL(SDL_Joystick * (*)(int), SDL_JoystickOpen)(index);
    LEAVE();
    return r;
}

static void *real_SDL_JoystickOpened;
EXPORT int SDL_JoystickOpened(int index)
{
    if (fake_joy()) {
        return index == 0 && joystick_open_count > 0;
    }
    return REAL(int (*)(int), SDL_JoystickOpened)(index);
}

static void *real_SDL_JoystickClose;
EXPORT void SDL_JoystickClose(SDL_Joystick *joystick)
{
    record("SDL_JoystickClose");
    if (is_fake_joystick(joystick)) {
        if (joystick_open_count > 0) {
            joystick_open_count--;
        }
        return;
    }
    ENTER();
    REAL(void (*)(SDL_Joystick *), SDL_JoystickClose)(joystick);
    LEAVE();
}

static void *real_SDL_JoystickGetAxis;
EXPORT Sint16 SDL_JoystickGetAxis(SDL_Joystick *joystick, int axis)
{
    if (is_fake_joystick(joystick)) {
        return axis_value(axis);
    }
    return REAL(Sint16 (*)(SDL_Joystick *, int), SDL_JoystickGetAxis)(joystick, axis);
}

static void *real_SDL_JoystickUpdate;
EXPORT void SDL_JoystickUpdate(void)
{
    if (fake_joy()) {
        return;
    }
    REAL(void (*)(void), SDL_JoystickUpdate)();
}

/* The rest of the joystick interface, so that a program handing the fake
 * handle to any of them does not reach real SDL with it. */

static void *real_SDL_JoystickNumAxes;
EXPORT int SDL_JoystickNumAxes(SDL_Joystick *joystick)
{
    if (is_fake_joystick(joystick)) {
        return 2;
    }
    return REAL(int (*)(SDL_Joystick *), SDL_JoystickNumAxes)(joystick);
}

static void *real_SDL_JoystickNumButtons;
EXPORT int SDL_JoystickNumButtons(SDL_Joystick *joystick)
{
    if (is_fake_joystick(joystick)) {
        return 1;
    }
    return REAL(int (*)(SDL_Joystick *), SDL_JoystickNumButtons)(joystick);
}

static void *real_SDL_JoystickNumHats;
EXPORT int SDL_JoystickNumHats(SDL_Joystick *joystick)
{
    if (is_fake_joystick(joystick)) {
        return 0;
    }
    return REAL(int (*)(SDL_Joystick *), SDL_JoystickNumHats)(joystick);
}

static void *real_SDL_JoystickNumBalls;
EXPORT int SDL_JoystickNumBalls(SDL_Joystick *joystick)
{
    if (is_fake_joystick(joystick)) {
        return 0;
    }
    return REAL(int (*)(SDL_Joystick *), SDL_JoystickNumBalls)(joystick);
}

static void *real_SDL_JoystickGetButton;
EXPORT Uint8 SDL_JoystickGetButton(SDL_Joystick *joystick, int button)
{
    if (is_fake_joystick(joystick)) {
        return 0;
    }
    return REAL(Uint8 (*)(SDL_Joystick *, int), SDL_JoystickGetButton)(joystick, button);
}

static void *real_SDL_JoystickGetHat;
EXPORT Uint8 SDL_JoystickGetHat(SDL_Joystick *joystick, int hat)
{
    if (is_fake_joystick(joystick)) {
        return SDL_HAT_CENTERED;
    }
    return REAL(Uint8 (*)(SDL_Joystick *, int), SDL_JoystickGetHat)(joystick, hat);
}

static void *real_SDL_JoystickGetBall;
EXPORT int SDL_JoystickGetBall(SDL_Joystick *joystick, int ball, int *dx, int *dy)
{
    if (is_fake_joystick(joystick)) {
        return -1;
    }
    return REAL(int (*)(SDL_Joystick *, int, int *, int *), SDL_JoystickGetBall)(joystick, ball, dx, dy);
}

static void *real_SDL_JoystickIndex;
EXPORT int SDL_JoystickIndex(SDL_Joystick *joystick)
{
    if (is_fake_joystick(joystick)) {
        return 0;
    }
    return REAL(int (*)(SDL_Joystick *), SDL_JoystickIndex)(joystick);
}

static void *real_SDL_JoystickName;
EXPORT const char *SDL_JoystickName(int index)
{
    if (fake_joy()) {
        return index == 0 ? "corvane fake joystick" : NULL;
    }
    return REAL(const char *(*)(int), SDL_JoystickName)(index);
}

/* CD-ROM */

static void *real_SDL_CDNumDrives;
EXPORT int SDL_CDNumDrives(void)
{
    int offset;
    int length;
    if (fake_cd_wanted(&offset, &length)) {
        return 1;
    }
    return REAL(int (*)(void), SDL_CDNumDrives)();
}

static void *real_SDL_CDOpen;
EXPORT SDL_CD *SDL_CDOpen(int drive)
{
    record("SDL_CDOpen %d", drive);
    if (failing("SDL_CDOpen")) {
        return NULL;
    }
    int offset;
    int length;
    if (fake_cd_wanted(&offset, &length)) {
        if (drive != 0) {
            set_error_fn set_error = (set_error_fn)dlsym(RTLD_DEFAULT, "SDL_SetError");
            if (set_error != NULL) {
                set_error("Invalid CD-ROM drive index");
            }
            return NULL;
        }
        memset(&fake_cd, 0, sizeof fake_cd);
        fake_cd.id = 0;
        fake_cd.status = CD_STOPPED;
        fake_cd.numtracks = 1;
        fake_cd.track[0].id = 1;
        fake_cd.track[0].type = SDL_AUDIO_TRACK;
        fake_cd.track[0].offset = (Uint32)offset;
        fake_cd.track[0].length = (Uint32)length;
        /* the lead-out entry, as SDL fills it */
        fake_cd.track[1].id = 0xAA;
        fake_cd.track[1].offset = (Uint32)offset + (Uint32)length;
        return &fake_cd;
    }
    ENTER();
    SDL_CD *r = REAL(SDL_CD * (*)(int), SDL_CDOpen)(drive);
    LEAVE();
    return r;
}

static void *real_SDL_CDStatus;
EXPORT CDstatus SDL_CDStatus(SDL_CD *cdrom)
{
    record("SDL_CDStatus");
    if (is_fake_cd(cdrom)) {
        return CD_STOPPED;
    }
    ENTER();
    CDstatus r = REAL(CDstatus (*)(SDL_CD *), SDL_CDStatus)(cdrom);
    LEAVE();
    return r;
}

static void *real_SDL_CDPlay;
EXPORT int SDL_CDPlay(SDL_CD *cdrom, int start, int length)
{
    record("SDL_CDPlay %d %d", start, length);
    if (failing("SDL_CDPlay")) {
        return -1;
    }
    if (is_fake_cd(cdrom)) {
        fake_cd.status = CD_PLAYING;
        return 0;
    }
    ENTER();
    int r = REAL(int (*)(SDL_CD *, int, int), SDL_CDPlay)(cdrom, start, length);
    LEAVE();
    return r;
}

static void *real_SDL_CDStop;
EXPORT int SDL_CDStop(SDL_CD *cdrom)
{
    record("SDL_CDStop");
    if (is_fake_cd(cdrom)) {
        fake_cd.status = CD_STOPPED;
        return 0;
    }
    ENTER();
    int r = REAL(int (*)(SDL_CD *), SDL_CDStop)(cdrom);
    LEAVE();
    return r;
}

static void *real_SDL_CDClose;
EXPORT void SDL_CDClose(SDL_CD *cdrom)
{
    record("SDL_CDClose");
    if (is_fake_cd(cdrom)) {
        return;
    }
    ENTER();
    REAL(void (*)(SDL_CD *), SDL_CDClose)(cdrom);
    LEAVE();
}

/* ---- SDL_mixer -------------------------------------------------------- */

static void *real_Mix_OpenAudio;
EXPORT int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize)
{
    if (failing("Mix_OpenAudio")) {
        return -1;
    }
    ENTER();
    int r = REAL(int (*)(int, Uint16, int, int), Mix_OpenAudio)(frequency, format, channels, chunksize);
    LEAVE();
    return r;
}

static void *real_Mix_CloseAudio;
EXPORT void Mix_CloseAudio(void)
{
    record("Mix_CloseAudio");
    ENTER();
    REAL(void (*)(void), Mix_CloseAudio)();
    LEAVE();
}

static void *real_Mix_LoadWAV_RW;
EXPORT Mix_Chunk *Mix_LoadWAV_RW(SDL_RWops *src, int freesrc)
{
    if (failing("Mix_LoadWAV_RW")) {
        /* a real failing load still closes the source it was given */
        if (freesrc && src != NULL) {
            SDL_RWclose(src);
        }
        return NULL;
    }
    ENTER();
    Mix_Chunk *r = REAL(Mix_Chunk * (*)(SDL_RWops *, int), Mix_LoadWAV_RW)(src, freesrc);
    LEAVE();
    return r;
}

static void *real_Mix_FreeChunk;
EXPORT void Mix_FreeChunk(Mix_Chunk *chunk)
{
    record("Mix_FreeChunk");
    ENTER();
    REAL(void (*)(Mix_Chunk *), Mix_FreeChunk)(chunk);
    LEAVE();
}

static void *real_Mix_LoadMUS;
EXPORT Mix_Music *Mix_LoadMUS(const char *file)
{
    if (failing("Mix_LoadMUS")) {
        return NULL;
    }
    ENTER();
    Mix_Music *r = REAL(Mix_Music * (*)(const char *), Mix_LoadMUS)(file);
    LEAVE();
    return r;
}

static void *real_Mix_PlayMusic;
EXPORT int Mix_PlayMusic(Mix_Music *music, int loops)
{
    record("Mix_PlayMusic %d", loops);
    if (failing("Mix_PlayMusic")) {
        return -1;
    }
    ENTER();
    int r = REAL(int (*)(Mix_Music *, int), Mix_PlayMusic)(music, loops);
    LEAVE();
    return r;
}

static void *real_Mix_PlayChannelTimed;
EXPORT int Mix_PlayChannelTimed(int channel, Mix_Chunk *chunk, int loops, int ticks)
{
    if (failing("Mix_PlayChannelTimed")) {
        return -1;
    }
    ENTER();
    int r = REAL(int (*)(int, Mix_Chunk *, int, int), Mix_PlayChannelTimed)(channel, chunk, loops, ticks);
    LEAVE();
    return r;
}

static void *real_Mix_HaltMusic;
EXPORT int Mix_HaltMusic(void)
{
    record("Mix_HaltMusic");
    ENTER();
    int r = REAL(int (*)(void), Mix_HaltMusic)();
    LEAVE();
    return r;
}

static void *real_Mix_FreeMusic;
EXPORT void Mix_FreeMusic(Mix_Music *music)
{
    record("Mix_FreeMusic");
    ENTER();
    REAL(void (*)(Mix_Music *), Mix_FreeMusic)(music);
    LEAVE();
}

/* ---- SDL_ttf ---------------------------------------------------------- */

static void *real_TTF_Init;
EXPORT int TTF_Init(void)
{
    if (failing("TTF_Init")) {
        return -1;
    }
    ENTER();
    int r = REAL(int (*)(void), TTF_Init)();
    LEAVE();
    return r;
}

static void *real_TTF_Quit;
EXPORT void TTF_Quit(void)
{
    record("TTF_Quit");
    ENTER();
    REAL(void (*)(void), TTF_Quit)();
    LEAVE();
}

static void *real_TTF_OpenFont;
EXPORT TTF_Font *TTF_OpenFont(const char *file, int ptsize)
{
    if (failing("TTF_OpenFont")) {
        return NULL;
    }
    ENTER();
    TTF_Font *r = REAL(TTF_Font * (*)(const char *, int), TTF_OpenFont)(file, ptsize);
    LEAVE();
    return r;
}

static void *real_TTF_CloseFont;
EXPORT void TTF_CloseFont(TTF_Font *font)
{
    record("TTF_CloseFont");
    ENTER();
    REAL(void (*)(TTF_Font *), TTF_CloseFont)(font);
    LEAVE();
}

static void *real_TTF_RenderText_Shaded;
EXPORT SDL_Surface *TTF_RenderText_Shaded(TTF_Font *font, const char *text, SDL_Color fg, SDL_Color bg)
{
    if (failing("TTF_RenderText_Shaded")) {
        return NULL;
    }
    ENTER();
    SDL_Surface *r = REAL(SDL_Surface * (*)(TTF_Font *, const char *, SDL_Color, SDL_Color),
                          TTF_RenderText_Shaded)(font, text, fg, bg);
    LEAVE();
    return r;
}

/* ---- SDL_image -------------------------------------------------------- */

static void *real_IMG_Load;
EXPORT SDL_Surface *IMG_Load(const char *file)
{
    if (failing("IMG_Load")) {
        return NULL;
    }
    ENTER();
    SDL_Surface *r = REAL(SDL_Surface * (*)(const char *), IMG_Load)(file);
    LEAVE();
    return r;
}

/* ---------------------------------------------------------------- rand
 *   CORVANE_RAND=n1,n2,...   rand() answers these numbers in turn, over and
 *                            over, so that a game's enemies come where a
 *                            test wants them. Unset: the real rand. */
typedef int (*rand_fn)(void);
static void *real_rand;
static int rand_next;

EXPORT int rand(void)
{
    const char *list = getenv("CORVANE_RAND");
    if (list == NULL || *list == '\0') {
        return REAL(rand_fn, rand)();
    }
    int count = 1;
    for (const char *p = list; *p != '\0'; p++) {
        count += *p == ',';
    }
    const char *p = list;
    for (int i = rand_next % count; i > 0; i--) {
        p = strchr(p, ',') + 1;
    }
    rand_next++;
    return atoi(p);
}

/* ---------------------------------------------------------------- flips
 *   CORVANE_RECORD_FLIPS=/path/file   one line per SDL_Flip made by the
 *       program's main thread, for frame-pacing measurements:
 *         <start> <start_cpu> <flip_in> <flip_out> <wait> <wait_cpu>
 *       start: the program's last SDL_GetTicks before the flip (a paced
 *       frame's ResetTimeBase); flip_in and flip_out: around the real
 *       SDL_Flip; wait: the first SDL_GetTicks after it (where a pacing
 *       wait begins); the _cpu fields are the thread's CPU time at start
 *       and at wait. Nanoseconds of CLOCK_MONOTONIC and of
 *       CLOCK_THREAD_CPUTIME_ID. A line is written at its wait, outside the
 *       frame's work; a flip that no SDL_GetTicks follows is written at the
 *       next flip or at exit with wait and wait_cpu 0.
 *   Unset, SDL_Flip and SDL_GetTicks only pass through. */
#include <time.h>

static __thread int flips_main_thread;
static int flips_fd = -2; /* -2 not looked at yet, -1 not recording */
static long long flips_ticks, flips_ticks_cpu;
static int flips_pending;
static long long flips_start, flips_start_cpu, flips_in, flips_out;

__attribute__((constructor)) static void flips_start_up(void)
{
    flips_main_thread = 1; /* constructors run on the thread that loads the program */
}

static long long flips_clock(clockid_t id)
{
    struct timespec t;
    clock_gettime(id, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int flips_recording(void)
{
    if (flips_fd == -2) {
        const char *path = getenv("CORVANE_RECORD_FLIPS");
        flips_fd = -1;
        if (path != NULL && *path != '\0') {
            flips_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        }
    }
    return flips_fd >= 0 && flips_main_thread && depth == 0;
}

static void flips_write(long long wait, long long wait_cpu)
{
    char line[160];
    int n = snprintf(line, sizeof line, "%lld %lld %lld %lld %lld %lld\n", flips_start, flips_start_cpu,
                     flips_in, flips_out, wait, wait_cpu);
    flips_pending = 0;
    if (n > 0 && write(flips_fd, line, (size_t)n) < 0) {
        /* best effort, like the call record */
    }
}

static void *real_SDL_GetTicks;
EXPORT Uint32 SDL_GetTicks(void)
{
    if (flips_recording()) {
        long long now = flips_clock(CLOCK_MONOTONIC);
        long long cpu = flips_clock(CLOCK_THREAD_CPUTIME_ID);
        if (flips_pending) {
            flips_write(now, cpu);
        }
        flips_ticks = now;
        flips_ticks_cpu = cpu;
    }
    return REAL(Uint32 (*)(void), SDL_GetTicks)();
}

static void *real_SDL_Flip;
EXPORT int SDL_Flip(SDL_Surface *screen)
{
    if (!flips_recording()) {
        return REAL(int (*)(SDL_Surface *), SDL_Flip)(screen);
    }
    if (flips_pending) {
        flips_write(0, 0);
    }
    long long in = flips_clock(CLOCK_MONOTONIC);
    ENTER();
    int r = REAL(int (*)(SDL_Surface *), SDL_Flip)(screen);
    LEAVE();
    flips_out = flips_clock(CLOCK_MONOTONIC);
    flips_in = in;
    flips_start = flips_ticks;
    flips_start_cpu = flips_ticks_cpu;
    flips_pending = 1;
    return r;
}

__attribute__((destructor)) static void flips_finish(void)
{
    if (flips_fd >= 0 && flips_pending) {
        flips_write(0, 0);
    }
}
