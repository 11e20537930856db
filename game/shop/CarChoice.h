#pragma once
// The choice of a car. Whether a saved choice may be driven, and what the carousel and the
// store screen do with a chosen car before the scene starts over: the car in the scene is
// replaced by a copy of the chosen template, which the background manager measures and the
// run camera follows.
namespace rl {
class Template;
}

namespace game::shop {

// Whether the saved choice of car `index` may be driven: car 0 always is, any other once the
// ownership key that the shop screen in use trusts says it is the player's.
bool carOwned(int index);

// `followChild` makes the camera follow the copy's child 1 (the special cars' body).
void placeCar(const rl::Template& chosen, bool followChild);

}  // namespace game::shop
