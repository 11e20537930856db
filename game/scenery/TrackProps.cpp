/*
 * Reacts to contacts on the track and keeps station sprites in step with stored preferences. The
 * stopper and the spark area work purely from physics callbacks and filter by tag first. The
 * station instead polls two watched keys in Update and compares them with what it last applied, so
 * unchanged frames write nothing to the sprites.
 */
#include "game/scenery/TrackProps.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/Keys.h"
#include "game/flow/Objects.h"
#include "game/vehicle/CarController.h"

namespace game {
namespace {

// The controller of the car a part belongs to: on the part or on one of its parents.
CarController* carControllerOf(rl::GameObject& part) {
    for (rl::Transform* t = &part.transform(); t; t = t->parent())
        if (auto* controller = t->gameObject().getComponent<CarController>()) return controller;
    return nullptr;
}

rl::SpriteRenderer* rendererOfChild(rl::GameObject& parent, int index) {
    rl::GameObject* child = childObject(parent, index);
    return child ? child->getComponent<rl::SpriteRenderer>() : nullptr;
}

}  // namespace

void CarStoper::OnCollisionEnter2D(const rl::Collision2D& collision) {
    if (!collision.gameObject || collision.gameObject->tag() != "Player") return;
    CarController* controller = carControllerOf(*collision.gameObject);
    if (!controller) return;
    carController = controller;
    // Each joint is checked separately, so a car with just one of them still loses that motor.
    if (controller->backWheel) controller->backWheel->setUseMotor(false);
    if (controller->frontWheel) controller->frontWheel->setUseMotor(false);
}

void EggSpark::OnTriggerEnter2D(rl::Collider2D& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag != "egg" && tag != "obs") return;
    rl::GameObject* spark = childObject(gameObject(), 0);
    if (!spark) return;
    // Switched off first so that switching it on again counts as a fresh activation even if it was
    // still showing. When HitParti is false the spark stays off and no sound plays.
    spark->setActive(false);
    if (!FollowCamera::HitParti) return;
    spark->setActive(true);
    if (SoundController::Instance) SoundController::Instance->OnEggCarHit();
}

void CarStation::Start() {
    sp = rendererOfChild(gameObject(), 0);
    if (!isCar) spLight = rendererOfChild(gameObject(), 2);
    theme_ = prefs().watch(keys::kLiveBack);
    car_ = prefs().watch(keys::kLivePlayer);
}

void CarStation::Update() {
    rl::SpriteRenderer* main = sp.get();
    if (!main) return;
    rl::SpriteRenderer* light = isCar ? nullptr : spLight.get();
    // The sprite pointers are part of the comparison, so a replaced renderer is written even if
    // the theme is the same. The first pass also writes, since applied_ starts with a null main.
    const Applied now{theme_.getInt(), isCar && car_.getInt() == kHiddenWithCar, main, light};
    if (now == applied_) return;
    applied_ = now;
    main->setEnabled(!now.hidden);
    // A theme outside StColor leaves the former colour: with four colours, theme 3 takes the last
    // and theme 4 changes nothing. A hidden station is tinted once the driven car changes, because
    // that alters now.hidden and brings Update back here.
    if (now.hidden || now.theme < 0 || static_cast<std::size_t>(now.theme) >= StColor.size())
        return;
    const rl::Color tint = StColor[static_cast<std::size_t>(now.theme)];
    main->setColor(tint);
    if (light) light->setColor(tint);
}

void CarStoper::bind(rl::TypeRegistry& r) {
    r.add<CarStoper, rl::Behaviour>("CarStoper").field("carController", &CarStoper::carController);
}

void EggSpark::bind(rl::TypeRegistry& r) {
    r.add<EggSpark, rl::Behaviour>("EggSpark");
}

void CarStation::bind(rl::TypeRegistry& r) {
    r.add<CarStation, rl::Behaviour>("CarStation")
        .field("StColor", &CarStation::StColor)
        .field("sp", &CarStation::sp)
        .field("spLight", &CarStation::spLight)
        .field("isCar", &CarStation::isCar);
}

}  // namespace game
