#pragma once

namespace engine {
class Transform;
}

namespace app {

class UIWidget_BatteryCharge;

// The battery gauge "UIBattery" at the right of the status bar: a rounded case with the
// charge filling it from the left and the level beside it.
UIWidget_BatteryCharge& BuildBatteryGauge(engine::Transform& statusBar);

}  // namespace app
