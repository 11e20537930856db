/*
 * Ends the run when the egg hits an object tagged "obs" or "bord". The contact leads to breakEgg,
 * which swaps the egg for its pieces, saves a new best distance, changes to the close-up view and
 * starts the shake. Delayed calls do the rest: SlowMotion, then SlowMotionStop, then RemoveTarget,
 * which opens the game-over panel. Lasting contact with the car sets FollowCamera::PlayerMovement
 * instead. The results travel in class-wide flags, so breakEgg has to settle them before the panel
 * opens.
 */
#include "game/flow/GameOver.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/audio/VibrationController.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/Keys.h"
#include "game/flow/Objects.h"
#include "game/services/GoogleAds.h"

namespace game {
namespace {

constexpr float kSlowScale = 0.3f;
constexpr float kShakeSeconds = 0.3f;  // the impact's shake of the close-up view
constexpr float kShakeSize = 0.12f;    // its first swing, world units
constexpr float kYolkDrop = 0.12f;     // the splash lies this far under the egg's middle

}  // namespace

void GameOver::OnCollisionEnter2D(const rl::Collision2D& collision) {
    if (!collision.gameObject) return;
    const rl::GameObject& other = *collision.gameObject;
    if (!other.compareTag("obs") && !other.compareTag("bord")) return;
    breakEgg();
}

void GameOver::breakEgg() {
    rl::GameObject& egg = gameObject();
    FollowCamera* run = FollowCamera::instance.get();

    if (SoundController::Instance) SoundController::Instance->OnEggHit();
    if (run && run->GamePlayPanel)
        if (rl::GameObject* controls = childObject(*run->GamePlayPanel, 1))
            controls->setActive(false);
    FollowCamera::GameOver = true;

    // With its collider off the egg body begins no further contact.
    if (auto* sprite = egg.getComponent<rl::SpriteRenderer>()) sprite->setEnabled(false);
    if (auto* collider = egg.getComponent<rl::Collider2D>()) collider->setEnabled(false);
    // Freezing holds the egg where it broke, the spot from which the marker and the splash are
    // placed below.
    if (auto* body = bodyOf(&egg)) body->setConstraints(rl::RigidbodyConstraints::FreezeAll);

    const rl::Vec3 at = egg.transform().position();
    if (GameOverPointPref) {
        rl::GameObject* marker =
            engine().instantiate(*GameOverPointPref, {at.x, at.y + 0.2f, at.z});
        // The distance label is looked up as child 1 of the marker's child 0; a marker built
        // otherwise stays unlabelled.
        rl::GameObject* holder = marker ? childObject(*marker, 0) : nullptr;
        rl::GameObject* labelObject = holder ? childObject(*holder, 1) : nullptr;
        if (auto* label = labelObject ? labelObject->getComponent<rl::TextMesh>() : nullptr)
            label->setText(std::to_string(FollowCamera::LiveScore) + "M");
    }

    for (int i = 0; i < 3; ++i)
        if (rl::GameObject* piece = childObject(egg, i)) piece->setActive(true);
    // The splash lies flat under the egg however the egg had turned.
    if (rl::GameObject* yolk = childObject(egg, 2)) {
        yolk->transform().setPosition({at.x, at.y - kYolkDrop, at.z});
        yolk->transform().setRotation(0);
    }
    // Kinematic bodies ignore forces, so the two pieces are released here, ahead of the pushes
    // further down.
    for (int i = 0; i < 2; ++i)
        if (auto* body = bodyOf(childObject(egg, i))) body->setKinematic(false);

    // throwDebris raises cnt, so a second call would throw nothing more.
    if (egg.name() == "Egg2" && cnt == 0) throwDebris();

    if (prefs().getFloat(keys::kVibrateOff) == 0.0f && VibrationController::Instance)
        VibrationController::Instance->OnLevelFailed();

    if (run && run->cam) run->cam->gameObject().setActive(false);
    if (camEgg) camEgg->setActive(true);

    // Compared before the write below, since afterwards the saved best would equal LiveScore. A
    // tie is no new best: 57 against a saved 57 gives false. RunRecorder::finish and GameOverBoard
    // read the result.
    beatBest = FollowCamera::LiveScore > prefs().getInt(keys::kBest);
    if (beatBest) prefs().setInt(keys::kBest, FollowCamera::LiveScore);

    // Counted from the impact, the slow stretch runs from 0.5 to 1.0 and the panel follows at 2,
    // after the normal pace is back.
    Invoke("RemoveTarget", 2.0f);
    Invoke("SlowMotion", 0.5f);

    // The sideways forces part the pieces: with the default bounce forces, piece 0 gets (-50, 90)
    // and piece 1 gets (70, 90).
    if (auto* piece0 = bodyOf(childObject(egg, 0))) {
        piece0->addForce({0, static_cast<float>(bounceForce)});
        piece0->addForce({-50, 0});
    }
    if (auto* piece1 = bodyOf(childObject(egg, 1))) {
        piece1->addForce({70, 0});
        piece1->addForce({0, bounceForce2});
    }
    if (party) party->play();
    StartCoroutine(shakeView());
}

// A decaying wobble laid over the close-up rig's own path: each frame takes back the
// last frame's swing before it adds the next, so the view ends where the rig would be.
rl::Routine GameOver::shakeView() {
    rl::Vec2 applied{0, 0};
    for (float t = 0; t < kShakeSeconds; t += rl::time().deltaTime()) {
        rl::GameObject* rig = camEgg.get();
        if (!rig) co_return;
        // The swing shrinks linearly to nothing: 0.12 at the start, 0.06 at t = 0.15.
        const float swing = kShakeSize * (1 - t / kShakeSeconds);
        const rl::Vec2 wobble{swing * std::sin(t * 90.0f), swing * std::cos(t * 70.0f)};
        const rl::Vec3 at = rig->transform().position();
        rig->transform().setPosition(
            {at.x - applied.x + wobble.x, at.y - applied.y + wobble.y, at.z});
        applied = wobble;
        co_await rl::NextFrame{};
    }
    // The loop leaves its last wobble applied, so it is taken off here.
    if (rl::GameObject* rig = camEgg.get()) {
        const rl::Vec3 at = rig->transform().position();
        rig->transform().setPosition({at.x - applied.x, at.y - applied.y, at.z});
    }
}

void GameOver::throwDebris() {
    struct Throw {
        const rl::Template* source;
        float height;    // above the egg
        rl::Vec2 force;  // N
        bool relative;   // force in the debris' own axes
    };
    const Throw throws[] = {
        {CarrotPref, 0.5f, {0, -1}, true},
        {Dot1Pref, 1.3f, {-1, 0}, false},
        {Dot2Pref, 1.0f, {1, 0}, false},
    };
    const rl::Vec3 at = transform().position();
    for (const Throw& t : throws) {
        if (!t.source) continue;
        rl::GameObject* debris = engine().instantiate(*t.source, {at.x, at.y + t.height, at.z});
        if (!debris) continue;
        debris->transform().setLocalScale({0.5f, 0.5f, 0.5f});
        if (auto* body = debris->getComponent<rl::Rigidbody2D>()) {
            body->setGravityScale(0.5f);
            // With so little mass, a force of 1 N already accelerates the debris at 100 m/s².
            body->setMass(0.01f);
            if (t.relative)
                body->addRelativeForce(t.force);
            else
                body->addForce(t.force);
        }
    }
    cnt = cnt + 1;
}

void GameOver::OnCollisionStay2D(const rl::Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->compareTag("Player") &&
        !FollowCamera::PlayerMovement)
        FollowCamera::PlayerMovement = true;
}

void GameOver::SlowMotion() {
    rl::time().setTimeScale(kSlowScale);
    // The step shrinks with the time scale, 0.3 * 0.02 = 0.006 s, which keeps 50 physics steps per
    // real second and the motion smooth. It reads the scale back, so the scale must be set first.
    rl::time().setFixedDeltaTime(rl::time().timeScale() * kNormalStep);
    Invoke("SlowMotionStop", 0.5f);
}

void GameOver::SlowMotionStop() {
    normalPace();
}

void GameOver::RemoveTarget() {
    if (GoogleAds::instance) {
        GoogleAds::instance->HideTopBanner();
        GoogleAds::instance->DestroyBannerAd();
    }
    FollowCamera* run = FollowCamera::instance.get();
    if (!run) return;
    if (run->GamePlayPanel) run->GamePlayPanel->setActive(false);
    if (run->GameOverPanel) run->GameOverPanel->setActive(true);
    if (run->cam) {
        // Cleared before the rig is switched on again, so the returning view has no target to
        // chase.
        run->cam->follow = nullptr;
        run->cam->gameObject().setActive(true);
    }
    if (camEgg) camEgg->setActive(false);
}

void GameOver::bind(rl::TypeRegistry& r) {
    using G = GameOver;
    // The operation names are the same strings that Invoke is given above; rename them together.
    r.add<G, rl::Behaviour>("GameOver")
        .field("bounceForce", &G::bounceForce)
        .field("bounceForce2", &G::bounceForce2)
        .field("GameOverPointPref", &G::GameOverPointPref)
        .field("CarrotPref", &G::CarrotPref)
        .field("Dot1Pref", &G::Dot1Pref)
        .field("Dot2Pref", &G::Dot2Pref)
        .field("party", &G::party)
        .field("camEgg", &G::camEgg)
        .field("cnt", &G::cnt)
        .classField("beatBest", &G::beatBest)
        .operation("RemoveTarget", &G::RemoveTarget)
        .operation("SlowMotion", &G::SlowMotion)
        .operation("SlowMotionStop", &G::SlowMotionStop);
}

}  // namespace game
