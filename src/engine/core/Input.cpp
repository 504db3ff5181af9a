/*
 * Turns queued input events into a state that holds still for one frame. The Inject methods only
 * append to the queue; BeginFrame clears what lasted one frame and then applies events in order,
 * touches through ApplyTouch and the rest through Apply. The getters read the result from the
 * single State behind S(). Held keys, held buttons, the composition text, the mouse position and
 * the acceleration carry over until an event changes them.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <stdexcept>

namespace engine {

namespace {

enum class EventKind { TouchBegin, TouchMove, TouchEnd, TouchCancel, Text, Composition, KeyDown, KeyUp, Acceleration };

// The Inject methods fill this by position, so the order of the fields matters.
struct Event {
    EventKind kind;
    int fingerId = 0;
    Vector2 position;
    std::string text;
    Key key = Key::Return;
    Vector3 acceleration;
};

// Relies on Shift being the last Key; a key added after it would have an index beyond the bitsets.
constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Shift) + 1;
constexpr int MouseButtons = 3;

struct State {
    std::vector<Touch> touches;
    std::vector<int> changedFingers;  // fingers whose phase changed this frame
    std::deque<Event> queue;
    std::string inputString;
    std::string composition;
    std::bitset<KeyCount> held, down, up;
    bool mouseHeld[MouseButtons] = {};
    bool mouseDown[MouseButtons] = {};
    bool mouseUp[MouseButtons] = {};
    Vector2 mousePosition;
    Vector3 acceleration{0, 0, -1};
};

State& S() {
    static State state;
    return state;
}

std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

bool IsTouch(EventKind kind) {
    return kind == EventKind::TouchBegin || kind == EventKind::TouchMove || kind == EventKind::TouchEnd ||
           kind == EventKind::TouchCancel;
}

Touch* FindTouch(int fingerId) {
    auto& touches = S().touches;
    auto at = std::find_if(touches.begin(), touches.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return at == touches.end() ? nullptr : &*at;
}

bool ChangedThisFrame(int fingerId) {
    const auto& changed = S().changedFingers;
    return std::find(changed.begin(), changed.end(), fingerId) != changed.end();
}

// Only finger 0 acts as the mouse. A release clears mouseHeld, while mousePosition stays where the
// finger left.
void MouseFollows(int fingerId, Vector2 position, bool press, bool release) {
    if (fingerId != 0) return;
    State& s = S();
    s.mousePosition = position;
    if (press) {
        s.mouseDown[0] = true;
        s.mouseHeld[0] = true;
    }
    if (release) {
        s.mouseUp[0] = true;
        s.mouseHeld[0] = false;
    }
}

// False when the event has to wait for the next frame.
bool ApplyTouch(const Event& e) {
    State& s = S();
    Touch* touch = FindTouch(e.fingerId);
    // Take a begin and a move for one finger in the same frame: the phase is Began, not Moved, so
    // the move returns false and waits.
    if (ChangedThisFrame(e.fingerId)) {
        // Consecutive moves merge; any other change waits a frame.
        if (!(e.kind == EventKind::TouchMove && touch && touch->phase == TouchPhase::Moved)) return false;
    }
    switch (e.kind) {
        case EventKind::TouchBegin:
            // A begin for a finger still listed restarts that touch, so an id appears only once in
            // touches.
            if (touch) {
                touch->position = e.position;
                touch->deltaPosition = {};
                touch->phase = TouchPhase::Began;
            } else {
                s.touches.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began});
            }
            MouseFollows(e.fingerId, e.position, true, false);
            break;
        case EventKind::TouchMove:
            // Returning true drops a move for an unknown finger; false would keep it at the front
            // of the queue and block the events behind it.
            if (!touch) return true;
            // Deltas add up over merged moves: x going from 0 to 3 and then to 5 gives 3 + 2 = 5.
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            touch->phase = TouchPhase::Moved;
            MouseFollows(e.fingerId, e.position, false, false);
            break;
        case EventKind::TouchEnd:
            if (!touch) return true;
            touch->deltaPosition = e.position - touch->position;
            touch->position = e.position;
            touch->phase = TouchPhase::Ended;
            MouseFollows(e.fingerId, e.position, false, true);
            break;
        case EventKind::TouchCancel:
            if (!touch) return true;
            touch->deltaPosition = {};
            touch->phase = TouchPhase::Canceled;
            // A cancel event carries no position, so the mouse takes the touch's last one.
            MouseFollows(e.fingerId, touch->position, false, true);
            break;
        default:
            break;
    }
    if (!ChangedThisFrame(e.fingerId)) s.changedFingers.push_back(e.fingerId);
    return true;
}

void Apply(const Event& e) {
    State& s = S();
    switch (e.kind) {
        case EventKind::Text: s.inputString += e.text; break;
        case EventKind::Composition: s.composition = e.text; break;
        // Key events do not wait for a frame as touches do: a press and release applied together
        // set both down and up and leave held false.
        case EventKind::KeyDown:
            s.down.set(Index(e.key));
            s.held.set(Index(e.key));
            break;
        case EventKind::KeyUp:
            s.up.set(Index(e.key));
            s.held.reset(Index(e.key));
            break;
        case EventKind::Acceleration: s.acceleration = e.acceleration; break;
        default: break;
    }
}

void Queue(Event e) { S().queue.push_back(std::move(e)); }

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) throw std::out_of_range("touch index out of range");
    return touches[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < MouseButtons && S().mouseDown[button]; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < MouseButtons && S().mouseUp[button]; }
bool Input::GetMouseButton(int button) { return button >= 0 && button < MouseButtons && S().mouseHeld[button]; }
Vector2 Input::mousePosition() { return S().mousePosition; }
Vector3 Input::acceleration() { return S().acceleration; }
// The reference shows live state, and BeginFrame empties the string for the next frame, so a
// caller that needs the text longer has to copy it.
const std::string& Input::inputString() { return S().inputString; }
const std::string& Input::compositionString() { return S().composition; }
bool Input::GetKeyDown(Key key) { return S().down.test(Index(key)); }
bool Input::GetKeyUp(Key key) { return S().up.test(Index(key)); }
bool Input::GetKey(Key key) { return S().held.test(Index(key)); }

void Input::InjectTouchBegin(int fingerId, Vector2 position) { Queue({EventKind::TouchBegin, fingerId, position, {}, {}, {}}); }
void Input::InjectTouchMove(int fingerId, Vector2 position) { Queue({EventKind::TouchMove, fingerId, position, {}, {}, {}}); }
void Input::InjectTouchEnd(int fingerId, Vector2 position) { Queue({EventKind::TouchEnd, fingerId, position, {}, {}, {}}); }
void Input::InjectTouchCancel(int fingerId) { Queue({EventKind::TouchCancel, fingerId, {}, {}, {}, {}}); }
void Input::InjectText(std::string text) { Queue({EventKind::Text, 0, {}, std::move(text), {}, {}}); }
void Input::InjectComposition(std::string text) { Queue({EventKind::Composition, 0, {}, std::move(text), {}, {}}); }
void Input::InjectKeyDown(Key key) { Queue({EventKind::KeyDown, 0, {}, {}, key, {}}); }
void Input::InjectKeyUp(Key key) { Queue({EventKind::KeyUp, 0, {}, {}, key, {}}); }
void Input::InjectAcceleration(Vector3 acceleration) { Queue({EventKind::Acceleration, 0, {}, {}, {}, acceleration}); }

void Input::BeginFrame() {
    State& s = S();
    // Ended and cancelled touches have been visible for one frame and go before new events are
    // applied, so a begin with the same id makes a new touch.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : s.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    s.changedFingers.clear();
    s.inputString.clear();
    s.down.reset();
    s.up.reset();
    for (int i = 0; i < MouseButtons; ++i) s.mouseDown[i] = s.mouseUp[i] = false;

    // In order; the first touch event that must wait holds back all later ones.
    while (!s.queue.empty()) {
        const Event& e = s.queue.front();
        if (IsTouch(e.kind)) {
            // The event stays at the front and is tried again next frame. When a begin and an end
            // for one finger and then a text are queued together, this frame shows Began; the end
            // and the text both come in the next.
            if (!ApplyTouch(e)) break;
        } else {
            Apply(e);
        }
        s.queue.pop_front();
    }
}

// Goes back to the member defaults, so acceleration is (0, 0, -1) again.
void Input::Reset() { S() = State{}; }

}  // namespace engine
