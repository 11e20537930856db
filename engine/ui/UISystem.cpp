/*
 * Queues pointer, key and wheel events as they are posted and plays them back in order once a
 * frame, against freshly laid out rects. onInput swaps the queue out and sends pointer events
 * through handleDown, handleMove and handleUp, which share the state of one press: its target, its
 * drag target, where it began and whether it has become a drag. Targets come from a raycast for
 * the topmost graphic and a climb from there to the nearest handler. tap, press and release post
 * the same events for a given object, so they take effect at the next onInput.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIRect.h"

namespace rl {

namespace {

bool alive(const Component* c) {
    return c && c->isActiveAndEnabled() && !c->destroyRequested();
}

// The nearest live handler at or above an object (one that takes drags, if asked).
PointerHandler* handlerAbove(GameObject* object, bool wantsDrag) {
    // A handler on the object itself wins over one on a parent, and a null object gives no
    // handler.
    for (GameObject* o = object; o; o = o->parentObject())
        for (PointerHandler* h : o->getComponents<PointerHandler>())
            if (alive(h) && (!wantsDrag || h->handlesDrag())) return h;
    return nullptr;
}

// Depth first in drawing order, so the last hit is the topmost.
void raycastTree(GameObject& object, Vec2 point, Graphic*& hit) {
    // Cuts off the whole subtree, unlike a missing rect or a miss, after which the children are
    // still tried: they may reach outside their parent.
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    if (Canvas* canvas = object.getComponent<Canvas>(); canvas && !canvas->enabled()) return;
    if (UIRect* rect = object.getComponent<UIRect>()) {
        for (Graphic* g : object.getComponents<Graphic>())
            if (g->enabled() && g->raycastTarget && rect->containsScreenPoint(point)) hit = g;
    }
    for (Transform* child : object.transform().children())
        raycastTree(child->gameObject(), point, hit);
}

// Lays out the rects below `parent`, parents before children: every one of them, or only
// those on the way to a transform that changed since the last look. Clears the marks it
// looked at.
void syncBelow(Transform& parent, bool everything) {
    constexpr auto kLayout = Transform::Watcher::Layout;
    for (Transform* child : parent.children()) {
        if (!everything && !child->subtreeChanged(kLayout)) continue;
        if (UIRect* rect = child->gameObject().getComponent<UIRect>()) rect->sync();
        syncBelow(*child, everything);
        // Cleared only after sync and the descent, so that marks made by the layout's own writes
        // go as well.
        child->clearSubtreeChanged(kLayout);
    }
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
    engine_.provide<UISystem>(this);
    engine_.provide<Input>(&input_);
}

UISystem::~UISystem() {
    engine_.removeSystem(this);
    // Withdraws the services only while this system is the one provided, so that another provided
    // since keeps its place.
    if (engine_.service<UISystem>() == this) {
        engine_.provide<UISystem>(nullptr);
        engine_.provide<Input>(nullptr);
    }
}

void UISystem::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return log::error("UI: refused a screen of " + std::to_string(width) + " x " +
                          std::to_string(height));
    // Compared before screen_ is overwritten; setting the same size again does not cause a full
    // layout.
    if (screen_.x != static_cast<float>(width) || screen_.y != static_cast<float>(height))
        UIRect::layoutChanged();
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
}

// ---- posting ------------------------------------------------------------------------------

void UISystem::pointerDown(Vec2 position) {
    if (!isFinite(position)) return log::error("UI: refused a pointer at a non-finite position");
    // Kept for the pointerUp that takes no position. It is set on posting, not on handling, so it
    // can be ahead of input_.
    lastPosted_ = position;
    queue_.push_back({EventKind::PointerDown, position});
}

void UISystem::pointerMove(Vec2 position) {
    if (!isFinite(position)) return log::error("UI: refused a pointer at a non-finite position");
    lastPosted_ = position;
    queue_.push_back({EventKind::PointerMove, position});
}

void UISystem::pointerUp(Vec2 position) {
    if (!isFinite(position)) return log::error("UI: refused a pointer at a non-finite position");
    lastPosted_ = position;
    queue_.push_back({EventKind::PointerUp, position});
}

void UISystem::pointerUp() {
    queue_.push_back({EventKind::PointerUp, lastPosted_});
}

void UISystem::keyDown(Key key) {
    queue_.push_back({EventKind::KeyDown, {}, key});
}

void UISystem::keyUp(Key key) {
    queue_.push_back({EventKind::KeyUp, {}, key});
}

void UISystem::wheel(float notches) {
    if (!std::isfinite(notches)) return log::error("UI: refused a non-finite wheel turn");
    queue_.push_back({EventKind::Wheel, {}, Key::Count, notches});
}

// ---- driver helpers -------------------------------------------------------------------------

PointerResult UISystem::locate(GameObject& control, const char* verb, Vec2& center) {
    std::string name = std::string(verb) + " " + control.path() + ": ";
    auto fail = [&](const char* why) { return PointerResult{false, name + why}; };
    if (control.destroyRequested() || !control.activeInHierarchy())
        return fail("not on screen (inactive)");
    UIRect* rect = control.getComponent<UIRect>();
    if (!rect) return fail("not a UI object (no UIRect)");
    Canvas* canvas = canvasOf(control);
    if (!canvas) return fail("not on screen (not under a canvas)");
    if (!canvas->enabled()) return fail("not on screen (its canvas is switched off)");
    ScreenRect area = rect->screenRect().value_or(ScreenRect{});
    // Written as a negation so that a NaN size fails too.
    if (!(area.width > 0 && area.height > 0)) return fail("not on screen (no size)");
    center = area.center();
    if (center.x < 0 || center.y < 0 || center.x > screen_.x || center.y > screen_.y)
        return fail("not on screen (its centre is outside the screen)");

    // From here on posted stays true whatever the raycast finds: a covered control gets only a
    // problem text, so a caller who cares has to look at both.
    PointerResult result{true, {}};
    Graphic* hit = raycast(center);
    if (!hit)
        result.problem = name + "nothing takes the pointer at its centre";
    else if (!hit->transform().isChildOf(control.transform()))
        result.problem = name + "covered by " + hit->gameObject().path();
    return result;
}

PointerResult UISystem::tap(GameObject& control) {
    Vec2 center;
    PointerResult result = locate(control, "tap", center);
    if (!result.posted) return result;
    // Both events are queued back to back and handled in the same onInput with no move between
    // them, so a tap cannot turn into a drag.
    pointerDown(center);
    pointerUp(center);
    return result;
}

PointerResult UISystem::press(GameObject& control) {
    Vec2 center;
    PointerResult result = locate(control, "press", center);
    if (result.posted) pointerDown(center);
    return result;
}

PointerResult UISystem::release(GameObject& control) {
    Vec2 center;
    PointerResult result = locate(control, "release", center);
    if (result.posted) pointerUp(center);
    return result;
}

// ---- queries --------------------------------------------------------------------------------

const std::vector<Canvas*>& UISystem::canvasesInOrder() const {
    canvases_.refresh(engine_);
    return canvases_.inSortingOrder();
}

void UISystem::layout() {
    // Each canvas places itself before the rects under it; the trees do not overlap.
    for (Canvas* canvas : canvasesInOrder()) canvas->apply();
    // A changed layout input or another set of canvases can move any rect, and a new
    // structure under a canvas any rect of it; otherwise only the rects whose transforms
    // were moved from outside need a look, and the way to them is marked. Objects made and
    // destroyed outside the canvases cost the layout nothing.
    const bool everything =
        UIRect::layoutEpoch() != laidOut_ || canvases_.inSceneOrder() != laidOutCanvases_;
    laidOut_ = UIRect::layoutEpoch();
    if (everything) laidOutCanvases_ = canvases_.inSceneOrder();
    for (Canvas* canvas : canvases_.inSceneOrder()) {
        Transform& root = canvas->transform();
        const bool whole = everything || root.subtreeChanged(Transform::Watcher::Structure);
        // With two canvases and a single tweened rect under one of them, the other root has no
        // mark and is skipped, and only the way to that rect is walked.
        if (!whole && !root.subtreeChanged(Transform::Watcher::Layout)) continue;
        syncBelow(root, whole);
        root.clearSubtreeChanged(Transform::Watcher::Layout);
        root.clearSubtreeChanged(Transform::Watcher::Structure);
    }
}

// Canvases go in sorting order and a later hit replaces an earlier one, so the topmost canvas
// wins. The layout comes first because containsScreenPoint does not sync.
Graphic* UISystem::raycast(Vec2 position) {
    layout();
    Graphic* hit = nullptr;
    for (Canvas* canvas : canvasesInOrder())
        if (alive(canvas)) raycastTree(canvas->gameObject(), position, hit);
    return hit;
}

PointerHandler* UISystem::handlerAt(Vec2 position) {
    Graphic* hit = raycast(position);
    return hit ? handlerAbove(&hit->gameObject(), false) : nullptr;
}

// ---- the frame ------------------------------------------------------------------------------

void UISystem::onInput() {
    input_.beginFrame();
    // Runs even with no events queued. handleDown and handleUp lay out again through raycast,
    // since listeners of earlier events may have moved things.
    layout();
    std::vector<Event> events;
    events.swap(queue_);  // events posted by listeners wait for the next frame
    for (const Event& e : events) {
        switch (e.kind) {
            case EventKind::PointerDown:
                handleDown(e.position);
                break;
            case EventKind::PointerMove:
                handleMove(e.position);
                break;
            case EventKind::PointerUp:
                handleUp(e.position);
                break;
            case EventKind::KeyDown:
                input_.setKey(e.key, true);
                break;
            case EventKind::KeyUp:
                input_.setKey(e.key, false);
                break;
            case EventKind::Wheel:
                input_.turnWheel(e.notches);
                break;
        }
    }
}

void UISystem::handleDown(Vec2 position) {
    // A second down without an up ends the first press where the pointer was last, so a live
    // target still gets its onPointerUp before the press state is reused.
    if (pressing_) handleUp(input_.pointerPosition());  // one primary pointer: lift it first
    input_.setPointer(true, position);
    pressing_ = true;
    dragging_ = false;
    pressPosition_ = position;
    Graphic* hit = raycast(position);
    GameObject* object = hit ? &hit->gameObject() : nullptr;
    pressTarget_.reset(handlerAbove(object, false));
    // The two may differ: when a handler that takes no drags sits inside a draggable scroller, the
    // inner one gets the press and the scroller the drag. A press on nothing leaves both empty.
    dragTarget_.reset(handlerAbove(object, true));
    if (PointerHandler* target = pressTarget_.get()) target->onPointerDown({position, position});
}

void UISystem::handleMove(Vec2 position) {
    input_.movePointer(position);
    if (!pressing_) return;
    PointerEvent event{position, pressPosition_};
    PointerHandler* drag = dragTarget_.get();
    // Smaller moves are held back so that a shaky press still ends as a click. The distance runs
    // from the press, not from the last move, so a slow drag gets there too.
    if (!dragging_ && alive(drag) && (position - pressPosition_).length() >= kDragThreshold) {
        dragging_ = true;
        drag->onBeginDrag(event);
    }
    // The move that begins a drag also delivers the first onDrag; alive is asked again because
    // onBeginDrag may have switched the handler off.
    if (dragging_ && alive(drag)) drag->onDrag(event);
}

void UISystem::handleUp(Vec2 position) {
    input_.setPointer(false, position);
    // An up without a press still updates input_ but reaches no handler.
    if (!pressing_) return;
    pressing_ = false;
    PointerEvent event{position, pressPosition_};
    PointerHandler* under = handlerAt(position);  // what the release is over, before listeners run
    PointerHandler* target = pressTarget_.get();
    if (alive(target)) target->onPointerUp(event);
    // A click needs the release over the handler that took the press, and no drag in between.
    // alive is asked again since onPointerUp may have disabled or destroyed the target; it also
    // turns away the case where both are null.
    if (!dragging_ && target == under && alive(target)) target->onPointerClick(event);
    PointerHandler* drag = dragTarget_.get();
    if (dragging_ && alive(drag)) drag->onEndDrag(event);
    pressTarget_.reset();
    dragTarget_.reset();
    dragging_ = false;
}

void UISystem::onSceneUnload() {
    PointerHandler* target = pressTarget_.get();
    if (!target) return;
    GameObject* root = &target->gameObject();
    while (GameObject* parent = root->parentObject()) root = parent;
    // Survival is read off the topmost ancestor. Only a target about to go with the scene is told;
    // one that survives keeps its press.
    if (!root->survivesLoad()) target->onPressLost();
}

}  // namespace rl
