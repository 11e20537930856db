/*
 * Turns strings into SDL textures and keeps them for reuse. get() looks for a kept picture with
 * the same key; on a miss it either notes the request for makeGathered() or makes room and calls
 * render(), which sets the shared faces through font() and uploads the result. Two counters age
 * the pictures: a clock of get() calls picks the one to evict when the list is full, and a frame
 * number lets beginFrame() drop idle ones. The textures belong to the cache, so the renderer must
 * outlive it.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/ColorMath.h"

namespace rl {

namespace {

// In order of preference: the constructor takes the first readable one.
constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr int kSmallestText = 4;   // pixels
constexpr int kLargestText = 400;  // pixels
const Color kTextRim{0.07f, 0.09f, 0.15f, 0.8f};

// Opaque RGB: the picture keeps the colour; alpha is applied when drawn, so fades
// reuse it.
std::uint32_t rgbKey(Color c) {
    return std::uint32_t{colors::byte(c.r)} << 16 | std::uint32_t{colors::byte(c.g)} << 8 |
           colors::byte(c.b);
}

// Weighs the channels by perceived brightness: pure green gives 0.59 and counts as light, pure red
// gives 0.3 and does not. render() asks this both when measuring and when drawing, so the room
// left for the rim matches the rim drawn.
bool isLight(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.55f;
}

// A fourteenth of the size, rounded, and at least 1 so small text keeps a rim: 20 pixels give 1,
// 28 give 2.
int outlineWidth(int pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels / 14.0f)));
}

int wrappedAlign(TextAlignment a) {
    switch (a) {
        case TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

bool readable(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // Peeking at one byte also turns down a file that opens but is empty.
    return in && in.peek() != std::ifstream::traits_type::eof();
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        smooth_ = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    if (TTF_Init() != 0) {
        log::error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    // Set only after a successful start, so that the destructor's TTF_Quit() is paired with it. On
    // failure fontFile_ stays null and get() returns nothing.
    ttfReady_ = true;
    for (const char* path : kFontFiles)
        if (readable(path)) {
            fontFile_ = path;
            break;
        }
    if (!fontFile_) {
        // One line for the whole run, however many renderers come and go.
        static bool told = false;
        if (!told)
            log::error(std::string("text: no font found (") + kFontFiles[0] + " or " +
                       kFontFiles[1] + "); text is not drawn");
        told = true;
    }
}

TextCache::~TextCache() {
    for (Entry& e : entries_)
        if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
    // Faces have to be closed while SDL_ttf is still running, hence before TTF_Quit().
    if (font_.plain) TTF_CloseFont(font_.plain);
    if (font_.outlined) TTF_CloseFont(font_.outlined);
    if (ttfReady_) TTF_Quit();
}

TextCache::Font* TextCache::font(int pixels) {
    if (font_.pixels == pixels) return &font_;
    // One face and its outlined twin, set to each size as it is needed: a face open at
    // every size a label fits to kept its tables and glyphs for each (some 100 KB a size).
    if (!font_.plain) {
        // The 1 hands the stream to SDL_ttf, which closes it with the face; each face reads
        // through its own.
        auto open = [&] { return TTF_OpenFontRW(SDL_RWFromFile(fontFile_, "rb"), 1, pixels); };
        font_.plain = open();
        font_.outlined = open();
        if (!font_.plain || !font_.outlined) {
            log::error(std::string("text: cannot open the font at ") + std::to_string(pixels) +
                       " pixels: " + TTF_GetError());
            // Both faces or neither: an empty font_ makes the next call open the pair again.
            if (font_.plain) TTF_CloseFont(font_.plain);
            if (font_.outlined) TTF_CloseFont(font_.outlined);
            font_ = {};
            return nullptr;
        }
    }
    if (TTF_SetFontSize(font_.plain, pixels) != 0 || TTF_SetFontSize(font_.outlined, pixels) != 0) {
        log::error(std::string("text: cannot set the font to ") + std::to_string(pixels) +
                   " pixels: " + TTF_GetError());
        // One face may already have the new size. get() clamps sizes above 0, so 0 matches no
        // request and the next call sets both again.
        font_.pixels = 0;
        return nullptr;
    }
    TTF_SetFontOutline(font_.outlined, outlineWidth(pixels));
    font_.pixels = pixels;
    return &font_;
}

void TextCache::beginFrame() {
    ++frame_;
    // Returning early keeps the unsigned subtraction from wrapping. At frame 100 the limit is 40:
    // a picture last asked for in frame 40 stays, one from 39 goes.
    if (frame_ <= kIdleFrames) return;
    std::erase_if(entries_, [oldest = frame_ - kIdleFrames](const Entry& e) {
        if (e.lastFrame >= oldest) return false;
        if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
        return true;
    });
}

// The key holds the size asked for, not the one shrunk to fit, so a hit skips the measuring too.
// The texture handed out stays the cache's: a later get() that evicts it, or beginFrame(),
// destroys it.
TextPicture TextCache::get(std::string_view text, int pixels, Color color, TextAlignment alignment,
                           int fitWidth, int fitHeight) {
    if (text.empty() || !fontFile_) return {};
    pixels = std::clamp(pixels, kSmallestText, kLargestText);
    const std::uint32_t rgb = rgbKey(color);
    ++clock_;
    for (Entry& e : entries_)
        if (e.pixels == pixels && e.color == rgb && e.alignment == alignment &&
            e.fitWidth == fitWidth && e.fitHeight == fitHeight && e.text == text) {
            e.lastUsed = clock_;
            e.lastFrame = frame_;
            return e.picture;
        }
    if (gathering_) {
        // The text is copied, as the caller's view may be gone by makeGathered(). Repeats are not
        // filtered here; the second one normally finds the picture the first one made.
        wanted_.push_back({std::string(text), pixels, color, alignment, fitWidth, fitHeight});
        return {};
    }
    if (static_cast<int>(entries_.size()) >= kCapacity) {
        auto oldest = std::min_element(
            entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
        if (oldest->picture.texture) SDL_DestroyTexture(oldest->picture.texture);
        entries_.erase(oldest);
    }
    Entry e;
    e.text = text;
    e.pixels = pixels;
    e.color = rgb;
    e.alignment = alignment;
    e.fitWidth = fitWidth;
    e.fitHeight = fitHeight;
    // A failed drawing is kept as an empty picture too, so it is not tried again while its entry
    // lasts.
    e.picture = render(text, pixels, color, alignment, fitWidth, fitHeight);
    e.lastUsed = clock_;
    e.lastFrame = frame_;
    entries_.push_back(std::move(e));
    return entries_.back().picture;
}

void TextCache::makeGathered() {
    // Must come first: otherwise get() would note each request again, growing wanted_ under the
    // loop.
    gathering_ = false;
    for (const Wanted& w : wanted_)
        get(w.text, w.pixels, w.color, w.alignment, w.fitWidth, w.fitHeight);
    wanted_.clear();
}

TextPicture TextCache::render(std::string_view text, int pixels, Color color,
                              TextAlignment alignment, int fitWidth, int fitHeight) {
    Font* f = font(pixels);
    if (!f) return {};
    // Fit: measure the widest line and the line count at this size, and shrink once.
    if (fitWidth > 0 || fitHeight > 0) {
        int widest = 0, lines = 0;
        std::size_t start = 0;
        // The <= counts the empty line after a trailing newline, so an "a" followed by a newline
        // is two lines. Empty lines add height but no width.
        while (start <= text.size()) {
            std::size_t end = std::min(text.find('\n', start), text.size());
            scratch_.assign(text.substr(start, end - start));
            int w = 0, h = 0;
            if (!scratch_.empty() && TTF_SizeUTF8(f->plain, scratch_.c_str(), &w, &h) == 0)
                widest = std::max(widest, w);
            ++lines;
            start = end + 1;
        }
        int margin = isLight(color) ? 2 * outlineWidth(pixels) : 0;
        float scale = 1;
        if (fitWidth > 0 && widest + margin > fitWidth)
            scale = static_cast<float>(fitWidth) / static_cast<float>(widest + margin);
        int tall = lines * TTF_FontLineSkip(f->plain);
        if (fitHeight > 0 && tall > fitHeight)
            scale = std::min(scale, static_cast<float>(fitHeight) / static_cast<float>(tall));
        if (scale < 1) {
            // Light text 121 wide at 28 pixels has a margin of 4; to fit 100 the scale is 0.8, and
            // 22.4 is floored to 22. The second pass gets no limits, so it cannot shrink again,
            // and text at kSmallestText is drawn even if it is still too big.
            int smaller = std::max(kSmallestText, static_cast<int>(std::floor(pixels * scale)));
            if (smaller != pixels) return render(text, smaller, color, alignment, 0, 0);
        }
    }
    ++renders_;
    scratch_.assign(text);
    SDL_Color fg{colors::byte(color.r), colors::byte(color.g), colors::byte(color.b), 255};
    TTF_SetFontWrappedAlign(f->plain, wrappedAlign(alignment));
    // A wrap length of 0 breaks lines only at newlines.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f->plain, scratch_.c_str(), fg, 0);
    if (!surface) return {};
    if (isLight(color)) {
        // A dark rim under light letters, so they read over a bright sky.
        SDL_Color rim{colors::byte(kTextRim.r), colors::byte(kTextRim.g), colors::byte(kTextRim.b),
                      colors::byte(kTextRim.a)};
        TTF_SetFontWrappedAlign(f->outlined, wrappedAlign(alignment));
        SDL_Surface* back = TTF_RenderUTF8_Blended_Wrapped(f->outlined, scratch_.c_str(), rim, 0);
        if (back) {
            int o = outlineWidth(pixels);
            // The outlined picture is larger by the rim on every side, so the letters go in by
            // that much. Blending leaves the rim visible where the letters' picture is clear.
            SDL_Rect at{o, o, surface->w, surface->h};
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(surface, nullptr, back, &at);
            SDL_FreeSurface(surface);
            surface = back;
        }
    }
    TextPicture picture;
    picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    picture.width = surface->w;
    picture.height = surface->h;
    SDL_FreeSurface(surface);
    if (!picture.texture) {
        log::error(std::string("text: cannot make a texture: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture.texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return picture;
}

}  // namespace rl
