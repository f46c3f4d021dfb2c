// The sprite library: frames, capacity, selection, drawing and the box test.
#include <gtest/gtest.h>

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
