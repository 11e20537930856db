/*
 * Moves three kinds of change through the object tree. Marks climb from a changed transform
 * towards its root, so a watcher of an ancestor can learn of changes below it. Active state
 * travels down instead: an object combines its own flag with its parent's stored result, refreshes
 * its components, then recurses into its children. World placement is not stored but worked out by
 * walking the parents on every call. Components stay dormant until their object is built, and
 * lastActive_ keeps them from hearing the same state twice.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace rl {

// ---- Component -------------------------------------------------------------------------

Transform& Component::transform() const {
    return gameObject_->transform();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

// The flag is kept even while the object is inactive or unbuilt, and counts once a later refresh
// finds the object ready.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshActive();
}

void Component::refreshActive() {
    // Nothing comes to life before its object has been built (see Engine::BuildScope),
    // and nothing after destruction was asked for.
    if (!gameObject_->built_) return;
    bool now = isActiveAndEnabled() && !destroyRequested();
    if (now == lastActive_) return;
    // Stored before the callback, which may change the state again. If a component disables itself
    // while waking, the nested call compares false with true and reports it; stored afterwards,
    // that change would be lost.
    lastActive_ = now;
    onActiveChanged(now);
}

void Component::bind(TypeRegistry& r) {
    r.add<Component>("Component")
        .property<bool>(
            "enabled", [](Component& c) { return c.enabled(); },
            [](Component& c, const bool& v) { c.setEnabled(v); })
        .property<Ref<GameObject>>("gameObject",
                                   [](Component& c) { return Ref<GameObject>(&c.gameObject()); });
}

// ---- Transform ---------------------------------------------------------------------------

namespace {
// Positive angles turn x towards y: (1, 0) by 90 degrees gives (0, 1).
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// A zero scale cannot be undone, so that axis yields 0 rather than an infinity that the setters
// would refuse.
float safeInverse(float v) {
    return v == 0 ? 0 : 1.0f / v;
}
}  // namespace

void Transform::setLocalPosition(Vec3 p) {
    if (!isFinite(p)) return log::error("Transform: refused a non-finite position");
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(float degrees) {
    if (!isFinite(degrees)) return log::error("Transform: refused a non-finite rotation");
    localRotation_ = degrees;
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    if (!isFinite(s)) return log::error("Transform: refused a non-finite scale");
    localScale_ = s;
    changed();
}

// Only this transform's version rises. Its children move in the world too, but their own versions
// stay as they were.
void Transform::changed() {
    ++version_;
    // Mark the way up; an ancestor with both marks means the rest of the way has them too.
    for (Transform* t = this; t && (t->marks_ & kPlacementMarks) != kPlacementMarks; t = t->parent_)
        t->marks_ |= kPlacementMarks;
}

void Transform::structureChanged() {
    // Only the canvases clear this mark, so the whole way up is marked every time.
    constexpr auto kStructure = static_cast<std::uint8_t>(Watcher::Structure);
    for (Transform* t = this; t; t = t->parent_) t->marks_ |= kStructure;
}

// Each pass takes the point from one transform's space to its parent's, and the order scale, turn,
// move matters. With scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0),
// then (0, 2), then (5, 2). Depth is scaled and shifted, never turned.
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent_) {
        Vec2 scaled{p.x * t->localScale_.x, p.y * t->localScale_.y};
        Vec2 turned = rotate(scaled, t->localRotation_);
        p = {t->localPosition_.x + turned.x, t->localPosition_.y + turned.y,
             t->localPosition_.z + p.z * t->localScale_.z};
    }
    return p;
}

// Recurses to the root first, because the outermost transform has to be undone first. Each level
// then reverses transformPoint: (5, 2) less (5, 0) is (0, 2), turned by -90 is (2, 0), halved is
// (1, 0).
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec2 offset{p.x - localPosition_.x, p.y - localPosition_.y};
    Vec2 unturned = rotate(offset, -localRotation_);
    return {unturned.x * safeInverse(localScale_.x), unturned.y * safeInverse(localScale_.y),
            (p.z - localPosition_.z) * safeInverse(localScale_.z)};
}

// Turns only, so the length survives whatever the scales are.
Vec2 Transform::transformDirection(Vec2 local) const {
    return rotate(local, rotation());
}

// The local position is already in the parent's space, so it goes through the parent's transform
// and not through its own.
Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

// The sum is not wrapped: 350 under a parent at 20 reads 370.
float Transform::rotation() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->parent_) r += t->localRotation_;
    return r;
}

// Multiplies axis by axis and ignores rotation, so it is inexact for a turned child of an unevenly
// scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Transform* t = this; t; t = t->parent_)
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(float degrees) {
    setLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// A transform counts as its own child here, which also makes setParent refuse to parent an object
// to itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Marks nothing and keeps the local values; setParent does the marking around it. The parent's
// list must contain this transform, or the erase is undefined.
void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) {
        log::error("Transform: refused to parent " + gameObject().name() + " under its own child");
        return;
    }
    // World values are read while the old parents are still linked, since they depend on them.
    Vec3 worldPosition = position();
    float worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    // The old ancestors are marked before the link is cut; the later call climbs only the new
    // ones.
    if (parent_) parent_->structureChanged();
    detachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    structureChanged();
    gameObject().engine().structureChanged();
    // Local values are recomputed against the new parent: world scale 4 under a parent of scale 2
    // is stored as 2. Otherwise they stay, and the object moves with its new frame.
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        setLocalScale({worldScale.x * safeInverse(parentScale.x),
                       worldScale.y * safeInverse(parentScale.y),
                       worldScale.z * safeInverse(parentScale.z)});
    }
    changed();
    // The new parent may be inactive, or the old one may have been.
    gameObject().refreshActiveInHierarchy();
}

void Transform::bind(TypeRegistry& r) {
    // Position and rotation are world values here, while scale is the local one.
    r.add<Transform, Component>("Transform")
        .property<Vec3>(
            "position", [](Transform& t) { return t.position(); },
            [](Transform& t, const Vec3& v) { t.setPosition(v); })
        .property<Vec3>(
            "localPosition", [](Transform& t) { return t.localPosition(); },
            [](Transform& t, const Vec3& v) { t.setLocalPosition(v); })
        .property<float>(
            "rotation", [](Transform& t) { return t.rotation(); },
            [](Transform& t, const float& v) { t.setRotation(v); })
        .property<Vec3>(
            "scale", [](Transform& t) { return t.localScale(); },
            [](Transform& t, const Vec3& v) { t.setLocalScale(v); })
        .property<int>("childCount", [](Transform& t) { return t.childCount(); });
}

// ---- GameObject ----------------------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {
    transform_.gameObject_ = this;
}

GameObject::~GameObject() {
    // Components go first (newest first), the embedded transform last.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) return log::error("GameObject: layer out of range 0..31");
    layer_ = layer;
    transform_.changed();  // physics refilters the colliders of a changed subtree
}

GameObject* GameObject::parentObject() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

std::string GameObject::path() const {
    std::string result = name_;
    for (GameObject* p = parentObject(); p; p = p->parentObject()) result = p->name_ + "/" + result;
    return result;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    GameObject* parent = parentObject();
    // Reads the parent's stored result, so parents must be refreshed before children, as the
    // recursion below does.
    activeInHierarchy_ = activeSelf_ && (!parent || parent->activeInHierarchy_);
    // Engine components first, so bodies and renderers exist when behaviours wake.
    for (auto& c : components_)
        if (!c->asBehaviour()) c->refreshActive();
    for (auto& c : components_)
        if (c->asBehaviour()) c->refreshActive();
    for (Transform* child : transform_.children()) child->gameObject().refreshActiveInHierarchy();
}

void GameObject::attach(std::unique_ptr<Component> component, std::uint8_t skippedPasses) {
    component->gameObject_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    transform_.structureChanged();
    engine_->structureChanged();
    // Registration comes before the refresh, so the engine already knows a behaviour that wakes at
    // once.
    if (Behaviour* behaviour = raw->asBehaviour())
        engine_->registerBehaviour(*behaviour, skippedPasses);
    raw->refreshActive();
}

void GameObject::bind(TypeRegistry& r) {
    // "active" reads the combined state but writes the object's own flag, so setting it under an
    // inactive parent still reads false.
    r.add<GameObject>("GameObject")
        .property<std::string>(
            "name", [](GameObject& o) { return o.name(); },
            [](GameObject& o, const std::string& v) { o.setName(v); })
        .property<std::string>(
            "tag", [](GameObject& o) { return o.tag(); },
            [](GameObject& o, const std::string& v) { o.setTag(v); })
        .property<int>(
            "layer", [](GameObject& o) { return o.layer(); },
            [](GameObject& o, const int& v) { o.setLayer(v); })
        .property<bool>(
            "active", [](GameObject& o) { return o.activeInHierarchy(); },
            [](GameObject& o, const bool& v) { o.setActive(v); })
        .property<bool>(
            "activeSelf", [](GameObject& o) { return o.activeSelf(); },
            [](GameObject& o, const bool& v) { o.setActive(v); })
        .property<int>("childCount", [](GameObject& o) { return o.transform().childCount(); });
}

}  // namespace rl
