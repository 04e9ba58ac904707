// Engine-internal: runs a callback and logs an exception that escapes it, naming the component.
#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"

#include <exception>

namespace engine::detail {

template <class F>
void GuardCall(const Component* c, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        if (c) LogError("Exception in {} ({}.{}): {}", c->object().name, c->typeName(), what, e.what());
        else LogError("Exception in {}: {}", what, e.what());
    }
}

}  // namespace engine::detail
