/*
 * Builds UI objects in code, each helper adding to what a simpler one made: a rect object under a
 * parent, then an image or a text on it, and a button as a panel with a stretched label inside. A
 * canvas comes first, since the other object helpers need a parent to hang from. The helpers keep
 * no state of their own.
 */
#include "engine/platform/desktop/DesktopOverlay.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace rl::overlay {

namespace {
constexpr Color kLabelOnButton{0.08f, 0.08f, 0.1f, 1};
constexpr int kButtonFontSize = 52;
}  // namespace

Place stretch() {
    // Anchors on opposite corners with a zero size delta make the rect equal its parent: in a 400
    // by 300 parent it is 400 + 0 by 300 + 0.
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

Place centered(Vec2 size, Vec2 offset) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}

GameObject* makeCanvas(Engine& engine, const std::string& name, int sortingOrder) {
    GameObject* object = engine.createObject(name);
    object->addComponent<Canvas>()->sortingOrder = sortingOrder;
    engine.dontDestroyOnLoad(object);
    return object;
}

GameObject* makeRect(GameObject& parent, const std::string& name, const Place& place) {
    GameObject* object = parent.engine().createObject(name, &parent.transform());
    auto* rect = object->addComponent<UIRect>();
    rect->setAnchorMin(place.anchorMin);
    rect->setAnchorMax(place.anchorMax);
    rect->setPivot(place.pivot);
    rect->setSizeDelta(place.size);
    rect->setAnchoredPosition(place.position);
    return object;
}

GameObject* makePanel(GameObject& parent, const std::string& name, const Place& place,
                      Color color) {
    GameObject* object = makeRect(parent, name, place);
    object->addComponent<Image>()->color = color;
    return object;
}

Text* makeLabel(GameObject& parent, const std::string& name, const Place& place,
                const std::string& text, int fontSize, Color color, TextAnchor alignment) {
    GameObject* object = makeRect(parent, name, place);
    auto* label = object->addComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // makeButton lays this text over its whole panel, so as a raycast target it would take the
    // press meant for the button below.
    label->raycastTarget = false;
    return label;
}

Button* makeButton(GameObject& parent, const std::string& name, const Place& place,
                   const std::string& label, Color color, Call onClick) {
    GameObject* object = makePanel(parent, name, place, color);
    auto* button = object->addComponent<Button>();
    button->onClick.push_back(std::move(onClick));
    makeLabel(*object, "Label", stretch(), label, kButtonFontSize, kLabelOnButton);
    return button;
}

}  // namespace rl::overlay
