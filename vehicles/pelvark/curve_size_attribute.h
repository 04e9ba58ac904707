// CurveSizeAttribute: a display hint for a curve field of the two-wheeler family (the drawing
// height in an inspector). It has no effect at run time.
#pragma once

namespace pelvark {

class CurveSizeAttribute {
public:
    explicit constexpr CurveSizeAttribute(float height) : height_(height) {}
    constexpr float height() const { return height_; }

private:
    float height_;
};

}  // namespace pelvark
