#pragma once

#include "app/shell/UI_Base.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace app {

// The window shown until the shell fills the scene: a greeting that changes
// when its button is pressed.
class DemoWindow : public UI_Base {
public:
    static constexpr const char* Greeting = "你好，Tobrin！";
    static constexpr const char* Clicked = "已点击";

    engine::Ref<engine::Text> HelloText;
    engine::Ref<engine::Button> BtnHello;

    void OnStart() override;
    void OnClickHello();
};

}  // namespace app
