#pragma once
// What the carousel and the store screen do with a chosen car before the scene starts
// over: the car in the scene is replaced by a copy of the chosen template, which the
// background manager measures and the run camera follows.
namespace rl {
class Template;
}

namespace game::shop {

// `followChild` makes the camera follow the copy's child 1 (the special cars' body).
void placeCar(const rl::Template& chosen, bool followChild);

}  // namespace game::shop
