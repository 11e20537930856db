/*
 * Builds a wall from the camera's view once in Start, then decides every frame whether the camera
 * rig follows the player. The two parts are independent: without a main camera there is no wall,
 * but Update still steers the rig. Collisions with the car layer only trigger a vibration.
 */
#include "game/scenery/Stoper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "game/GameServices.h"
#include "game/audio/VibrationController.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/Keys.h"
#include "game/scenery/BackGraundManager.h"

namespace game {

// The wall's two points are the view's corners taken as the collider's own coordinates, so
// with the stopper at the origin it stands at the left edge of the start view.
void Stoper::Start() {
    mainCamera = rl::Camera::main(engine());
    if (!mainCamera) return;
    const rl::Vec3 bottomLeft = mainCamera->viewportToWorld({0, 0});
    const rl::Vec3 topRight = mainCamera->viewportToWorld({1, 1});
    auto* wall = gameObject().addComponent<rl::EdgeCollider2D>();
    wall->setPoints({{bottomLeft.x, bottomLeft.y}, {bottomLeft.x, topRight.y}});
}

void Stoper::Update() {
    FollowCamera* run = FollowCamera::instance.get();
    if (!run || !run->tPlayer || !run->cam) return;
    const BackGraundManager* meter = BackGraundManager::Instance.get();
    // Equal scores count as following, and so does a missing meter. With dummyScore at 40, a
    // ScoreLive of 38 releases the camera and 40 attaches it again. Both targets are rewritten
    // every frame, so a value set elsewhere does not last.
    if (meter && meter->ScoreLive < meter->dummyScore) {
        run->cam->follow = nullptr;
        run->cam->lookAt = nullptr;
    } else {
        run->cam->follow = &run->tPlayer->transform();
        run->cam->lookAt = &run->tPlayer->transform();
    }
}

void Stoper::OnCollisionEnter2D(const rl::Collision2D& collision) {
    // A non-zero stored value means vibration is switched off.
    if (prefs().getFloat(keys::kVibrateOff) != 0.0f) return;
    if (!collision.collider || collision.collider->gameObject().layer() != kCarLayer) return;
    if (VibrationController::Instance) VibrationController::Instance->OnWarning();
}

void Stoper::bind(rl::TypeRegistry& r) {
    r.add<Stoper, rl::Behaviour>("Stoper").field("mainCamera", &Stoper::mainCamera);
}

}  // namespace game
