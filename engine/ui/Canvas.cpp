/*
 * Scales and centres canvases on the screen and finds the root ones for an engine. The scale comes
 * from comparing the screen with the reference resolution; apply() pushes it into the transform
 * and announces a new layout when the resulting size differs. Each canvas enters a process-wide
 * list on construction and leaves it on destruction, and RootCanvases filters that list by engine
 * and by nesting. Its lists are as current as the last refresh(), so that call comes before
 * reading them.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/EnumByName.h"
#include "engine/ui/UISystem.h"

namespace rl {

namespace {
// Every canvas of the process in the order they were made, so that finding the root
// canvases costs what there are of them rather than a walk of the whole scene.
std::vector<Canvas*>& allCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() {
    allCanvases().push_back(this);
}

Canvas::~Canvas() {
    // Erasing keeps the others in creation order, which settles ties in sorting order.
    std::erase(allCanvases(), this);
}

std::string_view screenMatchModeName(ScreenMatchMode mode) {
    return mode == ScreenMatchMode::Expand ? "Expand" : "MatchWidthOrHeight";
}

std::optional<ScreenMatchMode> screenMatchModeFromName(std::string_view name) {
    if (name == "Expand") return ScreenMatchMode::Expand;
    if (name == "MatchWidthOrHeight") return ScreenMatchMode::MatchWidthOrHeight;
    return std::nullopt;
}

void Canvas::setReferenceResolution(Vec2 pixels) {
    // Both sides are divisors in scaleFactor(), so zero must never be stored.
    if (!isFinite(pixels) || pixels.x <= 0 || pixels.y <= 0)
        return log::error("Canvas: refused a reference resolution that is not positive");
    referenceResolution_ = pixels;
}

void Canvas::setMatchWidthOrHeight(float match) {
    if (!isFinite(match)) return log::error("Canvas: refused a non-finite match");
    match_ = std::clamp(match, 0.0f, 1.0f);
}

Vec2 Canvas::screenSize() const {
    const UISystem* ui = engine().service<UISystem>();
    return ui ? ui->screenSize() : referenceResolution_;
}

// With a match of 0.5, ratios of 2 and 0.5 have logarithms 1 and -1, which blend to 0 and give a
// scale of 1; a plain average would give 1.25.
float Canvas::scaleFactor() const {
    Vec2 screen = screenSize();
    float byWidth = screen.x / referenceResolution_.x;
    float byHeight = screen.y / referenceResolution_.y;
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
    // A blend in log space, so that doubling one side and halving the other cancels out.
    return std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), match_));
}

// A 1920 x 1080 screen with the 1080 x 1920 reference under Expand has the scale min(1.78, 0.5625)
// = 0.5625, so the canvas is about 3413 x 1920: full height, extra width.
Vec2 Canvas::size() const {
    Vec2 screen = screenSize();
    float scale = scaleFactor();
    return {screen.x / scale, screen.y / scale};
}

bool Canvas::isRoot() const {
    // Starts at the parent, so the object's own canvas does not count against it.
    for (GameObject* o = gameObject().parentObject(); o; o = o->parentObject())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::apply() {
    Vec2 screen = screenSize();
    float scale = scaleFactor();
    // A new canvas size (screen, match mode, reference) moves every rect under it.
    if (Vec2 now = size(); now != appliedSize_) {
        appliedSize_ = now;
        UIRect::layoutChanged();
    }
    Transform& t = transform();
    Vec3 wantedScale{scale, scale, 1};
    // Written only when different, so calling this repeatedly on an unchanged screen leaves the
    // transform alone.
    if (t.localScale() != wantedScale) t.setLocalScale(wantedScale);
    Vec3 wantedPosition{screen.x / 2, screen.y / 2, t.position().z};
    if (t.position() != wantedPosition) t.setPosition(wantedPosition);
}

void Canvas::bind(TypeRegistry& r) {
    r.add<Canvas, Component>("Canvas")
        .field("sortingOrder", &Canvas::sortingOrder)
        .property<Vec2>(
            "referenceResolution", [](Canvas& c) { return c.referenceResolution(); },
            [](Canvas& c, const Vec2& v) { c.setReferenceResolution(v); })
        .property<std::string>(
            "screenMatchMode",
            [](Canvas& c) { return std::string(screenMatchModeName(c.screenMatchMode)); },
            byName("Canvas.screenMatchMode", &Canvas::screenMatchMode, &screenMatchModeFromName))
        .property<float>(
            "matchWidthOrHeight", [](Canvas& c) { return c.matchWidthOrHeight(); },
            [](Canvas& c, const float& v) { c.setMatchWidthOrHeight(v); })
        .property<float>("scaleFactor", [](Canvas& c) { return c.scaleFactor(); });
}

Canvas* canvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // Does not stop at the first canvas: each one higher up replaces the last, leaving the
    // outermost.
    for (const GameObject* o = &object; o; o = o->parentObject())
        if (auto* c = o->getComponent<Canvas>()) found = c;
    return found;
}

bool RootCanvases::refresh(const Engine& engine) {
    // The stored value is one above the structure version, so the initial 0 cannot match an engine
    // still at version 0 and the first call does search.
    if (version_ == engine.structureVersion() + 1) return false;
    version_ = engine.structureVersion() + 1;
    found_.clear();
    for (Canvas* c : allCanvases())
        if (&c->engine() == &engine && c->isRoot()) found_.push_back(c);
    return true;
}

const std::vector<Canvas*>& RootCanvases::inSortingOrder() {
    // An insertion sort: a handful of canvases, and unlike stable_sort it needs no buffer
    // on the frame path.
    ordered_.assign(found_.begin(), found_.end());
    // The strict comparison never swaps equal orders: 1, 0, 1 becomes 0, 1, 1 with the two ones
    // still in creation order.
    for (std::size_t i = 1; i < ordered_.size(); ++i)
        for (std::size_t j = i; j > 0 && ordered_[j - 1]->sortingOrder > ordered_[j]->sortingOrder;
             --j)
            std::swap(ordered_[j - 1], ordered_[j]);
    return ordered_;
}

}  // namespace rl
