/*
 * Saves pixels as PNG through SDL_image, which is looked up with dlopen at run time instead of
 * being linked. The raster overload checks its input, wraps the pixels in a temporary surface and
 * passes that to the surface overload, which does the write.
 */
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <dlfcn.h>

namespace rl {

namespace {

using SavePng = int (*)(SDL_Surface*, const char*);
SavePng savePngFunction(std::string& error) {
    // Both statics are set on the first call and kept, so a failed lookup is not tried again; the
    // reason is still written to `error` on each failing call.
    static void* library = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    static auto save = library ? reinterpret_cast<SavePng>(dlsym(library, "IMG_SavePNG")) : nullptr;
    if (!save) error = library ? "SDL_image has no IMG_SavePNG" : "cannot open SDL_image";
    return save;
}

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    SavePng save = savePngFunction(error);
    if (!save) return false;
    if (save(surface, path.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool writePng(const SpriteRaster& picture, const std::string& path, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        error = "the picture is empty";
        return false;
    }
    // The surface only borrows the pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool written = writePng(surface, path, error);
    // Reached whether or not the write worked, so the wrapper surface does not leak.
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace rl
