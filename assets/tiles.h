// Which tile shows which part of the landscape, shared by the tile painter
// and the map builder.
//
// Land and water (or forest and grass) are laid out on the corners of the
// map grid: a tile is painted from the four corners around it, so two tiles
// that share an edge agree along it and any map built from corner values
// joins without a seam. Only some corner patterns have a tile; the map
// builder keeps to those.
#ifndef CORVANE_ASSETS_TILES_H
#define CORVANE_ASSETS_TILES_H

// Corner bits of a tile.
enum Corner { kTopLeft = 1, kTopRight = 2, kBottomLeft = 4, kBottomRight = 8 };

// Level 1, the sea: tile numbers by corner pattern, -1 where none exists.
// Tile 1 (a small island within one tile) has the pattern of open sea.
constexpr int kSeaHighest = 9;
constexpr int kSeaIsland = 1;
int sea_tile_for(int corners);

// Level 2, the land: woods on the corners (clumps, and belts running up
// the map); a road, farms and fields stand inside tiles whose corners are
// all grass.
constexpr int kLandHighest = 9;
constexpr int kLandFarm = 1;
constexpr int kLandRoad = 2;
constexpr int kLandFields = 9;
int land_tile_for(int corners);

// The sprite examples' sea: open water, an island, a reef.
constexpr int kSpriteHighest = 2;

#endif
