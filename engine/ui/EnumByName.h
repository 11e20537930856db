#pragma once
// The setter of a field that shows an enum by its name: an unknown name is refused with an
// error line naming the field ("Canvas.screenMatchMode: unknown name 'wide'").
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace rl {

template <class T, class E>
std::function<void(T&, const std::string&)> byName(const char* what, E T::*member,
                                                   std::optional<E> (*parse)(std::string_view)) {
    return [what, member, parse](T& object, const std::string& name) {
        if (auto value = parse(name))
            object.*member = *value;
        else
            log::error(std::string(what) + ": unknown name '" + name + "'");
    };
}

}  // namespace rl
