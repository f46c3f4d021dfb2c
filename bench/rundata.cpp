/*
 * Finds the data directory for a benchmark run, builds a synthetic one when the generated data is
 * missing, and brings up the game's subsystems with a clock reading after each step. The picture
 * and sound writers assemble a whole file in a byte vector through the little-endian helpers, then
 * hand it to one function that puts it on disk. Success travels up as a bool through writestandin
 * to choosedata, which reports a failure in its description and still returns the directory.
 * startgame does not depend on that path.
 */
#include "rundata.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"
#include "assets.h"
#include "game.h"
#include "mixer.h"
#include "tilemap.h"

// Only differences between two readings mean anything, since the clock's zero point is
// unspecified; setting the wall clock does not make it jump.
long long nowns()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static bool isdir(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates each prefix that ends before a slash, then the whole path: "/tmp/a/pics" gives /tmp,
// /tmp/a and /tmp/a/pics. Starting at 1 skips the empty prefix of an absolute path. Results of
// mkdir are ignored because existing parents make it fail; a directory that is really missing
// shows up when a file in it cannot be opened.
static void makedirs(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); i++) {
        if (i == path.size() || path[i] == '/') {
            mkdir(path.substr(0, i).c_str(), 0755);
        }
    }
}

static bool writebytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (f == NULL) {
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also flushes the
    // buffer, so a full disk may be noticed only here.
    return fclose(f) == 0 && ok;
}

static void put16(std::vector<unsigned char>& b, unsigned v)
{
    b.push_back((unsigned char)(v & 0xFF));
    b.push_back((unsigned char)((v >> 8) & 0xFF));
}

// Low half first, so 22050 (0x5622) becomes the bytes 22 56 00 00 whatever the host's byte order.
static void put32(std::vector<unsigned char>& b, unsigned v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

struct Rgb {
    unsigned char r, g, b;
};

// A 24-bit BMP: a shaded disc of colour c on pure red (keyed out) when
// keyed, a textured opaque square otherwise, so that run-length encoding
// meets rows of varying runs as it does with real art.
static bool writebmp(const std::string& path, int w, int h, Rgb c, bool keyed)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 10 gives 30 bytes of pixels and a
    // stride of 32.
    int stride = (w * 3 + 3) & ~3;
    std::vector<unsigned char> b;
    b.push_back('B');
    b.push_back('M');
    put32(b, (unsigned)(54 + stride * h));
    put32(b, 0);
    // Pixels start after the 14-byte file header and the 40-byte info header.
    put32(b, 54);
    put32(b, 40);
    put32(b, (unsigned)w);
    put32(b, (unsigned)h);
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, (unsigned)(stride * h));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    // A positive height in the header means that rows are stored bottom-up, so the last row is
    // written first.
    for (int row = h - 1; row >= 0; row--) {
        for (int x = 0; x < w; x++) {
            double dx = (x + 0.5 - w / 2.0) / (w / 2.0);
            double dy = (row + 0.5 - h / 2.0) / (h / 2.0);
            // Squared distance from the centre, scaled so that 1.0 touches the middle of each
            // edge; the keyed disc stops at 0.9, just inside.
            double d = dx * dx + dy * dy;
            Rgb p = c;
            if (keyed && d > 0.9) {
                p = Rgb{255, 0, 0};
            } else {
                int shade = (int)(40 * (1.0 - d)) + ((x * 7 + row * 13) % 9);
                p.r = (unsigned char)(c.r / 2 + (shade * c.r) / 80);
                p.g = (unsigned char)(c.g / 2 + (shade * c.g) / 80);
                p.b = (unsigned char)(c.b / 2 + (shade * c.b) / 80);
                // A shaded pixel that came out pure red would be keyed out with the background, so
                // it is moved one step away.
                if (p.r == 255 && p.g == 0 && p.b == 0) {
                    p.r = 254;
                }
            }
            // 24-bit BMP pixels are stored blue, green, red.
            b.push_back(p.b);
            b.push_back(p.g);
            b.push_back(p.r);
        }
        for (int pad = w * 3; pad < stride; pad++) {
            b.push_back(0);
        }
    }
    return writebytes(path, b);
}

// A short mono 16-bit tone at the mixer's rate.
static bool writewav(const std::string& path, double hz, double seconds)
{
    int n = (int)(22050 * seconds);
    std::vector<unsigned char> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8, plus the samples. At
    // 0.15 seconds n is 3307, so the data takes 6614 bytes and this field holds 6650.
    put32(b, (unsigned)(36 + 2 * n));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, 22050);
    put32(b, 22050 * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, (unsigned)(2 * n));
    for (int i = 0; i < n; i++) {
        // Falls linearly from 1 towards 0, so the tone ends near silence rather than with a click.
        double fade = 1.0 - (double)i / n;
        int s = (int)(8000 * fade * sin(2 * M_PI * hz * i / 22050.0));
        // The mask keeps the low 16 bits of the two's complement value, so -1 is stored as FF FF.
        put16(b, (unsigned)(s & 0xFFFF));
    }
    return writebytes(path, b);
}

static bool copyfile(const std::string& from, const std::string& to)
{
    FILE* in = fopen(from.c_str(), "rb");
    if (in == NULL) {
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    fclose(in);
    return writebytes(to, bytes);
}

static bool writelevel(const std::string& dir, int l, int ntiles)
{
    std::string level = dir + "/levels/level" + std::to_string(l);
    makedirs(level);
    std::vector<unsigned char> map(MAP_BYTES);
    for (int k = 0; k < MAP_BYTES; k++) {
        // Values run from 0 to ntiles, matching the ntiles + 1 tile pictures written below; with
        // ntiles 5, k = 10 gives 71 % 6 = 5.
        map[k] = (unsigned char)((k * 7 + k / 10) % (ntiles + 1));
    }
    bool ok = writebytes(level + "/map.map", map);
    std::string dsc = std::to_string(ntiles) + "\n";
    // The call stands before ok, here and below, so that one failure does not stop the remaining
    // files from being written.
    ok = writebytes(level + "/level.dsc", std::vector<unsigned char>(dsc.begin(), dsc.end())) && ok;
    for (int t = 0; t <= ntiles; t++) {
        Rgb c = {(unsigned char)(30 + 20 * t), (unsigned char)(90 + 30 * l), (unsigned char)(60 + 15 * t)};
        ok = writebmp(level + "/tile" + std::to_string(t) + ".bmp", TILE_SIZE, TILE_SIZE, c, false) && ok;
    }
    return ok;
}

bool writestandin(const std::string& dir)
{
    makedirs(dir + "/pics");
    makedirs(dir + "/sounds");
    std::string pics = dir + "/pics/";
    // The sizes of the generated game pictures.
    bool ok = writebmp(pics + "pantalla.bmp", 640, 480, Rgb{40, 40, 90}, false);
    ok = writebmp(pics + "minave.bmp", 36, 36, Rgb{10, 200, 240}, true) && ok;
    for (int i = 1; i <= 5; i++) {
        ok = writebmp(pics + "enemy1_" + std::to_string(i) + ".bmp", 44, 44,
                      Rgb{200, (unsigned char)(20 * i), 10}, true) && ok;
    }
    ok = writebmp(pics + "nave2.bmp", 40, 40, Rgb{10, 10, 200}, true) && ok;
    ok = writebmp(pics + "gordo.bmp", 128, 96, Rgb{120, 0, 120}, true) && ok;
    ok = writebmp(pics + "balas.bmp", 36, 14, Rgb{250, 250, 250}, true) && ok;
    ok = writebmp(pics + "dispene.bmp", 10, 10, Rgb{250, 120, 0}, true) && ok;
    ok = writebmp(pics + "dispene2.bmp", 10, 10, Rgb{250, 160, 0}, true) && ok;
    for (int i = 1; i <= 7; i++) {
        ok = writebmp(pics + "explode" + std::to_string(i) + ".bmp", 48, 48,
                      Rgb{250, (unsigned char)(200 - 20 * i), 30}, true) && ok;
    }
    ok = writebmp(pics + "life.bmp", 18, 18, Rgb{0, 250, 0}, true) && ok;
    ok = writewav(dir + "/sounds/disparo.wav", 880, 0.15) && ok;
    ok = writewav(dir + "/sounds/explosion.wav", 110, 0.6) && ok;
    // Without this font on the machine the set counts as incomplete and writestandin returns
    // false.
    ok = copyfile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", dir + "/ariblk.ttf") && ok;
    ok = writelevel(dir, 1, 5) && ok;
    ok = writelevel(dir, 2, 3) && ok;
    return ok;
}

std::string choosedata(std::string* what)
{
    const char* forced = getenv("CORVANE_BENCH_DATA");
    std::string dir = forced != NULL && *forced != '\0' ? forced : CORVANE_BENCH_DEFAULT_DATA;
    if (isdir(dir + "/pics") && isdir(dir + "/levels")) {
        *what = "generated game data in " + dir;
        return dir;
    }
    // A writable array, because mkdtemp replaces the X's in place and returns a pointer to it.
    char pattern[] = "/tmp/corvane-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    std::string standin = made != NULL ? made : "/tmp/corvane-bench";
    if (!writestandin(standin)) {
        *what = "stand-in data in " + standin + " (incomplete: a file could not be written)";
    } else {
        *what = "stand-in data in " + standin + " (no generated data at " + dir + ")";
    }
    return standin;
}

bool startgame(long long* steps)
{
    // Gives the readings somewhere to go when the caller wants none, so the steps below need no
    // null tests.
    long long ignored[START_STEPS];
    if (steps == nullptr) {
        steps = ignored;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) < 0) {
        printf("SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    // Taken after SDL_Init, so timing that first step needs a reading of the caller's own from
    // before the call.
    steps[0] = nowns();
    screen = SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE);
    if (screen == NULL) {
        printf("SDL_SetVideoMode: %s\n", SDL_GetError());
        return false;
    }
    atexit(SDL_Quit);
    steps[1] = nowns();
    if (abremezclador() < 0) {
        printf("Mix_OpenAudio: %s\n", SDL_GetError());
        return false;
    }
    atexit(Mix_CloseAudio);
    steps[2] = nowns();
    if (TTF_Init() < 0) {
        printf("TTF_Init: %s\n", SDL_GetError());
        return false;
    }
    // Exit handlers run in reverse order of registration: fonts, then the mixer, then SDL itself,
    // which the other two rest on.
    atexit(TTF_Quit);
    steps[3] = nowns();
    inicializa();
    steps[4] = nowns();
    InitSprites();
    steps[5] = nowns();
    return true;
}
