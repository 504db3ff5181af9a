#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Scene;
}

namespace app::scenetest {

// Sums the drag events it receives.
class DragRecorder : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    int begins = 0;
    int ends = 0;
    engine::Vector2 moved{0, 0};

    void OnBeginDrag(engine::PointerEventData&) override { ++begins; }
    void OnDrag(engine::PointerEventData& eventData) override { moved = moved + eventData.delta; }
    void OnEndDrag(engine::PointerEventData&) override { ++ends; }
};

// The distance and midpoint of the two touches, every frame both are down.
class PinchRecorder : public engine::Component {
public:
    std::vector<float> distances;
    std::vector<engine::Vector2> midpoints;

    void Update() override;
};

// Counts pause and resume calls.
class PauseRecorder : public engine::Component {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// A portrait canvas, 720 x 1560 units on a screen of the same pixels:
//   RootCanvas/Form/Layout/Row/BtnOk     sets Label to "好 的" and logs "BtnOk pressed"
//   RootCanvas/Form/Label                a text, "等待"
//   RootCanvas/Form/NameInput            an input field; its end edit goes to Label
//   RootCanvas/Form/Locked/LockedInput   an input field under a non-interactable group
//   RootCanvas/Form/BtnLink              opens LinkUrl
//   RootCanvas/Form/BtnThrow             throws from its click handler
//   RootCanvas/Form/Pad                  a DragRecorder
//   RootCanvas/Form/PinchArea            a PinchRecorder
//   RootCanvas/Form/Hidden/BtnHidden     under an inactive object
//   RootCanvas/Form/BtnAway              placed off screen
//   EventSystem
class TestScene {
public:
    static constexpr const char* LinkUrl = "https://tobrin.example/help?a=1&b=2";
    static constexpr const char* LabelStart = "等待";
    static constexpr const char* LabelOk = "好 的";
    static constexpr const char* OkLogLine = "BtnOk pressed";
    static constexpr const char* ThrowText = "BtnThrow failed on purpose";

    static void Build(engine::Scene& scene);
};

}  // namespace app::scenetest
