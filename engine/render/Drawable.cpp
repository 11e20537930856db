/*
 * Tells the render system when a component becomes active or inactive, and gives subclasses a draw
 * item with sorting and depth filled in. It also keeps one table of named sorting layers.
 * Components store the layer's number, and names are looked up when a property is read or written,
 * so redefining a name leaves components already set as they were.
 */
#include "engine/render/Drawable.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderSystem.h"

namespace rl {

void Drawable::onActiveChanged(bool active) {
    if (auto* system = engine().service<RenderSystem>()) system->track(*this, active);
}

DrawItem Drawable::baseItem() const {
    DrawItem item;
    item.layer = sortingLayer_;
    item.order = sortingOrder_;
    item.depth = transform().position().z;
    return item;
}

namespace {
// Built on first use; std::less<> lets find() take a string_view without making a string.
std::map<std::string, int, std::less<>>& sortingLayers() {
    static std::map<std::string, int, std::less<>> table{
        {"Background", -10}, {"Default", 0}, {"Foreground", 10}, {"OverUI", kOverUILayer}};
    return table;
}
}  // namespace

void defineSortingLayer(std::string name, int layer) {
    sortingLayers()[std::move(name)] = layer;
}

bool findSortingLayer(std::string_view name, int& layer) {
    auto it = sortingLayers().find(name);
    if (it == sortingLayers().end()) return false;
    layer = it->second;
    return true;
}

// The map is walked in alphabetical order, so when two names share a value the alphabetically
// first is returned.
std::string sortingLayerName(int layer) {
    for (const auto& [name, value] : sortingLayers())
        if (value == layer) return name;
    return "";
}

void Drawable::bind(TypeRegistry& r) {
    r.add<Drawable, Component>("Drawable")
        .property<int>(
            "sortingLayer", [](Drawable& d) { return d.sortingLayer(); },
            [](Drawable& d, const int& v) { d.setSortingLayer(v); })
        .property<std::string>(
            "sortingLayerName", [](Drawable& d) { return sortingLayerName(d.sortingLayer()); },
            [](Drawable& d, const std::string& name) {
                int layer = 0;
                if (findSortingLayer(name, layer))
                    d.setSortingLayer(layer);
                else
                    log::error("sortingLayerName: no sorting layer named " + name);
            })
        .property<int>(
            "sortingOrder", [](Drawable& d) { return d.sortingOrder(); },
            [](Drawable& d, const int& v) { d.setSortingOrder(v); });
}

}  // namespace rl
