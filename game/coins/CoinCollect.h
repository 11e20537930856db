#pragma once
// Coins on the course: a coin picked up by the car adds its value to the wallet at once,
// then fades and drifts away; it stays on its floor segment without a trigger until the
// segment is recycled and the coin restored.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace rl {
class TypeRegistry;
class Sprite;
class Text;
}  // namespace rl

namespace game {

class CoinCollect : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);    // its fields and operations by name
    std::vector<const rl::Sprite*> CoinsImg;  // the looks to choose from
    std::vector<int> CoinsPrice;              // the value of each look
    int rnd = 0;                              // the chosen look and value

    void Start() override;
    void OnTriggerEnter2D(rl::Collider2D& other) override;

    static constexpr int kCarLayer = 7;
};

// The coins that ride on one floor segment, restored when the segment is recycled.
class CoinsList : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    std::vector<rl::Ref<rl::GameObject>> FloreLineParts_1_Coins;
};

// Keeps a label showing the wallet.
class CoinChecker : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    rl::Ref<rl::Text> LiveScore;            // the label (it shows coins, whatever its name)
    void Update() override;
};

}  // namespace game
