#include "game/scenery/Parallax.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace game {

void ParallaxBG::Start() {
    startPos = transform().position().x;
    if (auto* renderer = gameObject().getComponent<rl::SpriteRenderer>())
        length = renderer->bounds().extents.x * 2;
}

// The layer jumps by its own width once the camera's share has moved half a width past
// the anchor; the new anchor shows from the next frame.
void ParallaxBG::LateUpdate() {
    if (!cameraPlayer) return;
    const float c = cameraPlayer->transform().position().x;
    const float temp = c * (1 - speedParallax);
    const float dist = c * speedParallax;
    const rl::Vec3 at = transform().position();
    transform().setPosition({startPos + dist, at.y, at.z});
    if (temp > startPos + length / 2)
        startPos = startPos + length;
    else if (temp < startPos - length / 2)
        startPos = startPos - length;
}

void CloudsCreater::Update() {
    if (transform().childCount() <= kMaxClouds && Iscreate) Cl_Create();
}

void CloudsCreater::Cl_Create() {
    Iscreate = false;
    if (clouds.empty() || cloudsLayer.empty()) return;
    const auto pick = [](std::size_t count) {
        return static_cast<std::size_t>(rl::random().range(0, static_cast<int>(count)));
    };
    const rl::Template* source = clouds[pick(clouds.size())];
    rl::GameObject* cloud = source ? engine().instantiate(*source) : nullptr;
    if (!cloud) return;
    if (auto* renderer = cloud->getComponentInChildren<rl::SpriteRenderer>())
        renderer->setSortingOrder(cloudsLayer[pick(cloudsLayer.size())]);
    cloud->transform().setParent(&transform(), true);

    const rl::Vec3 spawner = transform().position();
    const float y = rl::random().range(spawner.y + 2.87f, spawner.y + 4.87f);
    const float x = rl::random().range(spawner.x + 7, spawner.x + 11);
    cloud->transform().setPosition({x, y, 0});
    // The drift's target is local x, but its height and depth are the world ones.
    const rl::Vec3 placed = cloud->transform().position();
    rl::tween::moveLocal(*cloud, {-30, placed.y, placed.z}, kDriftSeconds)
        .setEase(rl::Ease::Flash, 1.70158f, 0);
    Invoke("creatTrue", kSpawnPause);
    Invoke("DestroyCL", kCloudLife);
}

void CloudsCreater::DestroyCL() {
    if (rl::Transform* first = transform().child(0)) engine().destroy(&first->gameObject());
}

void ParallaxBG::bind(rl::TypeRegistry& r) {
    // After the camera rigs (order 0) in LateUpdate, so a layer sees the view of its frame.
    r.add<ParallaxBG, rl::Behaviour>("ParallaxBG")
        .order(100)
        .field("cameraPlayer", &ParallaxBG::cameraPlayer)
        .field("length", &ParallaxBG::length)
        .field("startPos", &ParallaxBG::startPos)
        .field("speedParallax", &ParallaxBG::speedParallax);
}

void CloudsCreater::bind(rl::TypeRegistry& r) {
    r.add<CloudsCreater, rl::Behaviour>("CloudsCreater")
        .field("clouds", &CloudsCreater::clouds)
        .field("cloudsLayer", &CloudsCreater::cloudsLayer)
        .field("Iscreate", &CloudsCreater::Iscreate)
        .operation("Cl_Create", &CloudsCreater::Cl_Create)
        .operation("creatTrue", &CloudsCreater::creatTrue)
        .operation("DestroyCL", &CloudsCreater::DestroyCL);
}

}  // namespace game
