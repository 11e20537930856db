#pragma once
// Writes pictures as PNG files: a picture made in memory (a sprite's raster, the app's icon)
// or an SDL surface (a screenshot). SDL_image, and the dozen image libraries it brings
// along, are opened the first time a picture is saved rather than when the game starts.
#include <string>

#include "engine/render/SpriteRaster.h"

struct SDL_Surface;

namespace rl {

// False, with the reason in `error`, when the file cannot be written.
bool writePng(const SpriteRaster& picture, const std::string& path, std::string& error);
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace rl
