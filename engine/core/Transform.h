#pragma once
// Placement of an object: local position, rotation about z (degrees) and scale,
// relative to the parent; world values follow the parent chain.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rl {

class Transform final : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float degrees);
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    float rotation() const;  // world rotation about z, degrees
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(float degrees);

    // World point of a point given in this transform's local space, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec2 transformDirection(Vec2 local) const;  // rotation only

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    bool isChildOf(const Transform& ancestor) const;

    // Bumped by every change of this transform's own values.
    std::uint32_t version() const { return version_; }
    // Who watches for changes below a transform; each keeps a mark of its own.
    enum class Watcher : std::uint8_t { Physics = 1, Layout = 2, Structure = 4 };
    // Physics and Layout: set on this transform and its ancestors when it, or anything below
    // it, changed (placement, parent, the object's layer); each watcher clears its own mark
    // once it has looked (physics for the colliders of a body, the UI for the rects of a
    // canvas). Structure: set on the whole chain up to the root when an object below joined
    // or left it, or a component was added or removed there; the UI clears it on a canvas.
    bool subtreeChanged(Watcher watcher) const {
        return (marks_ & static_cast<std::uint8_t>(watcher)) != 0;
    }
    void clearSubtreeChanged(Watcher watcher) {
        marks_ &= static_cast<std::uint8_t>(~static_cast<std::uint8_t>(watcher));
    }

  private:
    friend class GameObject;
    friend class Engine;
    void detachFromParent();
    void changed();
    // Sets the structure mark here and on every ancestor.
    void structureChanged();

    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint32_t version_ = 0;
    static constexpr std::uint8_t kPlacementMarks = 3;
    std::uint8_t marks_ = kPlacementMarks | 4;
};

}  // namespace rl
