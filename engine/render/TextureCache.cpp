#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Background.h"
#include "engine/core/Log.h"

namespace rl {

namespace {

// Whether a picture made at `have` pixels per unit comes out within a pixel of the size
// one made at `want` would: then it is copied 1:1 and stays as crisp as a fresh one.
bool sameSize(Vec2 have, Vec2 want, const Sprite& sprite) {
    const Vec2 size = sprite.bounds().size();
    return std::fabs(have.x - want.x) * size.x <= 1 && std::fabs(have.y - want.y) * size.y <= 1;
}

// Whether the pixels `have` include all of `want`.
bool holds(const RasterPart& have, const RasterPart& want) {
    return have.x <= want.x && have.y <= want.y && have.x + have.width >= want.x + want.width &&
           have.y + have.height >= want.y + want.height;
}

// 0: every pixel clear, 1: every pixel fully covered, 2: some of each.
int blockCoverage(const SpriteRaster& r, int x, int y, int w, int h) {
    bool clear = true, full = true;
    for (int j = y; j < y + h; ++j) {
        const std::uint32_t* row = r.pixels.data() + static_cast<std::size_t>(j) * r.width;
        for (int i = x; i < x + w; ++i) {
            std::uint32_t a = row[i] >> 24;
            clear &= a == 0;
            full &= a == 255;
        }
        if (!clear && !full) return 2;
    }
    return clear ? 0 : full ? 1 : 2;
}

// The coverage of each block `side` pixels a side of a picture, row by row.
std::vector<std::uint8_t> blockKinds(const SpriteRaster& r, int side) {
    std::vector<std::uint8_t> kinds;
    for (int y = 0; y < r.height; y += side)
        for (int x = 0; x < r.width; x += side)
            kinds.push_back(static_cast<std::uint8_t>(
                blockCoverage(r, x, y, std::min(side, r.width - x), std::min(side, r.height - y))));
    return kinds;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        // Software copies keep their pixels exactly when nearest; filtering would cost
        // a scratch surface per scaled copy.
        smooth_ = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        int largest = std::min(info.max_texture_width > 0 ? info.max_texture_width : 4096,
                               info.max_texture_height > 0 ? info.max_texture_height : 4096);
        largestSide_ = std::clamp(largest, 64, 4096);
    }
}

TextureCache::~TextureCache() {
    for (CachedTexture& e : entries_)
        for (TextureBlock& b : e.blocks) SDL_DestroyTexture(b.texture);
}

void TextureCache::release(CachedTexture& entry) {
    bytes_ -= entry.bytes;
    for (TextureBlock& b : entry.blocks) SDL_DestroyTexture(b.texture);
}

void TextureCache::drop(std::vector<CachedTexture>::iterator entry) {
    release(*entry);
    entries_.erase(entry);
}

void TextureCache::beginFrame() {
    ++frame_;
    // Pictures not drawn for a while go: a screen's that was left (the home screen, the
    // game-over board, a shop), the props' that were passed. Made again if they come back.
    if (frame_ > kIdleFrames) {
        const std::uint64_t oldest = frame_ - kIdleFrames;
        auto idle = [&](CachedTexture& e) {
            if (e.lastUsed >= oldest) return false;
            release(e);
            return true;
        };
        std::erase_if(entries_, idle);
    }
    // Over budget: the oldest go first, down to the budget, sparing the last frame's.
    while (bytes_ > kBudget) {
        auto oldest = std::min_element(
            entries_.begin(), entries_.end(),
            [](const CachedTexture& a, const CachedTexture& b) { return a.lastUsed < b.lastUsed; });
        if (oldest == entries_.end() || oldest->lastUsed + 1 >= frame_) break;
        drop(oldest);
    }
}

const CachedTexture* TextureCache::sprite(const Sprite& sprite, Vec2 ppu, int padding, bool greyed,
                                          bool whole, PictureShare shown) {
    ppu = {std::fabs(ppu.x), std::fabs(ppu.y)};
    RasterRequest asked = request(ppu, padding, greyed);
    asked.part = partShown(sprite, asked, shown);
    const CachedTexture kind{.sprite = &sprite,
                             .pixelsPerUnit = ppu,
                             .greyed = greyed,
                             .whole = whole,
                             .padding = padding,
                             .held = asked.part};
    if (const CachedTexture* kept = find(kind)) return kept;
    if (gathering_) {
        const bool noted = std::any_of(wanted_.begin(), wanted_.end(), [&](const Wanted& w) {
            const CachedTexture& k = w.kind;
            return k.sprite == &sprite && k.greyed == greyed && k.whole == whole &&
                   k.padding == padding && k.held.x == asked.part.x && k.held.y == asked.part.y &&
                   k.held.width == asked.part.width && k.held.height == asked.part.height &&
                   sameSize(k.pixelsPerUnit, ppu, sprite);
        });
        if (!noted) wanted_.push_back({kind, asked});
        return nullptr;
    }
    rasterizeSprite(sprite, asked, scratch_);
    return upload(kind, scratch_);
}

void TextureCache::gather() {
    gathering_ = true;
}

void TextureCache::makeGathered(const std::function<void()>& meanwhile) {
    gathering_ = false;
    // Each picture is made by whichever thread takes it next; this one keeps the finished
    // ones as it goes, so few wait as pixels at once.
    struct Job {
        const Wanted* wanted = nullptr;
        SpriteRaster raster;
        std::vector<std::uint8_t> kinds;  // of its blocks, measured by the maker too
        std::atomic<bool> made{false};
        bool kept = false;
    };
    const std::size_t count = wanted_.size();
    const auto jobs = std::make_unique<Job[]>(count);
    for (std::size_t i = 0; i < count; ++i) jobs[i].wanted = &wanted_[i];
    std::atomic<std::size_t> next{0};
    auto makeNext = [&jobs, &next, count, this] {
        const std::size_t i = next.fetch_add(1);
        if (i >= count) return false;
        Job& job = jobs[i];
        rasterizeSprite(*job.wanted->kind.sprite, job.wanted->request, job.raster);
        job.kinds = blockKinds(job.raster, blockSide(job.wanted->kind.whole, job.raster));
        job.made.store(true, std::memory_order_release);
        return true;
    };
    std::vector<BackgroundWork<void>> workers;
    for (std::size_t k = 0; k < std::min<std::size_t>(kWorkers, count / 2); ++k)
        workers.emplace_back(kBackground, [&makeNext] {
            while (makeNext()) {
            }
        });
    meanwhile();
    auto keepMade = [&jobs, count, this] {
        for (std::size_t i = 0; i < count; ++i) {
            Job& job = jobs[i];
            if (job.kept || !job.made.load(std::memory_order_acquire)) continue;
            upload(job.wanted->kind, job.raster, &job.kinds);
            job.kept = true;
            std::vector<std::uint32_t>().swap(job.raster.pixels);
        }
    };
    while (makeNext()) keepMade();
    for (BackgroundWork<void>& worker : workers) worker.take();
    keepMade();
    wanted_.clear();
}

RasterPart TextureCache::partShown(const Sprite& sprite, const RasterRequest& request,
                                   PictureShare shown) {
    if (shown.left <= 0 && shown.top <= 0 && shown.right >= 1 && shown.bottom >= 1) return {};
    // Two pixels more on every side: a copy lands within a pixel of where the shares
    // say, and filtering reads one pixel further.
    constexpr int kMargin = 2;
    const SpriteRaster size = rasterSize(sprite, request);
    const float pad = static_cast<float>(size.padding);
    const float w = static_cast<float>(size.contentWidth),
                h = static_cast<float>(size.contentHeight);
    const int x0 = std::max(0, static_cast<int>(std::floor(pad + shown.left * w)) - kMargin);
    const int y0 = std::max(0, static_cast<int>(std::floor(pad + shown.top * h)) - kMargin);
    const int x1 =
        std::min(size.wholeWidth, static_cast<int>(std::ceil(pad + shown.right * w)) + kMargin);
    const int y1 =
        std::min(size.wholeHeight, static_cast<int>(std::ceil(pad + shown.bottom * h)) + kMargin);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 1, 1};  // nothing shows: a pixel will do
    if (x0 == 0 && y0 == 0 && x1 == size.wholeWidth && y1 == size.wholeHeight) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

const CachedTexture* TextureCache::find(const CachedTexture& kind) {
    for (CachedTexture& e : entries_) {
        if (e.sprite != kind.sprite || e.greyed != kind.greyed || e.whole != kind.whole ||
            e.turned != kind.turned || e.turn != kind.turn || e.turnStep != kind.turnStep ||
            e.mirrored != kind.mirrored || e.padding != kind.padding)
            continue;
        const bool all = e.held.width == e.width && e.held.height == e.height;
        if (kind.held.empty() ? !all : !holds(e.held, kind.held)) continue;
        if (!sameSize(e.pixelsPerUnit, kind.pixelsPerUnit, *kind.sprite)) continue;
        e.lastUsed = frame_;
        return &e;
    }
    return nullptr;
}

RasterRequest TextureCache::request(Vec2 ppu, int padding, bool greyed) const {
    RasterRequest r;
    r.pixelsPerUnit = ppu;
    r.strokeScale = std::min(ppu.x, ppu.y);
    r.padding = padding;
    r.greyed = greyed;
    r.largestSide = largestSide_;
    return r;
}

const SpriteRaster& TextureCache::upright(const Sprite& sprite, Vec2 ppu, int padding) {
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
        if (it->sprite != &sprite || it->padding != padding ||
            !sameSize(it->pixelsPerUnit, ppu, sprite))
            continue;
        std::rotate(sources_.begin(), it, it + 1);
        return sources_.front().raster;
    }
    if (sources_.size() >= kSources) sources_.pop_back();
    Source source{&sprite, ppu, padding, {}};
    rasterizeSprite(sprite, request(ppu, padding, false), source.raster);
    ++rasterizations_;
    sources_.insert(sources_.begin(), std::move(source));
    return sources_.front().raster;
}

const CachedTexture* TextureCache::turnedSprite(const Sprite& sprite, Vec2 ppu, float radians,
                                                bool mirrored, int padding) {
    ppu = {std::fabs(ppu.x), std::fabs(ppu.y)};
    // Steps of an angle that moves the picture's farthest corner by a pixel, so the
    // nearest step is off by at most half a pixel there.
    Vec2 size = sprite.bounds().size();
    float reach = std::max(1.0f, std::hypot(size.x * ppu.x, size.y * ppu.y) / 2);
    float step = std::clamp(1.0f / reach, 0.002f, 0.1f);
    constexpr float kTurn = 6.2831853f;
    int steps = static_cast<int>(std::lround(kTurn / step));
    step = kTurn / static_cast<float>(steps);
    int turn = static_cast<int>(std::lround(radians / step)) % steps;
    if (turn < 0) turn += steps;
    const CachedTexture kind{.sprite = &sprite,
                             .pixelsPerUnit = ppu,
                             .whole = true,
                             .turned = true,
                             .turn = turn,
                             .turnStep = step,
                             .mirrored = mirrored,
                             .padding = padding};
    if (const CachedTexture* kept = find(kind)) return kept;
    const SpriteRaster& source = upright(sprite, ppu, padding);
    turnRaster(source, static_cast<float>(turn) * step, mirrored, scratch_);
    return upload(kind, scratch_);
}

const CachedTexture* TextureCache::dot(int diameter) {
    for (CachedTexture& e : entries_)
        if (!e.sprite && e.width == diameter) {
            e.lastUsed = frame_;
            return &e;
        }
    rasterizeDot(diameter, scratch_);
    return upload({.whole = true}, scratch_);
}

SDL_Texture* TextureCache::makeTexture(const SpriteRaster& raster, int x, int y, int w, int h) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    const std::uint32_t* pixels =
        raster.pixels.data() + static_cast<std::size_t>(y) * raster.width + x;
    if (!texture || SDL_UpdateTexture(texture, nullptr, pixels, raster.width * 4) != 0) {
        if (!warned_)
            log::error(std::string("renderer: cannot make a sprite texture: ") + SDL_GetError());
        warned_ = true;
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
}

int TextureCache::blockSide(bool whole, const SpriteRaster& raster) const {
    // Blocks pay off on the software renderer; a GPU draws one filtered texture best.
    return whole || smooth_ ? std::max(raster.width, raster.height) : kBlock;
}

const CachedTexture* TextureCache::upload(CachedTexture entry, const SpriteRaster& raster,
                                          const std::vector<std::uint8_t>* kinds) {
    ++rasterizations_;
    if (entry.sprite)
        trim(entry.sprite, entry.turned,
             static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height) * 4);
    entry.padding = raster.padding;
    entry.width = raster.wholeWidth;
    entry.height = raster.wholeHeight;
    entry.held = {raster.left, raster.top, raster.width, raster.height};
    entry.contentWidth = raster.contentWidth;
    entry.contentHeight = raster.contentHeight;
    entry.lastUsed = frame_;
    const int side = blockSide(entry.whole, raster);
    const std::vector<std::uint8_t> measured =
        kinds ? std::vector<std::uint8_t>() : blockKinds(raster, side);
    std::size_t k = 0;
    for (int y = 0; y < raster.height; y += side)
        for (int x = 0; x < raster.width; x += side) {
            int w = std::min(side, raster.width - x), h = std::min(side, raster.height - y);
            int kind = (kinds ? *kinds : measured)[k++];
            if (kind == 0 && !entry.whole) continue;  // nothing to draw there
            TextureBlock block{
                makeTexture(raster, x, y, w, h), raster.left + x, raster.top + y, w, h, kind == 1};
            if (!block.texture) {
                for (TextureBlock& b : entry.blocks) SDL_DestroyTexture(b.texture);
                return nullptr;
            }
            entry.blocks.push_back(block);
            entry.bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        }
    bytes_ += entry.bytes;
    entries_.push_back(std::move(entry));
    // The pixels are the texture's now: a big picture's are not kept twice.
    if (scratch_.pixels.capacity() > kScratchKept)
        std::vector<std::uint32_t>().swap(scratch_.pixels);
    return &entries_.back();
}

void TextureCache::trim(const Sprite* sprite, bool turned, std::size_t adding) {
    // Room for one more scale (or angle) of this sprite, of `adding` bytes: the least
    // recently used other one goes when there are as many as are kept, and for angles,
    // more go while they would take more than their share; but never one drawn in this
    // frame (the wheels of a car share a sprite at angles of their own).
    for (bool first = true;; first = false) {
        int kept = 0;
        std::size_t bytes = adding;
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->sprite != sprite || it->turned != turned) continue;
            ++kept;
            bytes += it->bytes;
            if (oldest == entries_.end() || it->lastUsed < oldest->lastUsed) oldest = it;
        }
        if (oldest == entries_.end()) return;
        const bool tooMany = first && kept >= (turned ? kTurnedPerSprite : kPerSprite);
        const bool tooBig = turned && bytes > kTurnedBytes && oldest->lastUsed < frame_;
        if (!tooMany && !tooBig) return;
        drop(oldest);
    }
}

}  // namespace rl
