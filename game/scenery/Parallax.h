#pragma once
// Depth for the backdrops: layers that follow the camera by a share of its motion, and a
// spawner that keeps a stream of clouds drifting across the sky.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace rl {
class TypeRegistry;
class Template;
}  // namespace rl

namespace game {

class ParallaxBG : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    rl::Ref<rl::GameObject> cameraPlayer;  // the camera whose x drives the layer
    float length = 0;                      // drawn width of the layer's sprite
    float startPos = 0;                    // the layer's x anchor
    float speedParallax = 0;               // 1 stays on screen, 0 stays in the world

    void Start() override;
    // Runs after the camera rigs have placed the camera for this frame.
    void LateUpdate() override;
};

class CloudsCreater : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    static constexpr int kMaxClouds = 9;
    static constexpr float kSpawnPause = 3;  // seconds between creations, at least
    static constexpr float kCloudLife = 25;  // seconds
    static constexpr float kDriftSeconds = 50;

    std::vector<const rl::Template*> clouds;  // cloud templates
    std::vector<int> cloudsLayer;             // drawing orders to choose from
    bool Iscreate = true;

    void Update() override;
    void Cl_Create();
    void creatTrue() { Iscreate = true; }
    void DestroyCL();
};

}  // namespace game
