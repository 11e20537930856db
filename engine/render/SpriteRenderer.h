#pragma once
// Draws a sprite at its object's placement, tinted by a colour.
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace rl {

class SpriteRenderer final : public Drawable {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* sprite) { sprite_ = sprite; }
    // Multiplies the sprite's colours; alpha 0 hides it.
    Color color() const { return color_; }
    void setColor(Color color);
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool flip) { flipY_ = flip; }

    // Drawn width and height in world units: the sprite's size times the object's
    // lossy scale (absolute values). Zero without a sprite.
    Vec2 size() const;
    // The world box around the drawn sprite, rotation included. Without a sprite, an
    // empty box at the object's position.
    Bounds bounds() const;
    // A point of the sprite's own units (around the pivot) in world units, flips included.
    Vec2 toWorld(Vec2 local) const;

    void appendDrawItem(std::vector<DrawItem>& list) const override;

  private:
    const Sprite* sprite_ = nullptr;
    Color color_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool warned_ = false;
};

}  // namespace rl
