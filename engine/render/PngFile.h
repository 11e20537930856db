#pragma once
// Writes a picture made in memory (a sprite's raster, the app's icon) as a PNG file.
#include <string>

#include "engine/render/SpriteRaster.h"

namespace rl {

// False, with the reason in `error`, when the file cannot be written.
bool writePng(const SpriteRaster& picture, const std::string& path, std::string& error);

}  // namespace rl
