#pragma once
// The background manager: shows the chosen theme, measures the run's distance every
// frame, keeps the floor endless by moving the rearmost segment ahead every 1068 m, and
// picks the theme's music.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/prefs/PrefStore.h"

namespace rl {
class TypeRegistry;
class Sprite;
class SpriteRenderer;
class SpriteShape;
class Text;
}  // namespace rl

namespace game {

class ColorChangerFlore;

class BackGraundManager : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    static constexpr int kRecycleMetres = 1068;         // floor recycling interval
    static constexpr float kSegmentSpacing = 5130.75f;  // between segments, parent's x
    static constexpr float kRecycleRise = 0.06f;        // each recycled segment sits higher
    static constexpr int kSpecialTheme = 10;            // the theme with its own music

    static inline rl::Ref<BackGraundManager> Instance;
    int ScoreLive = 0;  // half the straight-line distance from the start, truncated
    rl::Vec3 startPos;  // world position of the measured car body at start
    rl::Ref<rl::Text> LiveScore;
    int dummyScore = 0;                                  // the greatest ScoreLive of this load
    std::vector<rl::Ref<rl::GameObject>> Parallex_List;  // one backdrop per theme
    std::vector<rl::Ref<ColorChangerFlore>> colorChangerFlores;
    std::vector<const rl::Sprite*> FloreBGList;           // floor fill per theme
    std::vector<rl::Ref<rl::GameObject>> FloreLineParts;  // the recycled floor segments
    std::vector<rl::Color> SpriteColor;                   // floor box colour per theme
    rl::Ref<rl::GameObject> Player;                       // the measured car body
    int LiveBack = 0;                                     // the theme now shown
    int FloreChanger = kRecycleMetres;                    // distance of the next recycling
    float FloreYpos = 0.12f;                              // height of the next recycled segment

    void Awake() override;
    void Start() override;
    void Update() override;

    void LineChange();
    void setBg();
    void SetSound();

    // The saved "LiveBack", or theme 0 with an error line when it names no theme of
    // `Parallex_List` (a file edited by hand, or from a game with more themes).
    int savedTheme();

  private:
    void showBackdrop(int theme);
    std::optional<int> refused_;  // the refused "LiveBack" already reported in this load
};

// Gives one floor shape the theme's fill and its box image the theme's colour.
class ColorChangerFlore : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    rl::Ref<rl::SpriteShape> spriteShapeController;
    rl::Ref<rl::SpriteRenderer> boxImage;

    void Start() override { ColorChanger(); }
    void ColorChanger();
};

// Shows a scenery object only with one particular car, and switches its two light states
// when driving becomes possible.
class BGobjectChecker : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    int LiveBack = 0;  // a theme number, kept but not compared
    rl::Ref<rl::GameObject> TargetOBG;
    std::vector<rl::Ref<rl::GameObject>> Lights;  // 0: before driving, 1: once driving
    int Player = 0;                               // the car with which the object shows

    void Start() override;
    void Update() override;

  private:
    rl::PrefStore::Watched car_;  // "LivePlayer"
};

}  // namespace game
