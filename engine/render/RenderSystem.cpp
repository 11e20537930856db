/*
 * Keeps the live render components of an engine in lists and takes them through the frame:
 * simulation in onTimers(), camera placement in onFrameEnd(), drawing in onRender(). Components
 * come and go through track(), possibly while a list is being walked, so a leaving item only
 * blanks its place and compact() closes the gaps later. Drawing runs from view() through collect()
 * to the renderer. The list collect() returns is a member that the next collection overwrites.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Drawable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace rl {

// Repeating a call changes nothing: a live item is not added twice, and an unknown one is not
// removed. An item that leaves and returns before compact() gets a new place at the end, not its
// old one.
template <class T>
void RenderSystem::List<T>::set(T* item, bool live) {
    auto it = slots.find(item);
    if (live) {
        if (it != slots.end()) return;
        slots.emplace(item, items.size());
        items.push_back(item);
    } else if (it != slots.end()) {
        items[it->second] = nullptr;  // lists may be walked while an item leaves
        slots.erase(it);
        holes = true;
    }
}

// Closes the gaps in order, then renumbers: in [A, null, C], C moves from place 2 to 1. With a
// stale number, set() would later blank the wrong item. Order must survive because it decides
// between cameras of equal depth and between draw items that otherwise tie.
template <class T>
void RenderSystem::List<T>::compact() {
    if (!holes) return;
    std::erase(items, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i) slots[items[i]] = i;
    holes = false;
}

RenderSystem::RenderSystem(Engine& engine, Renderer* renderer)
    : engine_(engine), renderer_(renderer) {
    engine_.provide<RenderSystem>(this);
    engine_.addSystem(this);
}

RenderSystem::~RenderSystem() {
    engine_.removeSystem(this);
    engine_.provide<RenderSystem>(nullptr);
}

void RenderSystem::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log::error("screen size: must be positive, got " + std::to_string(width) + " x " +
                   std::to_string(height));
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
    // Cameras that come live later get the size in track().
    for (Camera* c : cameras_.items)
        if (c) c->setPixelSize(width, height);
}

// A particle system goes into two lists: one to be drawn, one to be simulated.
void RenderSystem::track(Drawable& drawable, bool live) {
    drawables_.set(&drawable, live);
    if (auto* particles = dynamic_cast<ParticleSystem*>(&drawable)) particles_.set(particles, live);
}

void RenderSystem::track(Camera& camera, bool live) {
    if (live) camera.setPixelSize(screenWidth_, screenHeight_);
    cameras_.set(&camera, live);
}

void RenderSystem::track(CameraRig& rig, bool live) {
    // Must run before set(), while the lookup still tells a newcomer from a repeated call. Hiding
    // and showing a rig gives it a higher number, so it then wins against rigs of equal priority.
    if (live && !rigs_.slots.contains(&rig)) rig.liveSince_ = ++rigSequence_;
    rigs_.set(&rig, live);
}

void RenderSystem::track(Animator& animator, bool live) {
    animators_.set(&animator, live);
}

Camera* RenderSystem::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_.items)
        if (c && c->isMainCandidate() && (!best || c->depth() > best->depth())) best = c;
    return best;
}

CameraRig* RenderSystem::activeRig(const Camera& camera) const {
    CameraRig* best = nullptr;
    for (CameraRig* r : rigs_.items) {
        if (!r || r->targetCamera() != &camera) continue;
        if (!best || r->priority > best->priority ||
            (r->priority == best->priority && r->liveSince() > best->liveSince()))
            best = r;
    }
    return best;
}

// Walks by index and reads the size anew each step, so a component that comes live during an
// update may grow the list without breaking the loop. The null checks skip those that left
// meanwhile.
void RenderSystem::onTimers(float dt) {
    particles_.compact();
    for (std::size_t i = 0; i < particles_.items.size(); ++i)
        if (ParticleSystem* p = particles_.items[i]) p->simulate(dt);
    animators_.compact();
    for (std::size_t i = 0; i < animators_.items.size(); ++i)
        if (Animator* a = animators_.items[i]) a->advance(dt);
}

void RenderSystem::onFrameEnd() {
    drawables_.compact();  // headless frames draw nothing, so this is where holes go
    rigs_.compact();
    cameras_.compact();
    // Again here for a rig shown or hidden after LateUpdate.
    for (Camera* camera : cameras_.items) followRig(*camera);
}

void RenderSystem::followRig(Camera& camera) {
    CameraRig* rig = activeRig(camera);
    // A rig on the camera's own object has moved it already.
    if (!rig || &rig->gameObject() == &camera.gameObject()) return;
    // Only x and y follow the rig; the camera keeps its own z.
    Vec3 at = rig->transform().position();
    Transform& t = camera.transform();
    t.setPosition({at.x, at.y, t.position().z});
}

// The orthographic size is half the view's height. At size 5 and 1080 x 1920 the aspect is 0.5625,
// so the half extents are 2.8125 by 5. Without a main camera the default height gets the same
// widening.
View RenderSystem::view(int width, int height) const {
    View v;
    v.width = width;
    v.height = height;
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    if (Camera* camera = mainCamera()) {
        v.center = camera->transform().position().xy();
        v.halfExtents = {camera->orthographicSize() * aspect, camera->orthographicSize()};
        v.background = camera->backgroundColor();
    } else {
        v.halfExtents = {v.halfExtents.y * aspect, v.halfExtents.y};
    }
    return v;
}

namespace {

bool boxesMeet(const Bounds& a, const Bounds& b) {
    return std::fabs(a.center.x - b.center.x) <= a.extents.x + b.extents.x &&
           std::fabs(a.center.y - b.center.y) <= a.extents.y + b.extents.y;
}

// Sprites and world text far outside the view are left out; sprite shapes and particles
// are cut by the renderer, which knows their points.
bool mayShowIn(const DrawItem& item, const Bounds& view) {
    if (item.sprite) {
        // A circle around the sprite: cheaper than its turned box, and never smaller.
        const SpriteRenderer& r = *item.sprite;
        Bounds local = r.sprite()->bounds();
        Vec3 scale = r.transform().lossyScale();
        // Extents (3, 4) have length 5; under scale (2, -1) the radius is 10, enough for any
        // rotation. The absolute values are for mirrored sprites, whose scale is negative.
        float radius = local.extents.length() * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return boxesMeet({r.toWorld(local.center), {radius, radius}}, view);
    }
    if (item.text) return boxesMeet(item.text->bounds(), view);
    return true;
}

}  // namespace

const std::vector<DrawItem>& RenderSystem::collect(const View* near) {
    drawList_.clear();
    drawables_.compact();
    for (Drawable* d : drawables_.items) d->appendDrawItem(drawList_);
    if (near) {
        // A margin, so a sprite whose bounds are a little off still draws its soft edge.
        Bounds view{near->center, near->halfExtents * 1.1f};
        std::erase_if(drawList_, [&](const DrawItem& item) { return !mayShowIn(item, view); });
    }
    // Numbered after the culling and before the sort. std::sort does not keep equal items in
    // order, so these distinct numbers are what makes ties come out the same each frame.
    for (std::size_t i = 0; i < drawList_.size(); ++i)
        drawList_[i].sequence = static_cast<std::uint32_t>(i);
    std::sort(drawList_.begin(), drawList_.end(), drawsBefore);
    return drawList_;
}

void RenderSystem::renderTo(Renderer& renderer, int width, int height) {
    engine_.settle();  // what waited for a look is drawn as it stands now
    View v = view(width, height);
    const bool pictures = renderer.drawsPictures();
    collect(pictures ? &v : nullptr);
    renderer.beginFrame(v);
    if (!pictures) {
        renderer.draw(drawList_);
        renderer.present();
        return;
    }
    // The list is sorted by layer: the items over the UI are its tail.
    auto overUI = std::find_if(drawList_.begin(), drawList_.end(),
                               [](const DrawItem& item) { return item.layer >= kOverUILayer; });
    // With seven items, the last two at kOverUILayer or above, the split is 5. With none there it
    // equals the size, and the draw after the UI is skipped.
    const auto split = static_cast<std::size_t>(overUI - drawList_.begin());
    const std::span<const DrawItem> all(drawList_);
    uiList_.collect(engine_);
    auto drawAll = [&] {
        renderer.draw(all.first(split));
        renderer.drawUI(uiList_.items());
        if (split < all.size()) renderer.draw(all.subspan(split));
    };
    // Asked after beginFrame(), since the SDL backend compares the output size set there. On true,
    // the first pass draws nothing and makePictures() has to come before the second, or that one
    // would draw nothing either.
    if (renderer.gatherPictures()) {
        drawAll();
        renderer.makePictures();
    }
    drawAll();
    renderer.present();
}

void RenderSystem::onRender() {
    if (renderer_) renderTo(*renderer_, screenWidth_, screenHeight_);
}

}  // namespace rl
