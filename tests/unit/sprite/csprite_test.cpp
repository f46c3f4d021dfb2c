// The sprite library: frames, capacity, selection, drawing and the box test.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "csprite.h"
#include "fixtures.h"

namespace {

// Fixture shared by the tests below: a display surface painted black, a scratch directory for the
// BMP files, and a counter that keeps their names apart.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = opendisplay();
        // A fatal failure here makes gtest skip the test body, so no test draws on a null surface.
        ASSERT_NE(screen, nullptr);
        dir = scratchdir("sprite");
        fill(screen, BLACK);
    }

    // A frame loaded from a fresh w x h BMP of one colour.
    CFrame picture(int w, int h, Rgb colour, bool keyleft = false)
    {
        // The counter gives each picture its own file, p0.bmp, p1.bmp and so on, so one test can
        // hold several without overwriting any.
        std::string path = dir + "/p" + std::to_string(count++) + ".bmp";
        writebmp(path, w, h, colour, keyleft);
        CFrame f;
        f.load(path.c_str());
        return f;
    }

    SDL_Surface* screen = nullptr;
    std::string dir;
    int count = 0;
};

// Neither colour is the pure red used as the key nor the black background, so a drawn pixel can be
// told from a skipped one.
const Rgb BLUE = {0, 0, 200};
const Rgb GREEN = {0, 200, 0};

TEST_F(SpriteTest, LoadedPictureIsInDisplayFormatAndKeyedOnRed)
{
    CFrame f = picture(12, 7, BLUE);
    ASSERT_NE(f.img, nullptr);
    EXPECT_EQ(f.img->w, 12);
    EXPECT_EQ(f.img->h, 7);
    EXPECT_EQ(f.img->format->BitsPerPixel, screen->format->BitsPerPixel);
    EXPECT_TRUE(f.img->flags & SDL_SRCCOLORKEY);
    // The key is compared as a mapped pixel value because the number that stands for red depends
    // on the surface's format.
    EXPECT_EQ(f.img->format->colorkey, SDL_MapRGB(f.img->format, 255, 0, 0));
    f.unload();
}

TEST_F(SpriteTest, FullSpriteKeepsItsFirstFrame)
{
    CSprite s(1);
    s.addframe(picture(10, 10, BLUE));
    // The only slot is taken, so this frame is dropped. Had it replaced the first, the width would
    // be 20 and (15, 15) would be green.
    s.addframe(picture(20, 20, GREEN));
    EXPECT_EQ(s.getw(), 10);
    s.draw(screen);
    EXPECT_EQ(pixel(screen, 5, 5), BLUE);
    EXPECT_EQ(pixel(screen, 15, 15), BLACK);
}

TEST_F(SpriteTest, FramesIsTheLastIndexOfTheCapacity)
{
    CSprite s(12);
    for (int i = 0; i < 7; i++) {
        s.addframe(picture(4, 4, BLUE));
    }
    // Seven frames are in, yet the result is 12 - 1 = 11: it follows the size given to the
    // constructor, not the number added.
    EXPECT_EQ(s.frames(), 11);
    CSprite d;
    EXPECT_EQ(d.frames(), 0);
}

TEST_F(SpriteTest, SelframeOutsideTheCapacityKeepsTheSelection)
{
    CSprite s(5);
    // Frame i is i + 1 pixels wide, so getw() reveals which frame is selected.
    for (int w = 1; w <= 5; w++) {
        s.addframe(picture(w, 1, BLUE));
    }
    struct {
        int select;
        int width;  // width of the frame selected afterwards
    } cases[] = {{4, 5}, {5, 5}, {-1, 5}, {0, 1}, {2, 3}, {99, 3}};
    // The cases share one sprite and depend on their order: 4 selects width 5, 5 and -1 leave it
    // there, 0 gives 1, 2 gives 3, and 99 keeps 3.
    for (auto c : cases) {
        s.selframe(c.select);
        EXPECT_EQ(s.getw(), c.width) << "selframe(" << c.select << ")";
    }
}

TEST_F(SpriteTest, BoxTestIsStrict)
{
    CFrame ten = picture(10, 10, BLUE);
    struct {
        int x2, y2;
        int hit;
    } cases[] = {
        {10, 0, 0},   // shared edge
        {9, 0, 1},    // one column of overlap
        {9, 10, 0},   // the row just below
        {10, 10, 0},  // shared corner
        {-10, 0, 0},  // shared edge on the left
        {-9, -9, 1},
        {0, 0, 1},
    };
    for (auto c : cases) {
        CSprite a(1), b(1);
        a.addframe(ten);
        b.addframe(ten);
        b.setx(c.x2);
        b.sety(c.y2);
        // Sprite a is never moved and is expected at (0, 0), covering columns 0 to 9. With b at x
        // = 9 they share column 9; at x = 10 they only touch.
        EXPECT_EQ(a.colision(b), c.hit) << "(" << c.x2 << ", " << c.y2 << ")";
        EXPECT_EQ(b.colision(a), c.hit) << "symmetric at (" << c.x2 << ", " << c.y2 << ")";
    }
}

TEST_F(SpriteTest, ACopyOfItselfCollidesUnlessThePictureIsEmpty)
{
    CSprite one(1), empty(1);
    one.addframe(picture(1, 1, BLUE));
    one.setx(100);
    EXPECT_EQ(one.colision(one), 1);

    CFrame missing;
    missing.load((dir + "/no-such.bmp").c_str());
    empty.addframe(missing);
    EXPECT_EQ(empty.colision(empty), 0);
    EXPECT_EQ(one.colision(empty), 0);
}

TEST_F(SpriteTest, DrawingIsClippedAtTheSurfaceEdges)
{
    CSprite s(1);
    s.addframe(picture(40, 40, BLUE));
    s.setx(-30);
    s.sety(-30);
    s.draw(screen);
    EXPECT_EQ(pixel(screen, 0, 0), BLUE);
    EXPECT_EQ(pixel(screen, 9, 9), BLUE);
    EXPECT_EQ(pixel(screen, 10, 10), BLACK);
    EXPECT_EQ(pixel(screen, 10, 0), BLACK);

    fill(screen, BLACK);
    // At -40 the 40-pixel picture ends just before column 0; 640 and 5000 start past the right and
    // bottom edges.
    for (int x : {-40, 640, 5000}) {
        s.setx(x);
        s.sety(x);
        s.draw(screen);
    }
    s.setx(630);
    s.sety(470);
    s.draw(screen);
    // From (630, 470) only a 10 x 10 corner is visible, so column 639 is painted and 629 is not.
    EXPECT_EQ(pixel(screen, 639, 479), BLUE);
    EXPECT_EQ(pixel(screen, 629, 479), BLACK);
    EXPECT_EQ(pixel(screen, 0, 0), BLACK);
}

TEST_F(SpriteTest, PureRedIsTransparent)
{
    fill(screen, GREEN);
    CSprite s(1);
    s.addframe(picture(20, 10, BLUE, true));
    s.draw(screen);
    EXPECT_EQ(pixel(screen, 2, 5), GREEN);
    // Column 9 is the last of the red left half of the 20-pixel picture, so the green background
    // shows through; blue starts at column 10.
    EXPECT_EQ(pixel(screen, 9, 5), GREEN);
    EXPECT_EQ(pixel(screen, 10, 5), BLUE);
    EXPECT_EQ(pixel(screen, 19, 5), BLUE);
}

TEST_F(SpriteTest, FinalizeReleasesOnlyTheFramesAdded)
{
    CSprite s(3);
    CFrame a = picture(4, 4, BLUE);
    CFrame b = picture(4, 4, GREEN);
    // A second reference on each picture shows how many releases happened.
    a.img->refcount++;
    b.img->refcount++;
    s.addframe(a);
    s.addframe(b);
    s.finalize();
    // Each count went from 1 to 2 above, so 1 means exactly one release. The extra reference also
    // keeps the surface alive to be read here.
    EXPECT_EQ(a.img->refcount, 1);
    EXPECT_EQ(b.img->refcount, 1);
    EXPECT_EQ(s.sprite[2].img, nullptr);
    a.unload();
    b.unload();

    CSprite none(2);
    none.finalize();  // nothing added: nothing to release
    EXPECT_EQ(none.sprite[0].img, nullptr);
}

TEST_F(SpriteTest, AFailedLoadLeavesAnEmptyPicture)
{
    writefile(dir + "/text.bmp", "this is not a picture\n");
    // Starts with the BMP signature but ends before the header is complete.
    writefile(dir + "/short.bmp", "BM\x10\x00");
    for (const char* name : {"/missing.bmp", "/text.bmp", "/short.bmp"}) {
        CFrame f;
        f.load((dir + name).c_str());
        ASSERT_NE(f.img, nullptr) << name;
        EXPECT_EQ(f.img->w, 0) << name;
        EXPECT_EQ(f.img->h, 0) << name;

        CSprite s(1), other(1);
        s.addframe(f);
        other.addframe(picture(50, 50, BLUE));
        fill(screen, BLACK);
        s.draw(screen);
        EXPECT_EQ(pixel(screen, 0, 0), BLACK) << name;
        // Both sprites sit at the same position, so only the zero size can prevent a hit: under a
        // strict test, 0 < 0 + 0 is false.
        EXPECT_EQ(s.colision(other), 0) << name;
        f.unload();
    }
}

void put(std::string& bytes, Uint32 value, int count)
{
    for (int i = 0; i < count; i++) {
        bytes += (char)(value >> (8 * i));
    }
}

// A hand-made BMP: the 40-byte header (or the old 12-byte one), the masks
// of 5-6-5 bit fields when compression is 3, a palette whose entry 1 is the
// colour for 8 bits or fewer, then, with rows, every pixel of that colour.
std::string craftedbmp(Uint32 info, int w, int h, int bits, Uint32 compression, bool rows, Rgb c,
                       size_t cut = 0)
{
    std::string extra, pixels;
    if (compression == 3) {
        put(extra, 0xF800, 4);
        put(extra, 0x07E0, 4);
        put(extra, 0x001F, 4);
    }
    if (bits <= 8) {
        for (int i = 0; i < (1 << bits); i++) {
            put(extra, i == 1 ? (c.r << 16 | c.g << 8 | c.b) : 0, info == 12 ? 3 : 4);
        }
    }
    if (rows) {
        std::string row;
        if (bits <= 8) {  // entry 1 in every pixel, 8 / bits pixels a byte
            row.assign((w * bits + 7) / 8, (char)(bits == 8 ? 0x01 : bits == 4 ? 0x11 : 0xFF));
        } else {
            Uint32 value = bits == 16 ? ((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3)
                         : bits == 15 ? ((c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3)
                                      : (c.r << 16 | c.g << 8 | c.b);
            for (int x = 0; x < w; x++) {
                put(row, value, (bits + 7) / 8);
            }
        }
        row.resize((row.size() + 3) & ~(size_t)3, '\0');
        for (int y = 0; y < (h < 0 ? -h : h); y++) {
            pixels += row;
        }
    }
    Uint32 offset = 14 + info + (Uint32)extra.size();
    std::string head = "BM";
    put(head, offset + (Uint32)pixels.size(), 4);
    put(head, 0, 4);
    put(head, offset, 4);
    put(head, info, 4);
    if (info == 12) {
        put(head, w, 2);
        put(head, h, 2);
        put(head, 1, 2);
        put(head, bits, 2);
    } else {
        put(head, w, 4);
        put(head, h, 4);
        put(head, 1, 2);
        put(head, bits, 2);
        put(head, compression, 4);
        put(head, (Uint32)pixels.size(), 4);
        head.append(16, '\0');  // resolution, colours used and important
    }
    std::string file = head + extra + pixels;
    file.resize(file.size() - cut);  // the last cut bytes missing
    return file;
}

// A header that SDL would misread loads as the empty picture; one that it
// reads as written loads at its size and colour. SDL keeps the bit count in
// 8 bits: 280, 536, 1048 and 1816 become 24 bits of 35 to 227 bytes a
// pixel, whose row of 10240 overflows the 16-bit pitch, and the conversion
// read far outside the pixels that SDL never read. 4104 becomes 8 bits with
// no palette, and 2072 24 bits of 3 bytes, read as such.
TEST_F(SpriteTest, AHeaderThatSdlWouldMisreadLoadsAsTheEmptyPicture)
{
    struct {
        const char* what;
        Uint32 info;
        int w, h, bits;
        Uint32 compression;
        bool loads;
    } cases[] = {
        {"24 bits (the control)", 40, 10240, 256, 24, 0, true},
        {"24 bits, top-down", 40, 16, -8, 24, 0, true},
        {"32 bits", 40, 16, 8, 32, 0, true},
        {"16 bits in bit fields", 40, 16, 8, 16, 3, true},
        {"15 bits (5-5-5)", 40, 16, 8, 15, 0, true},
        {"8 bits", 40, 16, 8, 8, 0, true},
        {"4 bits", 40, 16, 8, 4, 0, true},
        {"1 bit", 40, 16, 8, 1, 0, true},
        {"24 bits, old header", 12, 16, 8, 24, 0, true},
        {"280 bits", 40, 10240, 256, 280, 0, false},
        {"536 bits", 40, 10240, 256, 536, 0, false},
        {"1048 bits", 40, 10240, 256, 1048, 0, false},
        {"1816 bits", 40, 10240, 256, 1816, 0, false},
        {"280 bits in bit fields", 40, 10240, 256, 280, 3, false},
        {"536 bits in bit fields", 40, 10240, 256, 536, 3, false},
        {"1048 bits in bit fields", 40, 10240, 256, 1048, 3, false},
        {"1816 bits in bit fields", 40, 10240, 256, 1816, 3, false},
        {"1048 bits, old header", 12, 10240, 256, 1048, 0, false},
        {"4104 bits (8 bits, no palette)", 40, 1, 1, 4104, 0, false},
        {"2072 bits (24 bits of 3 bytes)", 40, 16, 8, 2072, 0, false},
        {"height -2^31", 40, 16, INT32_MIN, 24, 0, false},
    };
    for (const auto& c : cases) {
        std::string path = dir + "/crafted" + std::to_string(count++) + ".bmp";
        writefile(path, craftedbmp(c.info, c.w, c.h, c.bits, c.compression, c.loads, BLUE));
        CFrame f;
        f.load(path.c_str());
        ASSERT_NE(f.img, nullptr) << c.what;
        EXPECT_EQ(f.img->w, c.loads ? c.w : 0) << c.what;
        EXPECT_EQ(f.img->h, c.loads ? (c.h < 0 ? -c.h : c.h) : 0) << c.what;
        // A picture of 15 or 16 bits widens its 5-bit channels by the
        // library's own rounding (classic SDL shifts, SDL 2 scales), so the
        // colour expected is the library's for the same file.
        Rgb expected = BLACK;
        if (c.loads) {
            SDL_Surface* reference = SDL_LoadBMP(path.c_str());
            ASSERT_NE(reference, nullptr) << c.what;
            fill(screen, BLACK);
            SDL_BlitSurface(reference, NULL, screen, NULL);
            SDL_FreeSurface(reference);
            expected = pixel(screen, 0, 0);
            EXPECT_EQ(expected.r, 0) << c.what;
            EXPECT_EQ(expected.g, 0) << c.what;
            EXPECT_NEAR(expected.b, BLUE.b, 7) << c.what;
        }
        CSprite s(1);
        s.addframe(f);
        fill(screen, BLACK);
        s.draw(screen);
        EXPECT_EQ(pixel(screen, 0, 0), expected) << c.what;
        f.unload();
    }
}

// The memory this process holds now (VmRSS), in kB; -1 when it cannot tell.
long residentkb(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kb = -1;
    char line[256];
    while (f != NULL && fgets(line, sizeof line, f) != NULL) {
        if (sscanf(line, "VmRSS: %ld", &kb) == 1) {
            break;
        }
    }
    if (f != NULL) {
        fclose(f);
    }
    return kb;
}

struct WatchedLoad {
    bool ended;     // the load ended by itself, within the memory bound
    int w, h;       // the picture's size, when it ended
    long grewmb;    // how far the child's peak passed this process's memory
};

// CFrame::load of path in a child process, whose memory is watched: it is
// ended once it holds boundmb more than this process, as a load that
// allocates and clears all that a header claims would otherwise take the
// machine's memory before the test could look at the picture.
WatchedLoad watchedload(const std::string& path, long boundmb)
{
    WatchedLoad result = {false, -1, -1, 0};
    long basekb = residentkb(getpid());
    int fds[2];
    if (pipe(fds) != 0) {
        return result;
    }
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        CFrame f;
        f.load(path.c_str());
        int size[2] = {f.img->w, f.img->h};
        ssize_t wrote = write(fds[1], size, sizeof size);
        _exit(wrote == (ssize_t)sizeof size ? 0 : 1);
    }
    close(fds[1]);
    int status = 0;
    struct rusage usage;
    memset(&usage, 0, sizeof usage);
    for (;;) {
        pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child || done < 0) {
            break;
        }
        long kb = residentkb(child);
        if (kb > basekb + boundmb * 1024) {
            result.grewmb = (kb - basekb) / 1024;
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            close(fds[0]);
            return result;
        }
        struct timespec pause = {0, 5 * 1000 * 1000};  // how often the memory is sampled
        nanosleep(&pause, NULL);
    }
    result.grewmb = (usage.ru_maxrss - basekb) / 1024;
    int size[2];
    if (read(fds[0], size, sizeof size) == (ssize_t)sizeof size && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0 && result.grewmb <= boundmb) {
        result.ended = true;
        result.w = size[0];
        result.h = size[1];
    }
    close(fds[0]);
    return result;
}

// A picture costs memory in proportion to its file: one whose rows cannot
// all be in it loads as the empty picture, without first taking what its
// header claims (the compatibility library's SDL 2 allocates and clears
// that before it reads a row). A row's padding is not needed after the
// last row: both libraries load a 1- or 4-bit picture without it.
TEST_F(SpriteTest, APictureWhoseRowsAreNotAllInTheFileLoadsAsTheEmptyPicture)
{
    const long BOUND_MB = 256;
    struct {
        const char* what;
        Uint32 info;
        int w, h, bits;
        Uint32 compression;
        bool rows;   // every row written, less the last cut bytes; or none,
        size_t cut;  // and then tail zero bytes
        size_t tail;
        bool loads;
    } cases[] = {
        {"2 x 2^30, 15 bits, no rows", 40, 2, 1 << 30, 15, 0, false, 0, 0, false},
        {"2 x 2^30, 24 bits, no rows", 40, 2, 1 << 30, 24, 0, false, 0, 0, false},
        {"16383 x 65535, 24 bits, no rows", 40, 16383, 65535, 24, 0, false, 0, 0, false},
        {"16383 x 65535, 32 bits, no rows", 40, 16383, 65535, 32, 0, false, 0, 0, false},
        {"1 x -2^30 (top-down), 32 bits, no rows", 40, 1, -(1 << 30), 32, 0, false, 0, 0, false},
        {"old header, 16383 x 32767, 24 bits, no rows", 12, 16383, 32767, 24, 0, false, 0, 0, false},
        {"16383 x 65535, 8 bits, no rows", 40, 16383, 65535, 8, 0, false, 0, 0, false},
        {"16383 x 65535, 4 bits, no rows", 40, 16383, 65535, 4, 0, false, 0, 0, false},
        {"16383 x 65535, 1 bit, no rows", 40, 16383, 65535, 1, 0, false, 0, 0, false},
        {"16383 x 65535, 16 bits in bit fields, no rows", 40, 16383, 65535, 16, 3, false, 0, 0, false},
        {"16383 x 65535, 24 bits, one row", 40, 16383, 65535, 24, 0, false, 0, 49152, false},
        {"1 bit, the last row without its 3 bytes of padding", 40, 5, 3, 1, 0, true, 3, 0, true},
        {"4 bits, the last row without its byte of padding", 40, 5, 3, 4, 0, true, 1, 0, true},
        {"1 bit, old header, the last row without its padding", 12, 5, 3, 1, 0, true, 3, 0, true},
        {"4 bits, top-down, the last row without its padding", 40, 5, -3, 4, 0, true, 1, 0, true},
        {"1 bit, a byte of the last row's pixels missing", 40, 5, 3, 1, 0, true, 4, 0, false},
        {"24 bits, top-down, whole", 40, 5, -3, 24, 0, true, 0, 0, true},
        {"24 bits, a byte of the last row's padding missing", 40, 5, 3, 24, 0, true, 1, 0, false},
        {"8 bits, a row missing", 40, 5, 3, 8, 0, true, 8, 0, false},
        {"32 bits, whole", 40, 5, 3, 32, 0, true, 0, 0, true},
    };
    for (const auto& c : cases) {
        std::string path = dir + "/rows" + std::to_string(count++) + ".bmp";
        std::string file = craftedbmp(c.info, c.w, c.h, c.bits, c.compression, c.rows, BLUE, c.cut);
        writefile(path, file + std::string(c.tail, '\0'));
        WatchedLoad load = watchedload(path, BOUND_MB);
        EXPECT_TRUE(load.ended) << c.what << ": took " << load.grewmb << " MB more than the test";
        if (!load.ended) {
            continue;
        }
        EXPECT_EQ(load.w, c.loads ? c.w : 0) << c.what;
        EXPECT_EQ(load.h, c.loads ? (c.h < 0 ? -c.h : c.h) : 0) << c.what;
    }
}

TEST_F(SpriteTest, ASecondLoadKeepsTheCopiesOnTheEarlierPicture)
{
    CSprite s(1);
    std::string path = dir + "/again.bmp";
    writebmp(path, 8, 8, BLUE);
    CFrame f;
    f.load(path.c_str());
    s.addframe(f);
    // The sprite's copy of the frame points to this same surface, so the second load must not
    // release it.
    SDL_Surface* first = f.img;
    writebmp(path, 16, 16, GREEN);
    f.load(path.c_str());
    EXPECT_NE(f.img, first);
    EXPECT_EQ(s.sprite[0].img, first);
    EXPECT_EQ(s.getw(), 8);
    // Two surfaces exist by now, the second held by f and the first by the sprite's slot, so each
    // is unloaded through its own holder.
    f.unload();
    s.sprite[0].unload();
}

}  // namespace
