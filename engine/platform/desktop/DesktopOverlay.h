#pragma once
// Building blocks of the desktop ad and consent overlays: plain UI objects made in code,
// so the renderer draws them and the UI system hit-tests them like the game's own UI.
#include <string>

#include "engine/core/Call.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace rl {

class Button;
class Engine;
class GameObject;

namespace overlay {

// Where a rect sits in its parent, in reference pixels (see UIRect).
struct Place {
    Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rect
    Vec2 anchorMax{0.5f, 0.5f};  // fractions of the parent rect
    Vec2 pivot{0.5f, 0.5f};      // fractions of the rect's own size
    Vec2 position;               // pivot offset from the anchors, reference pixels, y up
    Vec2 size{100, 100};         // size minus the anchor area, reference pixels
};

// Fills the parent rect.
Place stretch();
// A fixed size at the parent's centre, moved by `offset` reference pixels.
Place centered(Vec2 size, Vec2 offset = {});

// A root canvas over the game that survives scene loads.
GameObject* makeCanvas(Engine& engine, const std::string& name, int sortingOrder);
// A rect with no graphic: it lays out its children and takes no pointer.
GameObject* makeRect(GameObject& parent, const std::string& name, const Place& place);
// A rect filled with a colour; it takes the pointer presses that land on it.
GameObject* makePanel(GameObject& parent, const std::string& name, const Place& place, Color color);
// A label that lets the pointer through to whatever is under it.
Text* makeLabel(GameObject& parent, const std::string& name, const Place& place,
                const std::string& text, int fontSize, Color color,
                TextAnchor alignment = TextAnchor::MiddleCenter);
// A coloured button with a centred label; a click runs `onClick`.
Button* makeButton(GameObject& parent, const std::string& name, const Place& place,
                   const std::string& label, Color color, Call onClick);

}  // namespace overlay
}  // namespace rl
