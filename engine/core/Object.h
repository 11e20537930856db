#pragma once
// Base of everything the scene holds (game objects and their components), and the
// handles that refer to them. A handle knows when its target is gone: once an object
// has been destroyed, every Ref to it reads as empty.
#include <cstdint>
#include <string>
#include <vector>

namespace rl {

namespace detail {
// Generation per handle slot: a Ref is valid while its slot still carries its generation.
struct HandleTable {
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t acquire();
    void release(std::uint32_t slot);
};
// Inline, since every Ref's read looks at it. Its empty vectors are a constant, so the
// native build initialises it before any code runs and it outlives every object; the web
// build's older standard library makes it at start-up, before any object is made.
inline HandleTable g_handleTable;
inline HandleTable& handleTable() {
    return g_handleTable;
}
}  // namespace detail

class Object {
  public:
    Object() : slot_(detail::handleTable().acquire()) {
        generation_ = detail::handleTable().generations[slot_];
    }
    virtual ~Object() { detail::handleTable().release(slot_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t handleSlot() const { return slot_; }
    std::uint32_t handleGeneration() const { return generation_; }
    // Destroy was asked for; the object goes away at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

  private:
    friend class Engine;
    std::uint32_t slot_;
    std::uint32_t generation_;
    bool destroyRequested_ = false;
};

// A reference to an Object that reads as empty once the object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { reset(object); }
    template <class U>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* object = nullptr) {
        ptr_ = object;
        if (object) {
            slot_ = object->handleSlot();
            generation_ = object->handleGeneration();
        }
    }
    T* get() const {
        if (!ptr_) return nullptr;
        return detail::handleTable().generations[slot_] == generation_ ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

  private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace rl
