/*
 * Computes where a UI object sits in its parent's canvas or rect and keeps that in step with the
 * transform. Setters change one input and bump the shared layout epoch. sync compares the
 * transform with the position last written to tell an outside move from its own, then writes the
 * position that the anchors and anchoredPosition_ give. Sizes are not stored but worked out
 * through the parent links on each call. The screen queries convert between the resulting rect and
 * pixels.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"

namespace rl {

namespace {

Canvas* rootCanvasOn(const GameObject& object) {
    Canvas* canvas = object.getComponent<Canvas>();
    return canvas && canvas->isRoot() ? canvas : nullptr;
}

Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

bool refuse(Vec2 v, const char* what) {
    if (isFinite(v)) return false;
    log::error(std::string("UIRect: refused a non-finite ") + what);
    return true;
}

}  // namespace

// Syncs the chain before the change so that an outside move is measured against the old anchors;
// the second sync then places the rect by the new ones. The setters for anchorMax and the pivot
// keep the same order.
void UIRect::setAnchorMin(Vec2 v) {
    if (refuse(v, "anchorMin")) return;
    syncChain();
    anchorMin_ = v;
    layoutChanged();
    sync();
}

void UIRect::setAnchorMax(Vec2 v) {
    if (refuse(v, "anchorMax")) return;
    syncChain();
    anchorMax_ = v;
    layoutChanged();
    sync();
}

void UIRect::setPivot(Vec2 v) {
    if (refuse(v, "pivot")) return;
    syncChain();
    pivot_ = v;
    layoutChanged();
    sync();
}

// Needs no sync of its own: the size does not enter this rect's local position, and the new epoch
// has its children laid out again at the next pass.
void UIRect::setSizeDelta(Vec2 v) {
    if (refuse(v, "sizeDelta")) return;
    sizeDelta_ = v;
    layoutChanged();
}

Vec2 UIRect::anchoredPosition() {
    syncChain();
    return anchoredPosition_;
}

void UIRect::setAnchoredPosition(Vec2 v) {
    if (refuse(v, "anchoredPosition")) return;
    // An outside move is taken over first; left pending, it would replace the new value in the
    // sync below.
    syncChain();
    anchoredPosition_ = v;
    layoutChanged();
    sync();
}

const UIRect::Links& UIRect::links() const {
    // The + 1 keeps a structure version of 0 from matching the 0 that marks links never looked up.
    const std::uint64_t now = engine().structureVersion() + 1;
    if (links_.version == now) return links_;
    links_ = {};
    links_.version = now;
    links_.ownCanvas = rootCanvasOn(gameObject());
    if (GameObject* parent = gameObject().parentObject()) {
        links_.parentCanvas = rootCanvasOn(*parent);
        if (!links_.parentCanvas) links_.parentRect = parent->getComponent<UIRect>();
    }
    return links_;
}

// The rect a UI object lays out in: its parent's canvas or rect. Under a parent that has
// neither, the anchor area shrinks to the parent's origin.
UIRect::ParentRect UIRect::parentRect() const {
    const Links& l = links();
    if (l.parentCanvas) return {l.parentCanvas->size(), {0.5f, 0.5f}};
    if (l.parentRect) return {l.parentRect->size(), l.parentRect->pivot()};
    return {};
}

Vec2 UIRect::size() const {
    if (Canvas* canvas = links().ownCanvas) return canvas->size();
    Vec2 parent = parentRect().size;
    // Under a parent 800 wide, anchors 0 and 1 with a sizeDelta of -20 give 800 * 1 - 20 = 780;
    // with equal anchors the parent's size drops out.
    return mul(parent, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 UIRect::localMin() const {
    Vec2 pivot = links().ownCanvas ? Vec2{0.5f, 0.5f} : pivot_;
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y};
}

Vec2 UIRect::anchorReference() const {
    ParentRect parent = parentRect();
    Vec2 parentMin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    // For a parent 800 wide with pivot 0.5, anchors 0 and 1 and an own pivot of 0.25, x is -400 +
    // 0.25 * 800 = -200.
    return parentMin + mul(lerp(anchorMin_, anchorMax_, pivot_), parent.size);
}

std::uint64_t UIRect::layoutKey(const Engine& engine) {
    return layoutEpoch_ + engine.structureVersion();
}

void UIRect::sync() {
    Transform& t = transform();
    const std::uint64_t key = layoutKey(engine());
    if (key == syncedKey_ && t.version() == syncedVersion_) return;  // still in place
    if (!links().ownCanvas) {                                        // a canvas places itself
        Vec3 local = t.localPosition();
        Vec2 reference = anchorReference();
        // With nothing written yet, anchoredPosition_ decides and the transform's place is
        // overwritten. Later, with a reference of 100 and 150 written, a tween to 170 makes
        // anchoredPosition_ 70.
        if (written_ && (local.x != written_->x || local.y != written_->y))
            anchoredPosition_ = local.xy() - reference;  // moved from outside: keep it there
        Vec2 wanted = reference + anchoredPosition_;
        if (wanted.x != local.x || wanted.y != local.y)
            t.setLocalPosition({wanted.x, wanted.y, local.z});
        written_ = wanted;
    }
    syncedKey_ = key;
    // Read after the write above, so that the layout's own move does not defeat the early return
    // next time.
    syncedVersion_ = t.version();
}

// Goes from the root down, so that a canvas is applied before the rects that measure themselves by
// it.
void UIRect::syncChain() {
    std::vector<GameObject*> chain;
    for (GameObject* o = &gameObject(); o; o = o->parentObject()) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (Canvas* canvas = rootCanvasOn(**it))
            canvas->apply();
        else if (UIRect* rect = (*it)->getComponent<UIRect>())
            rect->sync();
    }
}

void UIRect::onActiveChanged(bool active) {
    // Lay out as soon as the object comes to life, so that a position given right after
    // it is made (instantiate at a point) is taken over rather than overwritten.
    if (active) syncChain();
}

std::optional<ScreenRect> UIRect::screenRect() {
    syncChain();
    Canvas* canvas = canvasOf(gameObject());
    if (!canvas) return std::nullopt;
    float screenHeight = canvas->screenSize().y;
    Vec2 lo = localMin();
    Vec2 hi = lo + size();
    const Transform& t = transform();
    Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        Vec3 p = t.transformPoint({corners[i].x, corners[i].y, 0});
        minX = i ? std::min(minX, p.x) : p.x;
        maxX = i ? std::max(maxX, p.x) : p.x;
        minY = i ? std::min(minY, p.y) : p.y;
        maxY = i ? std::max(maxY, p.y) : p.y;
    }
    // Transforms have y up and the screen y down, so the top of the box is its largest y: on a
    // screen 600 high, maxY = 500 gives y = 100.
    return ScreenRect{minX, screenHeight - maxY, maxX - minX, maxY - minY};
}

// Does not sync, so the layout must already be current. Testing in the rect's own space is what
// takes rotation into account; points on the edges count as inside.
bool UIRect::containsScreenPoint(Vec2 screen) const {
    Canvas* canvas = canvasOf(gameObject());
    if (!canvas) return false;
    Vec3 scale = transform().lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    Vec3 local =
        transform().inverseTransformPoint({screen.x, canvas->screenSize().y - screen.y, 0});
    Vec2 lo = localMin();
    Vec2 hi = lo + size();
    return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

namespace {

// A Vec2 property of UIRect through its getter and setter.
template <class Get, class Set>
void rectProperty(TypeBuilder<UIRect>& b, const char* name, Get get, Set set) {
    b.property<Vec2>(
        name, [get](UIRect& r) { return (r.*get)(); },
        [set](UIRect& r, const Vec2& v) { (r.*set)(v); });
}

}  // namespace

void UIRect::bind(TypeRegistry& r) {
    auto rect = r.add<UIRect, Component>("UIRect");
    rectProperty(rect, "anchorMin", &UIRect::anchorMin, &UIRect::setAnchorMin);
    rectProperty(rect, "anchorMax", &UIRect::anchorMax, &UIRect::setAnchorMax);
    rectProperty(rect, "pivot", &UIRect::pivot, &UIRect::setPivot);
    rectProperty(rect, "anchoredPosition", &UIRect::anchoredPosition, &UIRect::setAnchoredPosition);
    rectProperty(rect, "sizeDelta", &UIRect::sizeDelta, &UIRect::setSizeDelta);
    // Has a getter alone; an object under no canvas reads the centre of an empty rect, (0, 0).
    rect.property<Vec2>("screenCenter",
                        [](UIRect& u) { return u.screenRect().value_or(ScreenRect{}).center(); });
}

}  // namespace rl
