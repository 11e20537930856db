/*
 * Looks the operation up by name at the moment of the call, through the target's registered type,
 * so a wrong name shows only when the call is made.
 */
#include "engine/core/Call.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace rl {

void Call::invoke() const {
    Object* object = target.get();
    if (!object) return log::error("call " + operation + ": the target is gone");
    const TypeInfo* type = registry().typeOf(*object);
    const OperationInfo* op = type ? type->operation(operation) : nullptr;
    if (!op)
        return log::error("call: " + (type ? type->name : std::string("object")) +
                          " has no operation " + operation);
    op->call(object, argument);
}

}  // namespace rl
