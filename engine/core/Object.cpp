/*
 * Hands out handle slots, reusing the most recently released first; each release bumps the slot's
 * generation, so older Refs stop matching.
 */
#include "engine/core/Object.h"

namespace rl::detail {

std::uint32_t HandleTable::acquire() {
    if (!freeSlots.empty()) {
        std::uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    generations.push_back(1);
    return static_cast<std::uint32_t>(generations.size() - 1);
}

void HandleTable::release(std::uint32_t slot) {
    ++generations[slot];
    freeSlots.push_back(slot);
}

}  // namespace rl::detail
