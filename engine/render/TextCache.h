#pragma once
// Text pictures of one SDL renderer, drawn with SDL2_ttf in DejaVu Sans Bold (DejaVu
// Sans when the bold face is missing) at the size they take on screen, so labels stay
// crisp at any window size. Each (text, size, colour, alignment, fit) is drawn once and
// kept in a small least-recently-used list, so a label that changes every frame (the
// distance) costs one new picture per change and leaks nothing; a picture not drawn for a
// second goes. Light text gets a dark
// outline so it reads over the sky. Without a font there is one error line and no text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace rl {

struct TextPicture {
    SDL_Texture* texture = nullptr;  // none: nothing to draw
    int width = 0, height = 0;       // pixels
};

class TextCache {
  public:
    static constexpr int kCapacity = 48;              // pictures kept
    static constexpr std::uint64_t kIdleFrames = 60;  // undrawn for that long: dropped

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Starts a frame: a picture not asked for in the last kIdleFrames frames goes (the
    // distance label's old values, a panel's texts once it is hidden).
    void beginFrame();
    // `text` at a font size of `pixels` (lines aligned among themselves), made smaller
    // when it would be wider than `fitWidth` or taller than `fitHeight` (0: no limit).
    TextPicture get(std::string_view text, int pixels, Color color, TextAlignment alignment,
                    int fitWidth = 0, int fitHeight = 0);

    // While gathering, a picture get() does not find kept is noted instead of drawn, and
    // get() gives none; makeGathered() draws the noted ones and ends the gathering.
    void gather() { gathering_ = true; }
    void makeGathered();

    bool hasFont() const { return fontFile_ != nullptr; }
    std::size_t count() const { return entries_.size(); }
    int renders() const { return renders_; }

  private:
    struct Entry {
        std::string text;
        int pixels = 0;
        std::uint32_t color = 0;
        TextAlignment alignment = TextAlignment::Center;
        int fitWidth = 0, fitHeight = 0;
        TextPicture picture;
        std::uint64_t lastUsed = 0;   // by the clock of get()
        std::uint64_t lastFrame = 0;  // the frame it was last asked for in
    };
    struct Font {
        int pixels = 0;  // the size it is set to
        TTF_Font* plain = nullptr;
        TTF_Font* outlined = nullptr;
    };

    // The font set to `pixels`; nullptr when it cannot be (logged).
    Font* font(int pixels);
    TextPicture render(std::string_view text, int pixels, Color color, TextAlignment alignment,
                       int fitWidth, int fitHeight);

    SDL_Renderer* renderer_;
    bool ttfReady_ = false;
    bool smooth_ = true;
    // Read by FreeType as it needs the glyphs, rather than held whole (some 700 KB).
    const char* fontFile_ = nullptr;
    Font font_;
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
    std::uint64_t frame_ = 0;
    int renders_ = 0;
    struct Wanted {
        std::string text;
        int pixels = 0;
        Color color;
        TextAlignment alignment = TextAlignment::Center;
        int fitWidth = 0, fitHeight = 0;
    };
    bool gathering_ = false;
    std::vector<Wanted> wanted_;
    std::string scratch_;
};

}  // namespace rl
