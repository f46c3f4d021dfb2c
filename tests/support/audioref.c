/* What the SDL 1.2 library in use makes of known sound, so that a program's
 * sound can be compared with the library's own for the same input. The
 * device is the one the environment selects (the disk driver in the
 * tests): classic SDL passes 16-bit samples at the device's format on
 * untouched, the compatibility library resamples and remixes them through
 * SDL 2 on their way to its device.
 *   raw RATE CHANNELS FILE   FILE's bytes through SDL_OpenAudio at RATE Hz,
 *                            signed 16-bit little-endian, CHANNELS, buffers
 *                            of 4096 frames, then silence; ends once four
 *                            buffers of silence have followed the sound
 *   chunk CHANNELS FILE      the WAV FILE as SDL_mixer holds it to play it,
 *                            opened at 22050 Hz, 16-bit, CHANNELS, chunks of
 *                            4096 (converted to that format by the library):
 *                            its samples on standard output
 *   pace RATE CHANNELS       silence at that format for about 1.5 s, then
 *                            prints the frames the device took per second
 * Exit status 1 and a line on standard error on a failure. SDL_mixer and SDL
 * are shut down at exit on every path, in the programs' order. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "SDL.h"
#include "SDL_mixer.h"

static const int BUFFER_FRAMES = 4096;
static const int SILENT_AFTER = 4;

static Uint8 *sound;
static long sound_length;
static long played;
static volatile int silent_buffers;
static volatile long taken;

static void fill(void *unused, Uint8 *stream, int len)
{
    (void)unused;
    long left = sound_length - played;
    long n = left < len ? left : len;
    if (n > 0) {
        memcpy(stream, sound + played, (size_t)n);
        played += n;
    } else {
        silent_buffers++;  /* no sound at all: pace has none */
    }
    memset(stream + n, 0, (size_t)(len - n));
    taken += len;
}

static int fail(const char *what)
{
    fprintf(stderr, "audioref: %s: %s\n", what, SDL_GetError());
    return 1;
}

static int read_file(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (f == NULL) {
        return 0;
    }
    fseek(f, 0, SEEK_END);
    sound_length = ftell(f);
    fseek(f, 0, SEEK_SET);
    sound = malloc(sound_length > 0 ? (size_t)sound_length : 1);
    int ok = sound != NULL && fread(sound, 1, (size_t)sound_length, f) == (size_t)sound_length;
    fclose(f);
    return ok;
}

static int open_raw(int rate, int channels)
{
    SDL_AudioSpec want;
    memset(&want, 0, sizeof want);
    want.freq = rate;
    want.format = AUDIO_S16LSB;
    want.channels = (Uint8)channels;
    want.samples = (Uint16)BUFFER_FRAMES;
    want.callback = fill;
    return SDL_OpenAudio(&want, NULL) == 0;
}

static void wait_for_silence(void)
{
    while (silent_buffers < SILENT_AFTER) {
        SDL_Delay(2);
    }
}

int main(int argc, char *argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: audioref raw RATE CHANNELS FILE | chunk CHANNELS FILE | pace RATE CHANNELS\n");
        return 2;
    }
    atexit(SDL_Quit);
    if (SDL_Init(SDL_INIT_AUDIO) < 0) {
        return fail("SDL_Init");
    }
    if (strcmp(argv[1], "raw") == 0 && argc == 5) {
        if (!read_file(argv[4])) {
            fprintf(stderr, "audioref: cannot read %s\n", argv[4]);
            return 1;
        }
        if (!open_raw(atoi(argv[2]), atoi(argv[3]))) {
            return fail("SDL_OpenAudio");
        }
        SDL_PauseAudio(0);
        wait_for_silence();
        SDL_CloseAudio();
    } else if (strcmp(argv[1], "chunk") == 0 && argc == 4) {
        if (Mix_OpenAudio(22050, AUDIO_S16LSB, atoi(argv[2]), BUFFER_FRAMES) < 0) {
            return fail("Mix_OpenAudio");
        }
        atexit(Mix_CloseAudio);
        Mix_Chunk *chunk = Mix_LoadWAV_RW(SDL_RWFromFile(argv[3], "rb"), 1);
        if (chunk == NULL) {
            return fail("Mix_LoadWAV_RW");
        }
        int written = fwrite(chunk->abuf, 1, chunk->alen, stdout) == chunk->alen;
        Mix_FreeChunk(chunk);
        if (!written || fflush(stdout) != 0) {
            fprintf(stderr, "audioref: cannot write the chunk\n");
            return 1;
        }
    } else if (strcmp(argv[1], "pace") == 0 && argc == 4) {
        int channels = atoi(argv[3]);
        if (!open_raw(atoi(argv[2]), channels)) {
            return fail("SDL_OpenAudio");
        }
        SDL_PauseAudio(0);
        SDL_Delay(500);  /* past the start, whose first buffers may come at once */
        long from = taken;
        Uint32 start = SDL_GetTicks();
        SDL_Delay(1000);
        long bytes = taken - from;
        Uint32 elapsed = SDL_GetTicks() - start;
        SDL_CloseAudio();
        printf("%.1f\n", (double)bytes / (2.0 * channels) * 1000.0 / (double)elapsed);
    } else {
        fprintf(stderr, "audioref: unknown or incomplete step %s\n", argv[1]);
        return 2;
    }
    return 0;
}
