/*
 * Builds bound-argument persistent calls outside the SceneEventT template.
 */
#include "engine/ui/scene_event.h"

namespace engine {

void AppendPersistentCall(std::vector<PersistentCall>& calls, Component& target, std::string method, MethodArg arg) {
    // With false, Invoke passes arg, not the event's value.
    calls.push_back(PersistentCall{Ref<Component>(target), std::move(method), std::move(arg), false});
}

}  // namespace engine
