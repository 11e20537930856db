/*
 * Runs a snapshot of an event's calls in order, filling in the event's value where the registry
 * lists a float operation.
 */
#include "engine/ui/Listeners.h"

#include "engine/core/Registry.h"

namespace rl {

void invokeAll(const std::vector<Call>& calls) {
    std::vector<Call> copy = calls;
    for (const Call& call : copy) call.invoke();
}

void invokeAll(const std::vector<Call>& calls, float value) {
    std::vector<Call> copy = calls;
    for (Call& call : copy) {
        if (call.argument.empty() && call.target) {
            const TypeInfo* type = registry().typeOf(*call.target);
            const OperationInfo* op = type ? type->operation(call.operation) : nullptr;
            // Only the copy is filled, so the wired call stays empty for the next value.
            if (op && op->argument == Kind::Float) call.argument = Value(value);
        }
        call.invoke();
    }
}

}  // namespace rl
