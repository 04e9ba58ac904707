// TrailRenderer: a trail left behind a moving object (tyre marks). `emitting` says whether new
// trail is laid; Clear drops what was laid (counted, for tests).
#pragma once

#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    bool emitting() const { return emitting_; }
    void SetEmitting(bool value) { emitting_ = value; }
    void Clear() { ++clears_; }
    int clearCount() const { return clears_; }

    float time = 5.0f;  // seconds a trail point lives
    float startWidth = 1.0f, endWidth = 0.0f;
    float minVertexDistance = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();

private:
    bool emitting_ = true;
    int clears_ = 0;
};

}  // namespace engine
