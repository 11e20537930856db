/*
 * Holds the state of the keys, pointer and wheel for one frame. beginFrame drops the pressed and
 * released flags and the wheel but keeps what is held; the setters then apply events on top.
 */
#include "engine/ui/Input.h"

#include "engine/core/Engine.h"

namespace rl {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames{
    "Left", "Right", "Up", "Down", "Escape", "Space", "Enter"};

// A press and release within one frame leave both flags set and held false, so a quick tap still
// counts.
void apply(bool down, bool& held, bool& pressed, bool& released) {
    if (down == held) return;  // a repeat of the state it is already in
    held = down;
    (down ? pressed : released) = true;
}
}  // namespace

std::string_view keyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "?";
}

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

const Input::State& Input::state(Key key) const {
    // Static because a reference to it is returned.
    static const State none;
    auto i = static_cast<std::size_t>(key);
    return i < keys_.size() ? keys_[i] : none;
}

void Input::beginFrame() {
    for (State& s : keys_) s.pressed = s.released = false;
    pointer_.pressed = pointer_.released = false;
    wheel_ = 0;
}

void Input::setKey(Key key, bool down) {
    auto i = static_cast<std::size_t>(key);
    if (i >= keys_.size()) return;
    State& s = keys_[i];
    apply(down, s.held, s.pressed, s.released);
}

void Input::setPointer(bool down, Vec2 position) {
    pointerPosition_ = position;
    apply(down, pointer_.held, pointer_.pressed, pointer_.released);
}

Input& input() {
    // One shared fallback gives callers a valid reference when there is no engine or it has no
    // Input service.
    static Input idle;
    if (!Engine::exists()) return idle;
    Input* running = Engine::current().service<Input>();
    return running ? *running : idle;
}

}  // namespace rl
