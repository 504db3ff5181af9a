/*
 * Connects the demo button at start, so a press swaps the greeting for the clicked text.
 */
#include "app/scene/DemoWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace app {

void DemoWindow::OnStart() {
    UI_Base::OnStart();
    BtnHello->onClick.AddListener([this] { OnClickHello(); });
}

void DemoWindow::OnClickHello() { HelloText->SetText(Clicked); }

}  // namespace app
