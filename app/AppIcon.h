#pragma once
// The game's icon, drawn by the game's own sprite rasteriser: the red hatchback with the
// egg on its roof, on a hill under a blue sky, in a rounded square. The window shows it,
// and the install ships it at the desktop's usual sizes.
#include "engine/render/SpriteRaster.h"

namespace rl::app {

// The size the window's icon is drawn at, pixels a side: sharp in a task switcher.
inline constexpr int kIconSize = 128;

// The icon `size` x `size` pixels (16..1024), straight alpha, 0xAARRGGBB, rows from the top.
SpriteRaster drawAppIcon(int size);

}  // namespace rl::app
