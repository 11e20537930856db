#include "engine/core/CoreTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace rl {

void registerCoreTypes(TypeRegistry& r) {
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

    r.add<Component>("Component")
        .property<bool>(
            "enabled", [](Component& c) { return c.enabled(); },
            [](Component& c, const bool& v) { c.setEnabled(v); })
        .property<Ref<GameObject>>("gameObject",
                                   [](Component& c) { return Ref<GameObject>(&c.gameObject()); });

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

    r.add<Behaviour, Component>("Behaviour");
}

}  // namespace rl
