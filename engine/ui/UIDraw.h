#pragma once
// What the UI shows this moment, in drawing order, for a renderer: every active root
// canvas by sorting order (then scene order), each tree depth first so that children
// draw over their parents and later siblings over earlier ones. Reading it changes
// nothing: the rects are taken from the transforms as the UI system last laid them out.
// Buttons give their looks here: pressed darker (the button's tint) and a little
// smaller, disabled greyed and faded, their labels and icons with them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

namespace rl {

class Canvas;
class Engine;
class GameObject;
class Image;
class Text;

struct UIDrawItem {
    const Image* image = nullptr;  // exactly one of image and text is set
    const Text* text = nullptr;
    // The rect's corners in screen pixels from the top-left, y down: top-left,
    // top-right, bottom-right, bottom-left (a turned rect stays turned).
    std::array<Vec2, 4> corners;
    Color color;           // the graphic's colour times its button's look
    bool greyed = false;   // drawn in greys (a disabled button)
    float pixelScale = 1;  // screen pixels per reference pixel (canvas and object scale)
    Vec2 screenSize;       // pixels of the screen the canvas lays out on
};

class UIDrawList {
  public:
    static constexpr float kPressedScale = 0.94f;  // a held button shrinks to this

    // Rebuilds the list for the engine's canvases; keeps its storage between frames.
    void collect(const Engine& engine);
    const std::vector<UIDrawItem>& items() const { return items_; }

  private:
    struct Look {
        Color tint{1, 1, 1, 1};  // multiplies the colours of the whole subtree
        bool greyed = false;
        // Held buttons above shrink the subtree: a screen point p is drawn at
        // p * scale + offset.
        float scale = 1;
        Vec2 offset;
    };
    void walk(const GameObject& object, Look look, float screenHeight);

    Vec2 screen_;
    RootCanvases canvases_;
    std::vector<UIDrawItem> items_;
};

}  // namespace rl
