#pragma once
// A wired operation call: what a scene button does when pressed, by name.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace rl {

struct Call {
    Ref<Object> target;     // the behaviour (or other component) to call
    std::string operation;  // a registered operation of the target's class
    Value argument;         // empty, or the int / bool / float argument

    // Runs the call; an empty target or an unknown operation logs one error line.
    void invoke() const;
};

}  // namespace rl
