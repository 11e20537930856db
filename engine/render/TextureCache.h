#pragma once
// Sprite textures of one SDL renderer: each sprite's recipe is rasterised once per pixel
// scale it is drawn at and kept. A draw whose picture would come out within a pixel of a
// kept one's size reuses it, copied 1:1; any other scale (a resized window, a zoom, a
// scale tween) rasterises anew, so nothing is drawn from a stretched picture.
// Least recently used textures go when a sprite has too many (or its turned pictures
// too many bytes) or the cache is over its memory budget, but never one used in the
// current frame; and any not drawn for kIdleFrames frames goes, so what stays is what the
// last few seconds showed.
//
// A turned sprite is drawn upright from a picture of it turned on the CPU, sampled
// between pixels, so its edges stay as soft as an upright one's at every angle (copying a
// picture onto turned triangles picks the nearest texel and leaves them jagged). Angles
// are kept in steps that move the picture's corners by a pixel.
//
// On the software renderer a picture wider or taller than kBlock is kept in blocks of
// kBlock pixels, each marked empty, opaque or mixed: empty blocks are never drawn and
// opaque ones are copied without blending, which is what makes big backdrops cheap
// there. Pictures asked for whole (tiles, bands), and every picture on a GPU, are one
// texture.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteRaster.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace rl {

class Sprite;

struct TextureBlock {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, width = 0, height = 0;  // its place in the whole picture, pixels
    bool opaque = false;                      // every pixel fully covered
};

// The part of a picture that shows on screen, as shares of its content (the sprite's
// bounds) across from the left and down from the top; outside 0..1 is its soft border.
struct PictureShare {
    float left = 0, top = 0, right = 1, bottom = 1;
};

struct CachedTexture {
    const Sprite* sprite = nullptr;  // nullptr for a soft dot
    Vec2 pixelsPerUnit;              // as asked for when rasterised
    bool greyed = false;
    bool whole = false;   // one texture, no blocks
    bool turned = false;  // made by `turnedSprite`: `turn` and `mirrored` say how
    int turn = 0;         // the angle, in steps of `turnStep`
    float turnStep = 0;   // radians
    bool mirrored = false;
    int padding = 0;
    int width = 0, height = 0;                // picture pixels
    int contentWidth = 0, contentHeight = 0;  // the sprite's bounds inside it
    // The pixels kept: all of the picture, or only those that showed (empty: all, when
    // looking one up).
    RasterPart held;
    std::vector<TextureBlock> blocks;  // one block when whole; empty blocks left out
    std::uint64_t lastUsed = 0;        // frame
    std::size_t bytes = 0;
};

class TextureCache {
  public:
    static constexpr int kPerSprite = 4;                     // scales kept per sprite
    static constexpr int kTurnedPerSprite = 12;              // angles kept per sprite
    static constexpr std::size_t kTurnedBytes = 512u << 10;  // bytes of them per sprite
    static constexpr std::size_t kBudget = 48u << 20;        // bytes of texture
    static constexpr int kBlock = 128;                       // pixels a side
    static constexpr std::uint64_t kIdleFrames = 180;        // undrawn for that long: dropped

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Starts a frame: textures drawn from now on count as used in it.
    void beginFrame();
    // The sprite at about `pixelsPerUnit` (absolute values are used) with a soft
    // transparent border (`padding` pixels, 0 for seamless tiles), in blocks unless
    // `whole`; nullptr when it cannot be made (logged once). Only the pixels of the part
    // `shown` (with a margin for rounding and filtering) need be there: a picture cut off
    // at the screen or at a rect is made and kept no bigger than what shows. The
    // pointer holds until the next call.
    const CachedTexture* sprite(const Sprite& sprite, Vec2 pixelsPerUnit, int padding,
                                bool greyed = false, bool whole = false, PictureShare shown = {});
    // The sprite at about `pixelsPerUnit`, turned by `radians` (counter-clockwise on
    // screen) after a mirror top to bottom when `mirrored`, whole; its centre is the
    // centre of the sprite's bounds. The pointer holds until the next call.
    const CachedTexture* turnedSprite(const Sprite& sprite, Vec2 pixelsPerUnit, float radians,
                                      bool mirrored, int padding);
    // A soft white dot `diameter` pixels wide, whole.
    const CachedTexture* dot(int diameter);

    // While gathering, a picture sprite() does not find kept is noted instead of made, and
    // sprite() gives nullptr. makeGathered() then makes the noted pictures together, on
    // workers beside this thread, running `meanwhile` here first, and keeps them; it ends
    // the gathering.
    void gather();
    bool gathering() const { return gathering_; }
    void makeGathered(const std::function<void()>& meanwhile);

    std::size_t count() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    int rasterizations() const { return rasterizations_; }

  private:
    // A kept picture of `kind`'s sprite made as it says (greyed, whole, turned, the
    // padding) at about its scale and holding its part, marked used; nullptr when there
    // is none.
    const CachedTexture* find(const CachedTexture& kind);
    // Keeps `raster` as the textures of a new `entry` (its sprite, the scale asked
    // for and how it was made; the rest comes from the picture), making room for it among
    // the sprite's others first.
    // `kinds`: its blocks' coverage, when measured already (see blockSide).
    const CachedTexture* upload(CachedTexture entry, const SpriteRaster& raster,
                                const std::vector<std::uint8_t>* kinds = nullptr);
    // The side of the blocks a picture is kept in.
    int blockSide(bool whole, const SpriteRaster& raster) const;
    SDL_Texture* makeTexture(const SpriteRaster& raster, int x, int y, int w, int h);
    // Gives back the entry's textures and their bytes; the entry itself stays for the caller.
    void release(CachedTexture& entry);
    void drop(std::vector<CachedTexture>::iterator entry);
    void trim(const Sprite* sprite, bool turned, std::size_t adding);
    const SpriteRaster& upright(const Sprite& sprite, Vec2 pixelsPerUnit, int padding);
    RasterRequest request(Vec2 pixelsPerUnit, int padding, bool greyed) const;
    // The part of a picture `request` makes of `sprite` that holds what is `shown`
    // (empty for all of it).
    static RasterPart partShown(const Sprite& sprite, const RasterRequest& request,
                                PictureShare shown);

    SDL_Renderer* renderer_;
    bool smooth_ = true;  // linear filtering (not on the software renderer)
    int largestSide_ = 4096;
    std::uint64_t frame_ = 1;
    std::vector<CachedTexture> entries_;
    std::size_t bytes_ = 0;
    int rasterizations_ = 0;
    bool warned_ = false;
    SpriteRaster scratch_;
    // The pictures noted while gathering, each as looked for and as it is to be drawn.
    struct Wanted {
        CachedTexture kind;
        RasterRequest request;
    };
    bool gathering_ = false;
    std::vector<Wanted> wanted_;
    static constexpr int kWorkers = 3;  // beside this thread, making gathered pictures
    static constexpr std::size_t kScratchKept = 64u << 10;  // pixels kept for the next one
    // The upright pictures that turned ones were last made from, most recent first.
    struct Source {
        const Sprite* sprite = nullptr;
        Vec2 pixelsPerUnit;
        int padding = 0;
        SpriteRaster raster;
    };
    std::vector<Source> sources_;
    static constexpr std::size_t kSources = 16;
};

}  // namespace rl
