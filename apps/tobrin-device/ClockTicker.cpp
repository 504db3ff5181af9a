/*
 * Forwards each frame's update to the shared TimeManager, which DeviceScene gives the engine's
 * clock.
 */
#include "ClockTicker.h"

#include "app/reminders/TimeManager.h"

namespace app {

void ClockTicker::Update() { TimeManager::Instance().OnUpdate(); }

}  // namespace app
