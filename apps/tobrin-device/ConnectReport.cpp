/*
 * Takes the answered connects from the receiver after each frame's updates and prints them as one
 * line.
 */
#include "ConnectReport.h"

#include <fmt/format.h>

#include "DeviceConsole.h"
#include "app/link/FileReceiver.h"

namespace app {

void ConnectReport::LateUpdate() {
    if (!Receiver || !Console) return;
    const FileReceiver::AnsweredConnects answered = Receiver->TakeAnsweredConnects();
    // Three answers within one frame give a single line ending in "(3 times)" that names just the
    // last phone.
    if (answered.count == 0) return;
    Console->Print(answered.count == 1 ? fmt::format("connect {} answered", answered.lastPhone)
                                       : fmt::format("connect {} answered ({} times)", answered.lastPhone,
                                                     answered.count));
}

}  // namespace app
