// The generator's parts, one per kind of data file. Each writes its files
// into the directory it is given and returns false if a file could not be
// written.
#ifndef CORVANE_ASSETS_GENERATOR_H
#define CORVANE_ASSETS_GENERATOR_H

#include "canvas.h"

#include <string>
#include <vector>

// Ships (ships.cpp).
Canvas player_ship(int size);
Canvas diving_enemy(int frame);  // frame 0 dives, 1..4 turn away and climb
Canvas diagonal_enemy();
Canvas boss();

// Shots and explosions (effects.cpp).
Canvas player_bullet(int width);
Canvas enemy_shot(int frame);  // two alternating frames
Canvas explosion(int frame);   // seven frames, 0..6

// Tiles of the two landscapes (tiles.cpp). Tile numbers are those of the maps.
Canvas sea_tile(int t);   // 0..9
Canvas land_tile(int t);  // 0..9
Canvas sprite_tile(int t);  // 0..2: open sea, an island, a reef

// Maps, descriptors and tiles (levels.cpp).
bool write_levels(const std::string& game_dir);
bool write_sprite_landscape(const std::string& sprite_dir);
// The 400 map bytes of level 1 or 2.
std::vector<unsigned char> level_map(int level);

// Title screen (title.cpp).
Canvas title_screen(const std::string& font_path);

// Sound effects (sound.cpp).
// Each is scaled so that its loudest sample lies at `peak` of full scale.
bool write_shot_wav(const std::string& path, double peak);
bool write_explosion_wav(const std::string& path, double peak);

// Music (music.cpp).
bool write_game_tune(const std::string& path);
bool write_demo_tune(const std::string& path);

// The teapot picture (teapot.cpp).
bool write_teapot_jpeg(const std::string& path);

#endif
