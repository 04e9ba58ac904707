// TouchInput: the named virtual axes and held buttons of the on-screen controls, read by the
// controllers and cameras. The values live in the engine's input state, so the play script
// (`axis NAME VALUE`) and tests set them exactly as a finger would. Axes hold their value until
// set again; the joystick and the drag pad publish "Horizontal"/"Vertical" and "Mouse X"/"Mouse Y".
#pragma once

#include <string_view>

namespace touchcontrols {

// Axis names the on-screen controls publish.
inline constexpr std::string_view kHorizontal = "Horizontal";  // joystick, -1 left .. +1 right
inline constexpr std::string_view kVertical = "Vertical";      // joystick, -1 back .. +1 forward
inline constexpr std::string_view kLookX = "Mouse X";          // drag pad, units per frame of drag
inline constexpr std::string_view kLookY = "Mouse Y";

class TouchInput {
public:
    // 0 for an axis never set or without a running engine.
    static float GetAxis(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    // A held virtual button by name; false without a running engine.
    static bool GetButton(std::string_view name);
    static void SetButton(std::string_view name, bool held);
};

}  // namespace touchcontrols
