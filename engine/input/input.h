// Input: the state of the player's controls, set by the app's play script and by tests (there is
// no device here). Named axes (the touch-controls package's virtual axes, the keyboard axes
// "Horizontal"/"Vertical", the mouse axes "Mouse X"/"Mouse Y") hold their value until set again.
// Buttons (the touch controls' held buttons) and keys (lower-case names: "space", "e", "escape")
// are held or not; their down and up edges are visible during exactly one frame: a change made
// between frames (or during a frame) shows as an edge in the next frame. The scroll delta lasts
// one frame. The state belongs to the current engine (InputService) and starts empty.
#pragma once

#include "engine/core/engine.h"
#include "engine/math/math.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

// Key names used by the game, for readability: Input::GetKey(KeyCode::Space).
namespace KeyCode {
inline constexpr std::string_view Space = "space";
inline constexpr std::string_view Escape = "escape";
inline constexpr std::string_view Return = "return";
inline constexpr std::string_view LeftShift = "left shift";
inline constexpr std::string_view E = "e";
inline constexpr std::string_view F = "f";
inline constexpr std::string_view W = "w";
inline constexpr std::string_view A = "a";
inline constexpr std::string_view S = "s";
inline constexpr std::string_view D = "d";
}  // namespace KeyCode

class Input {
public:
    // Axes: 0 for an axis never set. Values are not clamped (a drag axis may exceed 1).
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    static void SetAxis(std::string_view name, float value);

    // Virtual buttons of the touch controls.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void SetButton(std::string_view name, bool held);

    // Keyboard keys; names are compared without case.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static void SetKey(std::string_view name, bool held);
    static bool anyKey();

    // Mouse: scroll delta of this frame (a value set now shows in the next frame only).
    static Vector2 mouseScrollDelta();
    static void SetMouseScrollDelta(const Vector2& delta);
    static Vector3 mousePosition();
    static void SetMousePosition(const Vector3& position);

    // Cursor lock and visibility (recorded; there is no cursor).
    static CursorLockMode cursorLockState();
    static void SetCursorLockState(CursorLockMode mode);
    static bool cursorVisible();
    static void SetCursorVisible(bool visible);

    // Clears every axis, button, key and edge.
    static void ResetAll();
};

// The state behind Input, one per engine. Edges advance in OnFrameStart.
class InputService : public Service {
public:
    static InputService* Current();  // nullptr without a running engine

    float axis(std::string_view name) const;
    void SetAxis(std::string_view name, float value);
    bool held(std::string_view name, bool key) const;
    bool down(std::string_view name, bool key) const;
    bool up(std::string_view name, bool key) const;
    void SetHeld(std::string_view name, bool key, bool held);
    bool anyKeyHeld() const { return !heldKeys_.empty(); }

    Vector2 scrollDelta() const { return scroll_; }
    void SetScrollDelta(const Vector2& d) { pendingScroll_ = d; }
    Vector3 mousePosition() const { return mouse_; }
    void SetMousePosition(const Vector3& p) { mouse_ = p; }
    CursorLockMode lockState() const { return lock_; }
    void SetLockState(CursorLockMode m) { lock_ = m; }
    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool v) { cursorVisible_ = v; }
    void Reset();

    // Everything held or set, for the UI dump and the summary.
    std::vector<std::string> Describe() const;

    void OnFrameStart() override;
    void Summarize(std::vector<std::string>& lines) override;

private:
    struct Edges {
        std::unordered_set<std::string> down, up;
    };
    static std::string Key(std::string_view name, bool key);

    std::unordered_map<std::string, float> axes_;
    std::unordered_set<std::string> heldButtons_, heldKeys_;
    Edges pending_, current_;  // names carry a "b:" or "k:" prefix
    Vector2 scroll_{0.0f}, pendingScroll_{0.0f};
    Vector3 mouse_{0.0f};
    CursorLockMode lock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    int writes_ = 0;
};

}  // namespace engine
