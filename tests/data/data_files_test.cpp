// Checks the generated data files against what the programs rely on: the
// names they open, the libraries they load them with, the red colour key,
// the tile size, the map layout and the mixer's sample format.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "csprite.h"
#include "mixer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kData = CORVANE_DATA_DIR;

// A file that cannot be opened gives an empty vector, not an error, so the tests assert a size
// before they index the result.
std::vector<unsigned char> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// SDL, the mixer (at the game's format) and the font engine, once for all
// tests, on the dummy drivers the test environment selects.
class Libraries : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(abremezclador(), 0) << Mix_GetError();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  void TearDown() override {
    TTF_Quit();
    Mix_CloseAudio();
    SDL_Quit();
  }
};
// Initialising this variable registers the environment before the tests run. Googletest takes
// ownership of the object and deletes it, so nothing here may.
const auto* const kLibraries = ::testing::AddGlobalTestEnvironment(new Libraries);

struct Pixel {
  Uint8 r, g, b;
  bool red() const { return r == 255 && g == 0 && b == 0; }
};

// Reads one pixel at any depth; x and y must lie inside the picture, and the caller holds the
// surface lock. Rows are stepped by pitch, in bytes, because they may be padded beyond the width.
Pixel pixel(SDL_Surface* s, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 v = 0;
  switch (s->format->BytesPerPixel) {
    case 1: v = *p; break;
    case 2: v = *reinterpret_cast<const Uint16*>(p); break;
    // No integer type is three bytes wide, so the value is put together low byte first: bytes 00
    // 00 FF give 0xFF0000.
    case 3: v = p[0] | (p[1] << 8) | (p[2] << 16); break;
    default: v = *reinterpret_cast<const Uint32*>(p); break;
  }
  Pixel px;
  // Goes through the surface's format, so a palette index and a packed colour both come out as
  // plain RGB.
  SDL_GetRGB(v, s->format, &px.r, &px.g, &px.b);
  return px;
}

// Takes the surface lock itself and returns the number of pixels equal to the colour key; each
// true from red() adds 1.
int count_red(SDL_Surface* s) {
  int n = 0;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      n += pixel(s, x, y).red();
    }
  }
  SDL_UnlockSurface(s);
  return n;
}

std::string test_name(std::string s) {
  for (char& c : s) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    if (!isalnum(static_cast<unsigned char>(c))) {
      c = '_';
    }
  }
  return s;
}

// ---------------------------------------------------------------- sprites

// A sprite: drawn over the scene, so its background is the red key and
// some of it is visible.
struct SpriteCase {
  const char* path;
};

// Googletest finds this overload by argument type and shows the path in its messages instead of
// the raw bytes of the struct.
void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.path; }

class Sprite : public ::testing::TestWithParam<SpriteCase> {};

// Only the four corners stand for the background; the rest of the picture just has to contain at
// least one pixel that is not red.
TEST_P(Sprite, LoadsWithRedBackground) {
  SDL_Surface* s = SDL_LoadBMP((kData + "/" + GetParam().path).c_str());
  ASSERT_NE(s, nullptr) << SDL_GetError();
  SDL_LockSurface(s);
  EXPECT_TRUE(pixel(s, 0, 0).red());
  EXPECT_TRUE(pixel(s, s->w - 1, 0).red());
  EXPECT_TRUE(pixel(s, 0, s->h - 1).red());
  EXPECT_TRUE(pixel(s, s->w - 1, s->h - 1).red());
  SDL_UnlockSurface(s);
  EXPECT_LT(count_red(s), s->w * s->h) << "nothing visible";
  // Small enough for the play area, whose ship range is 640 - 20 by 480 - 20.
  EXPECT_LE(s->w, 160);
  EXPECT_LE(s->h, 120);
  SDL_FreeSurface(s);
}

const SpriteCase kSprites[] = {
    {"corvane/pics/minave.bmp"},   {"corvane/pics/enemy1_1.bmp"}, {"corvane/pics/enemy1_2.bmp"},
    {"corvane/pics/enemy1_3.bmp"}, {"corvane/pics/enemy1_4.bmp"}, {"corvane/pics/enemy1_5.bmp"},
    {"corvane/pics/nave2.bmp"},    {"corvane/pics/gordo.bmp"},    {"corvane/pics/balas.bmp"},
    {"corvane/pics/dispene.bmp"},  {"corvane/pics/dispene2.bmp"}, {"corvane/pics/explode1.bmp"},
    {"corvane/pics/explode2.bmp"}, {"corvane/pics/explode3.bmp"}, {"corvane/pics/explode4.bmp"},
    {"corvane/pics/explode5.bmp"}, {"corvane/pics/explode6.bmp"}, {"corvane/pics/explode7.bmp"},
    {"corvane/pics/life.bmp"},     {"sprite/minave.bmp"},         {"sprite/nave.bmp"},
    {"sprite/balas.bmp"},          {"sprite/explode1.bmp"},       {"sprite/explode2.bmp"},
    {"sprite/explode3.bmp"},       {"sprite/explode4.bmp"},       {"sprite/explode5.bmp"},
    {"sprite/explode6.bmp"},       {"sprite/explode7.bmp"},
};
INSTANTIATE_TEST_SUITE_P(Data, Sprite, ::testing::ValuesIn(kSprites),
                         [](const auto& info) { return test_name(info.param.path); });

// CSprite::colision measures the selected frame, so frames of different sizes would make an
// enemy's hit box change as it is animated.
TEST(Sprites, DivingEnemyFramesShareOneSize) {
  SDL_Surface* first = SDL_LoadBMP((kData + "/corvane/pics/enemy1_1.bmp").c_str());
  ASSERT_NE(first, nullptr);
  for (int f = 2; f <= 5; ++f) {
    SDL_Surface* s = SDL_LoadBMP((kData + "/corvane/pics/enemy1_" + std::to_string(f) + ".bmp").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, first->w);
    EXPECT_EQ(s->h, first->h);
    SDL_FreeSurface(s);
  }
  SDL_FreeSurface(first);
}

// CFrame::load keys out pure red, so a single red pixel would be a hole in the title picture.
TEST(Pictures, TitleScreenFillsTheDisplayWithNothingTransparent) {
  SDL_Surface* s = SDL_LoadBMP((kData + "/corvane/pics/pantalla.bmp").c_str());
  ASSERT_NE(s, nullptr) << SDL_GetError();
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 480);
  EXPECT_EQ(count_red(s), 0);
  SDL_FreeSurface(s);
}

// The programs read every BMP through CFrame::load, which refuses a header
// that SDL would misread: each generated picture passes, at SDL's size.
TEST(Pictures, EveryBmpLoadsThroughTheSpriteLibraryAtItsSize) {
  if (SDL_GetVideoSurface() == nullptr) {
    ASSERT_NE(SDL_SetVideoMode(640, 480, 24, SDL_HWSURFACE), nullptr) << SDL_GetError();
  }
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kData)) {
    if (entry.path().extension() != ".bmp") {
      continue;
    }
    std::string path = entry.path().string();
    SDL_Surface* s = SDL_LoadBMP(path.c_str());
    ASSERT_NE(s, nullptr) << path << ": " << SDL_GetError();
    CFrame f;
    f.load(path.c_str());
    EXPECT_EQ(f.img->w, s->w) << path;
    EXPECT_EQ(f.img->h, s->h) << path;
    f.unload();
    SDL_FreeSurface(s);
    ++pictures;
  }
  EXPECT_GE(pictures, 40);
}

TEST(Pictures, TeapotLoadsAsJpeg) {
  const std::string path = kData + "/media/teapot.jpg";
  std::vector<unsigned char> bytes = read_all(path);
  ASSERT_GE(bytes.size(), 3u);
  // The bytes are checked as well as the load because IMG_Load goes by content: a PNG under a .jpg
  // name would still load.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);  // JPEG start-of-image marker
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_GT(s->w, 0);
  EXPECT_LE(s->w, 640);
  EXPECT_LE(s->h, 480);
  SDL_FreeSurface(s);
}

// ----------------------------------------------------------------- levels

// A landscape: the map, its highest tile number (from the descriptor, or
// fixed for the sprite examples) and its tiles.
struct LandscapeCase {
  const char* dir;
  bool has_descriptor;
  // Read only when has_descriptor is false; the entries with a descriptor put 0 here as a filler.
  int fixed_highest;
};

void PrintTo(const LandscapeCase& c, std::ostream* os) { *os << c.dir; }

class Landscape : public ::testing::TestWithParam<LandscapeCase> {
 protected:
  std::string dir() const { return kData + "/" + GetParam().dir; }
  // Takes the number on the first line of level.dsc. An empty or non-numeric line counts as 0,
  // that is, one tile. A missing file is reported and gives -1, which also fails the range test
  // and leaves the tile loop with nothing to do.
  int highest() const {
    if (!GetParam().has_descriptor) {
      return GetParam().fixed_highest;
    }
    FILE* f = std::fopen((dir() + "/level.dsc").c_str(), "r");
    if (!f) {
      // ASSERT macros return without a value and cannot be used in a function that returns int, so
      // the failure is recorded and the return is written out.
      ADD_FAILURE() << "no level.dsc in " << dir();
      return -1;
    }
    char line[50] = "";
    if (!std::fgets(line, sizeof line, f)) {
      line[0] = '\0';
    }
    std::fclose(f);
    return std::atoi(line);
  }
};

TEST_P(Landscape, DescriptorNamesTilesZeroToNine) {
  int n = highest();
  EXPECT_GE(n, 0);
  EXPECT_LE(n, 9);
}

// Row 0 is not checked because the scroll turns offset 0 into 300 before drawing, which keeps that
// row out of view. At that jump the top row of the view is still hidden above the screen, so only
// the eight rows below it must match for the scroll to look continuous.
TEST_P(Landscape, MapHoldsValidTileNumbersAndLoops) {
  int n = highest();
  std::vector<unsigned char> map = read_all(dir() + "/map.map");
  ASSERT_EQ(map.size(), 400u);
  for (size_t k = 10; k < 400; ++k) {
    // Read as signed char, as dibujamapa does: byte 0xFF is -1 and fails the lower bound, not the
    // upper one.
    EXPECT_LE(static_cast<int>(static_cast<signed char>(map[k])), n) << "byte " << k;
    EXPECT_GE(static_cast<int>(static_cast<signed char>(map[k])), 0) << "byte " << k;
  }
  // The view jumps from rows 1 to 8 back to rows 31 to 38.
  for (int r = 31; r <= 38; ++r) {
    for (int c = 0; c < 10; ++c) {
      // For row 31, column 0, byte 310 must equal byte 10.
      EXPECT_EQ(map[r * 10 + c], map[(r - 30) * 10 + c]) << "row " << r << ", column " << c;
    }
  }
}

// dibujamapa places tiles on a 64-pixel grid and does not clear the screen first, so a smaller
// tile or a keyed-out pixel would let earlier contents show through.
TEST_P(Landscape, TilesAreOpaqueSixtyFourSquare) {
  int n = highest();
  for (int t = 0; t <= n; ++t) {
    std::string path = dir() + "/tile" + std::to_string(t) + ".bmp";
    SDL_Surface* s = SDL_LoadBMP(path.c_str());
    ASSERT_NE(s, nullptr) << path << ": " << SDL_GetError();
    EXPECT_EQ(s->w, 64) << path;
    EXPECT_EQ(s->h, 64) << path;
    EXPECT_EQ(count_red(s), 0) << path;
    SDL_FreeSurface(s);
  }
}

const LandscapeCase kLandscapes[] = {
    {"corvane/levels/level1", true, 0},
    {"corvane/levels/level2", true, 0},
    {"sprite", false, 2},
};
INSTANTIATE_TEST_SUITE_P(Data, Landscape, ::testing::ValuesIn(kLandscapes),
                         [](const auto& info) { return test_name(info.param.dir); });

// ------------------------------------------------------------ sound, music, fonts

struct SoundCase {
  const char* path;
  double lowest_peak, highest_peak;  // of the loudest sample, as a fraction of full scale
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.path; }

class Sound : public ::testing::TestWithParam<SoundCase> {};

// WAV headers store numbers low byte first; the caller makes sure that at + 1 is inside the
// vector.
unsigned le16(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
// Joins two 16-bit halves, low half first: bytes 22 56 00 00 give 0x5622, which is 22050.
unsigned long le32(const std::vector<unsigned char>& b, size_t at) {
  return le16(b, at) | (static_cast<unsigned long>(le16(b, at + 2)) << 16);
}

TEST_P(Sound, IsMonoSixteenBitAt22050AndLoads) {
  const std::string path = kData + "/" + GetParam().path;
  std::vector<unsigned char> b = read_all(path);
  // 44 bytes is the smallest plain PCM header: 12 for RIFF, 24 for the format chunk and 8 for the
  // data chunk's head. It covers every fixed offset read below.
  ASSERT_GE(b.size(), 44u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // Also proves that the format chunk comes first, which the offsets 20 to 34 depend on.
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le16(b, 20), 1u);       // PCM
  EXPECT_EQ(le16(b, 22), 1u);       // mono
  EXPECT_EQ(le32(b, 24), 22050ul);  // sample rate
  EXPECT_EQ(le16(b, 34), 16u);      // bits per sample
  // The final 1 hands the opened file to the mixer, which closes it even when loading fails.
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  ASSERT_NE(c, nullptr) << Mix_GetError();
  EXPECT_GT(c->alen, 0u);
  Mix_FreeChunk(c);
}

// The loudest sample of the data chunk.
TEST_P(Sound, PeaksWithinItsLevels) {
  std::vector<unsigned char> b = read_all(kData + "/" + GetParam().path);
  size_t at = 12;
  while (at + 8 <= b.size() && std::string(b.begin() + at, b.begin() + at + 4) != "data") {
    at += 8 + le32(b, at + 4);
  }
  ASSERT_LE(at + 8, b.size()) << "no data chunk";
  size_t end = std::min(b.size(), at + 8 + le32(b, at + 4));
  int peak = 0;
  for (size_t i = at + 8; i + 1 < end; i += 2) {
    int v = static_cast<int16_t>(le16(b, i));
    peak = std::max(peak, std::abs(v));
  }
  EXPECT_GE(peak, GetParam().lowest_peak * 32767);
  EXPECT_LE(peak, GetParam().highest_peak * 32767);
}

// While fire is held the game starts a shot every frame, and the mixer starts
// all those of one buffer together, so six or seven copies sound at once in
// step, on top of the music and explosions (the end-to-end test measures
// that mix); sounddemo plays its explosion alone, loud but short of full scale.
const SoundCase kSounds[] = {{"corvane/sounds/disparo.wav", 0.03, 0.08},
                             {"corvane/sounds/explosion.wav", 0.25, 0.45},
                             {"media/explosion.wav", 0.7, 0.95}};
INSTANTIATE_TEST_SUITE_P(Data, Sound, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return test_name(info.param.path); });

struct MusicCase {
  const char* path;
};

void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.path; }

class Music : public ::testing::TestWithParam<MusicCase> {};

TEST_P(Music, IsStandardMidiAndLoads) {
  const std::string path = kData + "/" + GetParam().path;
  std::vector<unsigned char> b = read_all(path);
  // A MIDI header chunk takes 14 bytes: a 4-byte name, a 4-byte length and 6 bytes of data.
  ASSERT_GE(b.size(), 14u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
  // The signature alone does not show that the rest can be parsed, so the mixer has to load the
  // tune too; it is not played.
  Mix_Music* m = Mix_LoadMUS(path.c_str());
  ASSERT_NE(m, nullptr) << Mix_GetError();
  Mix_FreeMusic(m);
}

const MusicCase kTunes[] = {{"corvane/sounds/rwvalkyr.mid"}, {"media/musica.mid"}};
INSTANTIATE_TEST_SUITE_P(Data, Music, ::testing::ValuesIn(kTunes),
                         [](const auto& info) { return test_name(info.param.path); });

struct FontCase {
  const char* dir;
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.dir; }

class Font : public ::testing::TestWithParam<FontCase> {};

TEST_P(Font, OpensAtTwentyPointsWithItsLicenceBeside) {
  const std::string dir = kData + "/" + GetParam().dir;
  TTF_Font* f = TTF_OpenFont((dir + "/ariblk.ttf").c_str(), 20);
  ASSERT_NE(f, nullptr) << TTF_GetError();
  TTF_CloseFont(f);
  // Only the presence of the licence file is checked, not its text.
  EXPECT_TRUE(exists(dir + "/ariblk.LICENSE"));
}

const FontCase kFonts[] = {{"corvane"}, {"media"}};
INSTANTIATE_TEST_SUITE_P(Data, Font, ::testing::ValuesIn(kFonts),
                         [](const auto& info) { return test_name(info.param.dir); });

}  // namespace
