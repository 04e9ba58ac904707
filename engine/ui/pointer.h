// Pointer events of the UI: a component that implements a handler interface on an element's
// object (or on an object above it: the nearest one that has a handler gets the event) receives
// the pointer-downs, pointer-ups and clicks that scripts and tests send through engine::UI.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class Object;

struct PointerEventData {
    Vector2 position{0.0f};  // screen pixels; the centre of the screen for scripted taps
    int pointerId = -1;
    Ref<Object> pointerPress;  // the element pressed
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine
