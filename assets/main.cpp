// corvane_assets: writes every data file of the game and of the examples.
//
//   corvane_assets <game dir> <sprite examples dir> <media examples dir> <title font>
//
// The output depends on nothing but this program: same files on every run.
#include "generator.h"

#include <cstdio>
#include <string>

namespace {

// Shared result of the writers below. It starts true and is only ever ANDed, so one failure sticks
// until main turns it into the exit status.
bool ok = true;

// Peaks of the sound effects, as fractions of full scale. While fire is
// held the game starts a shot every 30 ms frame, and the mixer starts each
// sound asked for during one of its 4096-sample buffers (186 ms) at the
// next buffer's start: six or seven shots, with any explosions of those
// frames, sound in step, over the music (whose level is set in music.cpp).
// These levels keep that mix short of full scale with the shot well above
// the music and an explosion above the shots. sounddemo plays its
// explosion alone.
const double kShotPeak = 0.06;
const double kGameExplosionPeak = 0.35;
const double kDemoExplosionPeak = 0.85;

// The save stands left of && so that later pictures are still written after an earlier failure.
void save(const Canvas& c, const std::string& path) { ok = c.save_bmp(path) && ok; }

void write_game(const std::string& dir, const std::string& font) {
  ok = make_dirs(dir + "/pics") && make_dirs(dir + "/sounds") && ok;
  const std::string pics = dir + "/pics/";
  save(title_screen(font), pics + "pantalla.bmp");
  save(player_ship(36), pics + "minave.bmp");
  for (int f = 0; f < 5; ++f) {
    save(diving_enemy(f), pics + "enemy1_" + std::to_string(f + 1) + ".bmp");
  }
  save(diagonal_enemy(), pics + "nave2.bmp");
  save(boss(), pics + "gordo.bmp");
  save(player_bullet(36), pics + "balas.bmp");
  save(enemy_shot(0), pics + "dispene.bmp");
  save(enemy_shot(1), pics + "dispene2.bmp");
  for (int f = 0; f < 7; ++f) {
    save(explosion(f), pics + "explode" + std::to_string(f + 1) + ".bmp");
  }
  save(player_ship(18), pics + "life.bmp");
  ok = write_shot_wav(dir + "/sounds/disparo.wav", kShotPeak) && ok;
  ok = write_explosion_wav(dir + "/sounds/explosion.wav", kGameExplosionPeak) && ok;
  ok = write_game_tune(dir + "/sounds/rwvalkyr.mid") && ok;
  ok = write_levels(dir) && ok;
}

void write_sprite_examples(const std::string& dir) {
  // This must also precede write_sprite_landscape, which writes straight into dir without creating
  // it.
  ok = make_dirs(dir) && ok;
  save(player_ship(36), dir + "/minave.bmp");
  save(diagonal_enemy(), dir + "/nave.bmp");
  save(player_bullet(36), dir + "/balas.bmp");
  for (int f = 0; f < 7; ++f) {
    save(explosion(f), dir + "/explode" + std::to_string(f + 1) + ".bmp");
  }
  ok = write_sprite_landscape(dir) && ok;
}

void write_media_examples(const std::string& dir) {
  ok = make_dirs(dir) && ok;
  ok = write_teapot_jpeg(dir + "/teapot.jpg") && ok;
  ok = write_explosion_wav(dir + "/explosion.wav", kDemoExplosionPeak) && ok;
  ok = write_demo_tune(dir + "/musica.mid") && ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Five is the program name plus four paths. A wrong count exits with 2 before anything is
  // written; failed files give 1.
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <game dir> <sprite dir> <media dir> <title font>\n", argv[0]);
    return 2;
  }
  write_game(argv[1], argv[4]);
  write_sprite_examples(argv[2]);
  write_media_examples(argv[3]);
  if (!ok) {
    std::fprintf(stderr, "%s: some data files could not be written\n", argv[0]);
    return 1;
  }
  return 0;
}
