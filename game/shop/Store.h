#pragma once
// The store screen: seven cars, one button each, with the rules in the class. Cars 0 and
// 2 are bought with coins (one tap pays, the next drives), cars 4, 5 and 6 are reached by
// best distance, cars 1 and 3 are free. Choosing a car also picks the theme that goes
// with it, saves both and starts the scene over.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace rl {
class TypeRegistry;
class Template;
}  // namespace rl

namespace game {

class Store : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    // Filled in the scene.
    std::vector<const rl::Template*> PlayerList;
    // Overlays 0, 1, 2 cover the distance cars 4, 5, 6; overlay 3 car 0, overlay 4 car 2.
    std::vector<rl::Ref<rl::GameObject>> LockedOBG;
    std::vector<rl::Ref<rl::GameObject>> UnLockeIMG;  // the pictures under the overlays
    rl::Ref<rl::GameObject> SnowPart;
    // Car 0 and car 2 owned and armed: a tap on an armed coin car drives it.
    std::vector<bool> BigCarbool{false, false};

    void Start() override;
    void setPlayer(int i);
    void CreatPlayer(int i);
    void BackG_Set(int i);

  private:
    void unlock(int entry);
    // A coin car's tap: pay once, then drive on the next tap.
    void coinCar(int car, int price, const char* key, int overlay, int armed);
};

}  // namespace game
