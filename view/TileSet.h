#pragma once

#include "platform/drawing/GdiObjects.h"

#include <array>

// The ten 40 x 40 pictures that the well and the preview are put together from. A tile's id is
// also its bitmap resource id.

inline constexpr int TileSize = 40;

// A cell of colour k (1 to 7) is tile TileColourBase + k.
inline constexpr int TileColourBase = 100;
inline constexpr int TileEmpty = 110;
inline constexpr int TileGrid = 111;
inline constexpr int TileWall = 121;

inline constexpr std::array<int, 10> TileIds = {TileWall, 101, 102, 103,       104,
                                                105,      106, 107, TileEmpty, TileGrid};

// Plain discs differ only in their fill; with shapes each colour also carries its own symbol
// inside the disc (a cross, a ring, a bar, ...) in black or white, whichever stands out more
// from that fill, for players who tell some colours apart poorly.
enum class TileLook { Plain, Shapes };

// The picture of a tile; an empty bitmap for an id that is not a tile.
Bitmap BuildTile(int id, TileLook look = TileLook::Plain);

// Makes every tile loadable with LoadBitmapW by its id.
void RegisterTileResources(TileLook look = TileLook::Plain);
