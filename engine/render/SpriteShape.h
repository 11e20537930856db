#pragma once
// A shape along a spline through control points (the floor): its inside is filled
// with a tiled fill sprite and its line carries an edge sprite. It only describes the
// drawing; a collider for the same line is made from sampledOutline().
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace rl {

class SpriteShape final : public Drawable {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    // Control points in the object's local units.
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    // Closed: the last point joins the first and the inside is filled.
    bool closed() const { return closed_; }
    void setClosed(bool closed);
    // Smooth: a Catmull-Rom curve through the points; otherwise straight segments.
    bool smooth() const { return smooth_; }
    void setSmooth(bool smooth);
    // Samples per segment of a smooth curve.
    int detail() const { return detail_; }
    void setDetail(int samples);

    const Sprite* fill() const { return fill_; }  // tiled over the inside
    void setFill(const Sprite* sprite) { fill_ = sprite; }
    const Sprite* edge() const { return edge_; }  // drawn along the line
    void setEdge(const Sprite* sprite) { edge_ = sprite; }
    float edgeHeight() const { return edgeHeight_; }  // world units
    void setEdgeHeight(float height);
    Color color() const { return color_; }  // tint of fill and edge
    void setColor(Color color);

    // The line through the points, densely sampled, in local units; a closed shape
    // ends with its first point again, so the list is a ready edge chain.
    const std::vector<Vec2>& sampledOutline() const;

    void appendDrawItem(std::vector<DrawItem>& list) const override;

  private:
    std::vector<Vec2> points_;
    bool closed_ = false;
    bool smooth_ = true;
    int detail_ = 8;
    const Sprite* fill_ = nullptr;
    const Sprite* edge_ = nullptr;
    float edgeHeight_ = 0.25f;
    Color color_;
    mutable std::vector<Vec2> outline_;
    mutable bool outlineDirty_ = true;
    bool warned_ = false;
};

}  // namespace rl
