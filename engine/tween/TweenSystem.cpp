/*
 * Keeps running tweens in one list and advances them from game time in the timer step. The
 * starting calls check their arguments, read the current value and append an entry; a handle holds
 * only the entry's id and searches for it on each use. Progress is computed from the start time
 * rather than accumulated, and the value is written through the target's transform or its
 * registered color property. Ending or cancelling only marks an entry, and the next timer step
 * removes it, so the list never shrinks while it is being walked.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace rl {

namespace {

// A frame never lasts this little; it absorbs the rounding of summed frame times, so a
// tween of 0.3 s ends after 15 frames of 0.02 s.
constexpr double kEndTolerance = 1e-5;

// The writable instance property "color" of a component's registered class, if any.
const FieldInfo* colorField(const Object& target) {
    const TypeInfo* type = registry().typeOf(target);
    const FieldInfo* field = type ? type->field("color") : nullptr;
    // A class-wide field is turned down because writing it would not be a change to this one
    // component.
    if (!field || field->type.kind != Kind::Color || !field->writable || field->classWide)
        return nullptr;
    return field;
}

bool readColor(Object& target, const FieldInfo& field, Color& out) {
    const Value value = field.get(&target);
    const Color* color = value.as<Color>();
    if (!color) return false;
    out = *color;
    return true;
}

// Returns an empty handle, so a chained setEase or setOnComplete after a refused call does
// nothing.
Tween refuse(const char* what, const GameObject& object) {
    log::error(std::string("Tween: refused ") + what + " of " + object.path());
    return {};
}

bool validDuration(float seconds) {
    return isFinite(seconds) && seconds >= 0;
}

}  // namespace

// ---- Tween ------------------------------------------------------------------------------------

Tween& Tween::setEase(Ease ease, float amplitude, float period) {
    TweenSystem::Entry* entry = system_ ? system_->find(id_) : nullptr;
    if (!entry) return *this;
    // Checked before anything is stored, so a refused call leaves the earlier curve whole. The
    // period may lie outside 0 to 1, as the curve clamps it.
    if (!isFinite(amplitude) || amplitude <= 0 || !isFinite(period)) {
        log::error("Tween: refused easing parameters");
        return *this;
    }
    entry->ease = ease;
    entry->amplitude = amplitude;
    entry->period = period;
    return *this;
}

Tween& Tween::setOnComplete(std::function<void()> onComplete) {
    if (TweenSystem::Entry* entry = system_ ? system_->find(id_) : nullptr)
        entry->onComplete = std::move(onComplete);
    return *this;
}

void Tween::cancel() {
    if (TweenSystem::Entry* entry = system_ ? system_->find(id_) : nullptr) {
        // Only marked, not erased: a completion may cancel tweens while onTimers is walking the
        // list. Clearing the callback also releases whatever it captured at once.
        entry->ended = true;
        entry->onComplete = nullptr;
    }
}

bool Tween::active() const {
    return system_ && system_->find(id_) != nullptr;
}

// ---- TweenSystem ------------------------------------------------------------------------------

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
    engine_.provide<TweenSystem>(this);
}

TweenSystem::~TweenSystem() {
    engine_.removeSystem(this);
    // Withdraws the service only if it is still this system, so that another one registered since
    // stays in place.
    if (engine_.service<TweenSystem>() == this) engine_.provide<TweenSystem>(nullptr);
}

Tween TweenSystem::move(GameObject& object, Vec3 to, float seconds) {
    if (!isFinite(to) || !validDuration(seconds)) return refuse("move", object);
    return start(Channel::Position, object, object, object.transform().position(), to, seconds);
}

Tween TweenSystem::moveLocal(GameObject& object, Vec3 to, float seconds) {
    if (!isFinite(to) || !validDuration(seconds)) return refuse("local move", object);
    return start(Channel::LocalPosition, object, object, object.transform().localPosition(), to,
                 seconds);
}

Tween TweenSystem::scale(GameObject& object, Vec3 to, float seconds) {
    if (!isFinite(to) || !validDuration(seconds)) return refuse("scale", object);
    return start(Channel::Scale, object, object, object.transform().localScale(), to, seconds);
}

Tween TweenSystem::fade(Component& target, float alpha, float seconds) {
    GameObject& object = target.gameObject();
    // Arguments are checked before the property is looked up, so a bad call logs one line and not
    // two.
    if (!isFinite(alpha) || !validDuration(seconds)) return refuse("fade", object);
    const FieldInfo* field = colorField(target);
    Color color;
    if (!field || !readColor(target, *field, color)) {
        log::error("Tween: nothing to fade on " + object.path());
        return {};
    }
    // Alpha travels in x so that fades share the Vec3 interpolation; y and z stay 0 and are
    // ignored on writing.
    return start(Channel::Alpha, target, object, {color.a, 0, 0}, {alpha, 0, 0}, seconds);
}

Tween TweenSystem::fade(GameObject& object, float alpha, float seconds) {
    // Only the first component with a color property is tried. The delegated call does its own
    // checks, so each path through here logs at most one line.
    for (auto& component : object.components())
        if (colorField(*component)) return fade(*component, alpha, seconds);
    if (!isFinite(alpha) || !validDuration(seconds)) return refuse("fade", object);
    log::error("Tween: nothing to fade on " + object.path());
    return {};
}

void TweenSystem::cancel(GameObject& object) {
    for (Entry& entry : entries_)
        if (!entry.ended && entry.owner.get() == &object) {
            entry.ended = true;
            entry.onComplete = nullptr;
        }
}

Tween TweenSystem::start(Channel channel, Object& target, GameObject& owner, Vec3 from, Vec3 to,
                         float seconds) {
    Entry entry;
    // Ids only grow and entries are appended, which keeps the list sorted for the binary search in
    // find.
    entry.id = nextId_++;
    entry.channel = channel;
    entry.target.reset(&target);
    entry.owner.reset(&owner);
    entry.from = from;
    entry.to = to;
    entry.start = engine_.time().time();
    entry.duration = seconds;
    // The entry still has the default curve here, which gives exactly 1 at share 1, so the target
    // value is written as it is. A curve chained on afterwards has no effect on the value.
    if (seconds == 0) write(entry, target, 1);
    entries_.push_back(std::move(entry));
    return Tween(this, entries_.back().id);
}

void TweenSystem::onTimers(float /*dt*/) {
    const double now = engine_.time().time();
    // Tweens started by a completion join from the next step on.
    const std::size_t count = entries_.size();
    // Walks by index because a completion may append entries and reallocate the vector, which
    // would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (entry.ended) continue;
        // Destroying an object marks its components too.
        Object* target = entry.target.get();
        // Marked without calling the completion, which is dropped along with the entry.
        if (!target || target->destroyRequested()) {
            entry.ended = true;
            continue;
        }
        const double elapsed = now - entry.start;
        if (elapsed + kEndTolerance >= entry.duration) {
            // False only for a duration of 0, where both are 0: the value was already written in
            // start and is not written again over changes made since.
            if (entry.written < entry.duration) write(entry, *target, 1);
            // Set before the completion runs, so a handle to this tween used inside it finds
            // nothing and active() is already false.
            entry.ended = true;
            // The completion may start tweens, which moves entries_: `entry` is not used after.
            std::function<void()> onComplete = std::move(entry.onComplete);
            if (onComplete) onComplete();
            continue;
        }
        // Frozen (paused) or just started: time has not moved on, leave the value alone.
        if (elapsed <= entry.written) continue;
        // Recording the time lets a later step at the same game time be skipped. For a tween of 2
        // s, 0.5 s elapsed gives a share of 0.25, which QuadOut turns into 0.4375 of the way.
        entry.written = elapsed;
        write(entry, *target, static_cast<float>(elapsed / entry.duration));
    }
    // Removal keeps the order of the remaining entries, which both the write order and the search
    // in find depend on.
    std::erase_if(entries_, [](const Entry& entry) { return entry.ended; });
}

TweenSystem::Entry* TweenSystem::find(std::uint64_t id) {
    return const_cast<Entry*>(std::as_const(*this).find(id));
}

const TweenSystem::Entry* TweenSystem::find(std::uint64_t id) const {
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), id,
                         [](const Entry& entry, std::uint64_t key) { return entry.id < key; });
    // The search gives the first id not below the one asked for, so an erased tween lands on a
    // later entry and must be told apart by id. Marked entries count as gone before they are
    // removed.
    if (it == entries_.end() || it->id != id || it->ended) return nullptr;
    return &*it;
}

// The channel decides what the target is cast to, so start must pair the transform channels with a
// game object and Alpha with a component.
void TweenSystem::write(const Entry& entry, Object& target, float share) {
    const float way = evaluateEase(entry.ease, share, entry.amplitude, entry.period);
    // The end of a curve that ends at 1 is the target value itself, not a rounded sum.
    const Vec3 value = way == 1 ? entry.to : entry.from + (entry.to - entry.from) * way;
    switch (entry.channel) {
        case Channel::Position:
            static_cast<GameObject&>(target).transform().setPosition(value);
            return;
        case Channel::LocalPosition:
            static_cast<GameObject&>(target).transform().setLocalPosition(value);
            return;
        case Channel::Scale:
            static_cast<GameObject&>(target).transform().setLocalScale(value);
            return;
        case Channel::Alpha: {
            // The color is read again on each write so that only alpha is replaced and changes
            // made to red, green or blue meanwhile survive.
            const FieldInfo* field = colorField(target);
            Color color;
            if (!field || !readColor(target, *field, color)) return;
            color.a = value.x;
            field->set(&target, Value(color));
            return;
        }
    }
}

}  // namespace rl
