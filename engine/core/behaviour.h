// Behaviour: a component with step routines and delayed calls by method name.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <string_view>

namespace engine {

class Behaviour : public Component {
public:
    // Runs the routine now up to its first wait; it then belongs to this component.
    // An inactive object starts nothing (a warning) and gets an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Calls a method of this class's table after `delay` scaled seconds (0: next frame).
    void Invoke(std::string_view method, float delay);
    // First call after `first` seconds, then every `interval`; interval <= 0 is refused.
    void InvokeRepeating(std::string_view method, float first, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;
};

}  // namespace engine
