#include "engine/ui/UITypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/UIRect.h"

namespace rl {

namespace {

// A Vec2 property of UIRect through its getter and setter.
template <class Get, class Set>
void rectProperty(TypeBuilder<UIRect>& b, const char* name, Get get, Set set) {
    b.property<Vec2>(
        name, [get](UIRect& r) { return (r.*get)(); },
        [set](UIRect& r, const Vec2& v) { (r.*set)(v); });
}

// An enum shown by name; an unknown name is refused with an error line.
template <class T, class E>
std::function<void(T&, const std::string&)> byName(const char* what, E T::*member,
                                                   std::optional<E> (*parse)(std::string_view)) {
    return [what, member, parse](T& object, const std::string& name) {
        if (auto value = parse(name))
            object.*member = *value;
        else
            log::error(std::string(what) + ": unknown name '" + name + "'");
    };
}

}  // namespace

void registerUITypes(TypeRegistry& r) {
    if (r.has(typeid(Canvas))) return;  // once per registry
    if (!r.has(typeid(Component))) registerCoreTypes(r);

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

    auto rect = r.add<UIRect, Component>("UIRect");
    rectProperty(rect, "anchorMin", &UIRect::anchorMin, &UIRect::setAnchorMin);
    rectProperty(rect, "anchorMax", &UIRect::anchorMax, &UIRect::setAnchorMax);
    rectProperty(rect, "pivot", &UIRect::pivot, &UIRect::setPivot);
    rectProperty(rect, "anchoredPosition", &UIRect::anchoredPosition, &UIRect::setAnchoredPosition);
    rectProperty(rect, "sizeDelta", &UIRect::sizeDelta, &UIRect::setSizeDelta);
    rect.property<Vec2>("screenCenter",
                        [](UIRect& u) { return u.screenRect().value_or(ScreenRect{}).center(); });

    r.add<Graphic, Component>("Graphic")
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget);
    r.add<Image, Graphic>("Image")
        .field("sprite", &Image::sprite)
        .field("cover", &Image::cover)
        .field("coverAlignment", &Image::coverAlignment);
    r.add<Text, Graphic>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("font", &Text::font)
        .property<std::string>(
            "alignment", [](Text& t) { return std::string(textAnchorName(t.alignment)); },
            byName("Text.alignment", &Text::alignment, &textAnchorFromName));

    r.add<Button, Component>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("onDown", &Button::onDown)
        .field("onUp", &Button::onUp)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .property<bool>("pressed", [](Button& b) { return b.pressed(); });

    r.add<Scrollbar, Component>("Scrollbar")
        .field("interactable", &Scrollbar::interactable)
        .field("handleRect", &Scrollbar::handleRect)
        .field("onValueChanged", &Scrollbar::onValueChanged)
        .property<float>(
            "value", [](Scrollbar& s) { return s.value(); },
            [](Scrollbar& s, const float& v) { s.setValue(v); })
        .property<float>(
            "size", [](Scrollbar& s) { return s.size(); },
            [](Scrollbar& s, const float& v) { s.setSize(v); })
        .property<std::string>(
            "direction",
            [](Scrollbar& s) { return std::string(scrollDirectionName(s.direction())); },
            [](Scrollbar& s, const std::string& name) {
                if (auto d = scrollDirectionFromName(name))
                    s.setDirection(*d);
                else
                    log::error("Scrollbar.direction: unknown name '" + name + "'");
            });

    r.add<Scroller, Component>("Scroller")
        .field("scrollSensitivity", &Scroller::scrollSensitivity)
        .field("inertia", &Scroller::inertia)
        .field("decelerationRate", &Scroller::decelerationRate)
        .field("snapVelocityThreshold", &Scroller::snapVelocityThreshold)
        .field("snapDuration", &Scroller::snapDuration)
        .field("elasticity", &Scroller::elasticity)
        .field("draggable", &Scroller::draggable)
        .field("arrowKeys", &Scroller::arrowKeys)
        .field("stepDuration", &Scroller::stepDuration)
        .property<float>("position", [](Scroller& s) { return s.position(); })
        .property<float>("velocity", [](Scroller& s) { return s.velocity(); })
        .property<int>("totalCount", [](Scroller& s) { return s.totalCount(); })
        .property<bool>("moving", [](Scroller& s) { return s.moving(); });
}

}  // namespace rl
