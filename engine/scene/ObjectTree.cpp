/*
 * Turns the steps of a compiled tree into live objects in two passes. The first creates each
 * object under its parent, adds its components and sets the plain values, noting every new object
 * and component under its step's number. The second resolves references through those numbers, or
 * by a path search of the live scene, and sets the link fields. A refused value or a scene path
 * that finds nothing is logged and the build goes on. Indices are used unchecked, so a tree must
 * be consistent before it gets here.
 */
#include "engine/scene/ObjectTree.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace rl::scene {
namespace {

// The live object at a slash path from a root, skipping objects on their way out.
GameObject* findByPath(Engine& engine, std::string_view path) {
    // "Car/Body/Wheel" splits into the root "Car" and the rest "Body/Wheel"; without a slash the
    // rest is empty and the root itself is the answer.
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (auto& root : engine.objects()) {
        if (root->parentObject() || root->destroyRequested() || root->name() != rootName) continue;
        GameObject* at = root.get();
        std::string_view remaining = rest;
        while (at && !remaining.empty()) {
            std::size_t next = remaining.find('/');
            std::string_view segment = remaining.substr(0, next);
            remaining = next == std::string_view::npos ? "" : remaining.substr(next + 1);
            // The first live child of that name is followed and its namesakes are not tried, even
            // if the path then fails below it.
            GameObject* child = nullptr;
            for (Transform* t : at->transform().children())
                if (t->gameObject().name() == segment && !t->gameObject().destroyRequested()) {
                    child = &t->gameObject();
                    break;
                }
            at = child;
        }
        // A root that lacks the rest of the path does not end the search: a later root of the same
        // name may have it.
        if (at) return at;
    }
    return nullptr;
}

// nth drops only on a match: with nth 1 the first match sees 1 and leaves 0, and the second is
// returned. Null when too few match.
Component* nthComponent(GameObject& object, const TypeInfo& type, int nth) {
    for (auto& c : object.components()) {
        const TypeInfo* have = registry().typeOf(*c);
        if (have && have->isA(type) && nth-- == 0) return c.get();
    }
    return nullptr;
}

Object* select(GameObject& object, const RefTarget& target) {
    switch (target.select) {
        case RefTarget::Select::Object:
            return &object;
        case RefTarget::Select::Transform:
            return &object.transform();
        case RefTarget::Select::Component:
            return nthComponent(object, *target.type, target.nth);
    }
    return nullptr;
}

}  // namespace

GameObject* ObjectTree::build(Engine& engine, Transform* parent) const {
    Engine::BuildScope scope(engine);
    std::vector<GameObject*> made(objects.size());
    std::vector<Component*> parts(components.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectStep& step = objects[i];
        // Reads an object made earlier in this loop, which is why parents must come before their
        // children.
        Transform* under = step.parent < 0 ? parent : &made[step.parent]->transform();
        GameObject* object = engine.createObject(step.name, under);
        made[i] = object;
        if (!step.tag.empty()) object->setTag(step.tag);
        if (step.layer != 0) object->setLayer(step.layer);
        if (!step.active) object->setActive(false);
        Transform& transform = object->transform();
        // The bits combine: placed 5 sets position and scale and leaves the rotation as created.
        if (step.placed & ObjectStep::kPosition) transform.setLocalPosition(step.position);
        if (step.placed & ObjectStep::kRotation) transform.setLocalRotation(step.rotation);
        if (step.placed & ObjectStep::kScale) transform.setLocalScale(step.scale);
        for (std::uint32_t c = step.firstComponent; c < step.endComponent; ++c) {
            const ComponentStep& part = components[c];
            Component* component = part.type->create(*object);
            parts[c] = component;
            if (!part.enabled) component->setEnabled(false);
            for (std::uint32_t v = part.firstValue; v < part.endValue; ++v)
                if (!values[v].field->set(component, values[v].value))
                    log::error(label + ": " + step.name + ": field '" + values[v].field->name +
                               "' of " + part.type->name + " refused its value");
        }
    }

    // Null for an empty reference is normal and silent; null for a scene path that finds nothing
    // is logged here.
    auto resolve = [&](const LinkStep& link, const LinkItem& item) -> Object* {
        const RefTarget& target = item.target;
        switch (target.place) {
            case RefTarget::Place::None:
                return nullptr;
            case RefTarget::Place::Copy:
                if (target.select == RefTarget::Select::Component) return parts[target.component];
                if (target.select == RefTarget::Select::Transform)
                    return &made[target.object]->transform();
                return made[target.object];
            case RefTarget::Place::Scene:
                break;
        }
        GameObject* object = findByPath(engine, target.scenePath);
        Object* found = object ? select(*object, target) : nullptr;
        if (!found)
            log::error(label + ": field '" + link.field->name + "': nothing at '" +
                       target.scenePath + "' in the scene");
        return found;
    };
    auto itemValue = [&](const LinkStep& link, const LinkItem& item) {
        Value target(resolve(link, item));
        if (!item.call) return target;
        // A call travels as a list of three in fixed order: target, operation, argument.
        return Value(ValueList{std::move(target), Value(item.operation), item.argument});
    };
    for (const LinkStep& link : links) {
        Value value;
        if (link.list) {
            ValueList list;
            list.reserve(link.endItem - link.firstItem);
            for (std::uint32_t i = link.firstItem; i < link.endItem; ++i)
                list.push_back(itemValue(link, items[i]));
            // An unresolved element stays in the list as null, so the others keep their positions.
            value = Value(std::move(list));
        } else {
            // A single field reads its first item without looking at the range, so the range must
            // not be empty.
            value = itemValue(link, items[link.firstItem]);
        }
        if (!link.field->set(parts[link.component], value))
            log::error(label + ": field '" + link.field->name + "' refused its reference");
    }
    return made.empty() ? nullptr : made[0];
}

GameObject* TreeTemplate::instantiate(Engine& engine, Transform* parent) const {
    return tree.build(engine, parent);
}

}  // namespace rl::scene
