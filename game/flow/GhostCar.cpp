/*
 * Builds a translucent car from a template and moves it through a recording. build lists the
 * bodies of a temporary copy and makes one plain object for each, so parts_ has the same order as
 * the poses within a recorded step. follow then places every part from the step it is given, and
 * does nothing until build has succeeded. The caller keeps ownership of the recording.
 */
#include "game/flow/GhostCar.h"

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/flow/RunRecording.h"

namespace game {
namespace {

// Adds a parent before its children. RunRecorder samples the player's car in this same order, so
// changing it would put saved poses on the wrong parts.
void collectBodies(rl::GameObject& object, std::vector<rl::GameObject*>& out) {
    if (object.getComponent<rl::Rigidbody2D>()) out.push_back(&object);
    for (rl::Transform* child : object.transform().children())
        collectBodies(child->gameObject(), out);
}

// Copies the sprites of the body `source` (not those of its children: the rims, the lips)
// onto new objects under `into`, translucent and just behind the player's car. Each sprite
// gets an object of its own whose depth keeps the car's own order.
void copyLook(rl::Engine& engine, const rl::GameObject& source, rl::Transform& into) {
    for (const rl::SpriteRenderer* sprite : source.getComponents<rl::SpriteRenderer>()) {
        rl::GameObject* look = engine.createObject(source.name() + "Look", &into);
        constexpr int kTopOrder = 20;  // above any order a car's sprite uses
        // All copies share one sorting order, so depth carries the layering: order 15 lies at
        // 0.005, order 10 further back at 0.010.
        look->transform().setLocalPosition(
            {0, 0, 0.001f * static_cast<float>(kTopOrder - sprite->sortingOrder())});
        auto* copy = look->addComponent<rl::SpriteRenderer>();
        copy->setSprite(sprite->sprite());
        rl::Color color = sprite->color();
        color.a *= GhostCar::kAlpha;
        copy->setColor(color);
        copy->setFlipX(sprite->flipX());
        copy->setFlipY(sprite->flipY());
        copy->setSortingLayer(sprite->sortingLayer());
        copy->setSortingOrder(GhostCar::kSortingOrder);
    }
}

// Changes the whole tree in place, and each call multiplies again: a second one would take an
// opaque sprite from 0.4 to 0.16.
void fade(rl::GameObject& object) {
    for (auto* sprite : object.getComponents<rl::SpriteRenderer>()) {
        rl::Color color = sprite->color();
        color.a *= GhostCar::kAlpha;
        sprite->setColor(color);
    }
    for (rl::Transform* child : object.transform().children()) fade(child->gameObject());
}

}  // namespace

std::vector<rl::GameObject*> carBodies(rl::GameObject& car) {
    std::vector<rl::GameObject*> bodies;
    collectBodies(car, bodies);
    return bodies;
}

bool GhostCar::build(const RunRecording& recording, const rl::Template& car,
                     const rl::Template* flag, int bestMetres) {
    rl::Engine& engine = this->engine();
    rl::Transform& root = transform();
    // A copy of the car that never wakes: its bodies never reach the physics world and its
    // behaviours never run. Only its looks are taken.
    rl::GameObject* holder = engine.createObject("GhostSource");
    // Switched off before the copy is made beneath it, or the copy would wake on creation.
    holder->setActive(false);
    rl::GameObject* source = engine.instantiate(car, &holder->transform());
    const std::vector<rl::GameObject*> bodies =
        source ? carBodies(*source) : std::vector<rl::GameObject*>{};
    // follow looks poses up by part index, so a car with 3 bodies cannot play a recording made
    // with 2.
    const bool matches = static_cast<int>(bodies.size()) == recording.parts;
    if (matches) {
        for (rl::GameObject* body : bodies) {
            // Parts lie flat under the root, not nested as in the car, because each pose holds its
            // body's own world position. Only the scale is copied here; follow sets the rest.
            rl::GameObject* part = engine.createObject(body->name(), &root);
            part->transform().setLocalScale(body->transform().localScale());
            copyLook(engine, *body, part->transform());
            parts_.push_back(&part->transform());
        }
    } else {
        rl::log::error("ghost: the car " + car.name() + " has " + std::to_string(bodies.size()) +
                       " bodies, its recording " + std::to_string(recording.parts) + "; no ghost");
    }
    engine.destroy(holder);
    if (!matches) return false;

    if (flag) {
        flag_ = engine.instantiate(*flag, &root);
        if (flag_) {
            flag_->setName("GhostFlag");
            flag_->setActive(false);
            flag_->transform().setLocalScale({kFlagScale, kFlagScale, 1});
            fade(*flag_);
            // A negative distance means the recording states none: 57 reads "57M", while -1 with a
            // best of 40 reads "40M".
            if (auto* label = flag_->getComponentInChildren<rl::TextMesh>())
                label->setText(
                    std::to_string(recording.metres >= 0 ? recording.metres : bestMetres) + "M");
        }
    }
    // Held by address, so the recording must outlive this object. Being set only on success, it
    // also tells follow that there is something to show.
    recording_ = &recording;
    gameObject().setActive(false);  // shown once the drive starts
    return true;
}

void GhostCar::follow(int step) {
    if (!recording_ || recording_->empty()) return;
    const int last = recording_->steps() - 1;
    // With 100 recorded steps, step 100 and later become 99, and the next test then returns early
    // once 99 is on show.
    if (step > last) step = last;
    if (step == shownStep) return;
    shownStep = step;
    if (!gameObject().activeSelf()) gameObject().setActive(true);
    // Poses are absolute, so any step can be shown directly; RunRecorder::keepGhost relies on this
    // when the ghost is switched on in mid-run.
    for (int part = 0; part < static_cast<int>(parts_.size()); ++part) {
        const RunPose pose = recording_->pose(step, part);
        parts_[static_cast<std::size_t>(part)]->setPosition({pose.x, pose.y, 0});
        parts_[static_cast<std::size_t>(part)]->setRotation(pose.rotation);
    }
    // Runs once, on reaching the last step, and plants the flag where part 0, the first body
    // found, came to its end.
    if (step == last && !finished) {
        finished = true;
        if (flag_ && !parts_.empty()) {
            const RunPose end = recording_->pose(last, 0);
            flag_->transform().setPosition({end.x, end.y, 0});
            flag_->setActive(true);
        }
    }
}

void GhostCar::bind(rl::TypeRegistry& r) {
    r.add<GhostCar, rl::Behaviour>("GhostCar")
        .field("shownStep", &GhostCar::shownStep)
        .field("finished", &GhostCar::finished);
}

}  // namespace game
