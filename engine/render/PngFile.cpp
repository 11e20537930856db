#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

namespace rl {

bool writePng(const SpriteRaster& picture, const std::string& path, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        error = path + ": the picture is empty";
        return false;
    }
    // The surface only borrows the pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!written) error = path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace rl
