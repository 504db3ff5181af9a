#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Return, Backspace, Delete, Left, Right, Up, Down, Home, End, Escape, Tab, A, C, V, X, Control, Shift };

// This frame's input. Events are queued by the window (or by tests through
// the Inject methods) and become visible when the frame loop starts the
// next frame. Touch 0 also drives mouse button 0 and the mouse position.
// A finger changes phase at most once per frame, so a tap injected between
// two frames shows Began in one frame and Ended in the next.
class Input {
public:
    static int touchCount();
    // Throws std::out_of_range for a bad index.
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vector2 mousePosition();
    static Vector3 acceleration();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();
    // The IME's pre-edit text, empty when none.
    static const std::string& compositionString();
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetKey(Key key);

    static void InjectTouchBegin(int fingerId, Vector2 position);
    static void InjectTouchMove(int fingerId, Vector2 position);
    static void InjectTouchEnd(int fingerId, Vector2 position);
    static void InjectTouchCancel(int fingerId);
    static void InjectText(std::string text);
    static void InjectComposition(std::string text);
    static void InjectKeyDown(Key key);
    static void InjectKeyUp(Key key);
    static void InjectAcceleration(Vector3 acceleration);

    // Frame loop: forms this frame's state from the queued events.
    static void BeginFrame();
    // Drops all state and queued events.
    static void Reset();
};

}  // namespace engine
