#pragma once
// The snapping carousel of cars or of background themes: the player drags it, taps an
// item or presses next and previous, and the nearest item eases into the centre, grows
// and the others shrink. Locked items show their price tag and the locked tint; a car is
// bought with coins or reached by best distance, a theme bought with coins.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace rl {
class TypeRegistry;
class Button;
class Sprite;
class Template;
class UIRect;
}  // namespace rl

namespace game {

class swipe : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    // One record per item, built before the first frame.
    struct CarData {
        int price = 0;
        std::string carName;  // the ownership key: "Car_" + n or "BG_" + n
        bool isActive = false;
        bool isMitter = false;  // priced in metres of best distance
    };

    // The carousel most recently created.
    static inline rl::Ref<swipe> instance;

    // Filled in the scene.
    std::vector<rl::Color> colors;  // 0 the locked tint, 1 the available tint
    rl::Ref<rl::UIRect> horizontalLayoutGroup;
    rl::Ref<rl::GameObject> scrollbar;
    rl::Ref<rl::GameObject> imageContent;  // one picture per item, in item order
    rl::Ref<rl::GameObject> ScrollviewImage;
    rl::Ref<rl::GameObject> ThisPanel;  // the background carousel's panel
    std::vector<const rl::Sprite*> BGImages;
    std::vector<const rl::Template*> PlayerList;
    std::vector<int> CarPrice;
    std::vector<bool> CarMitterPrice;
    bool isCars = false;

    // Set at run time.
    float scroll_pos = 0;  // the snap target, in scroll-bar units
    std::vector<float> pos;
    bool runIt = false;
    float time = 0;
    rl::Ref<rl::Button> takeTheBtn;
    int btnNumber = 0;
    int CurrontPage = 0;
    std::vector<CarData> carData;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool LockCheck(int i) const;
    void WhichBtnClicked(rl::Button* btn);
    // The tap of item i's button: the item's own button is the one tapped.
    void WhichItemClicked(int i);
    void WhichNext();
    void WhichPre();
    void setPlayer(int i);
    void CreatPlayer(int i);

  private:
    // Centres the item at `index` of the snap table.
    void navigateTo(int index);
    void highlight(int centred);
    void showLock(int i);
    // A tenth of the way from `from` to `to` on x and y, depth 0.
    static rl::Vec3 tenthToward(rl::Vec3 from, float to);
    rl::GameObject* item(int i) const;
    rl::GameObject* picture(int i) const;
    float barValue() const;
    void setBarValue(float value);
    void liftPicture(int i, bool centred);

    std::vector<float> pictureRest_;  // each picture's resting height
};

}  // namespace game
