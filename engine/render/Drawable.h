#pragma once
// Base of the components that put something on screen (sprite renderers, sprite
// shapes, world text, particle systems): their sorting and their place in the render
// system's lists while they are active and enabled.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace rl {

class Drawable : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    int sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(int layer) { sortingLayer_ = layer; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // Appends this frame's item when there is something to draw.
    virtual void appendDrawItem(std::vector<DrawItem>& list) const = 0;

  protected:
    void onActiveChanged(bool active) override;
    // An item with this component's sorting and depth filled in.
    DrawItem baseItem() const;

  private:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
};

// Sorting layers by name: "Background" (-10), "Default" (0), "Foreground" (10),
// "OverUI" (kOverUILayer), and any the app adds. Layers from kOverUILayer up draw after
// the UI, over the screens (a burst over a shop), and only in pictures.
inline constexpr int kOverUILayer = 100;
void defineSortingLayer(std::string name, int layer);
bool findSortingLayer(std::string_view name, int& layer);
// The name of a layer value, or "" when it has none.
std::string sortingLayerName(int layer);

}  // namespace rl
