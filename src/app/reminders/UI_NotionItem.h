#pragma once

#include "engine/core/Component.h"

namespace app {

// A row of the reminder list; its content arrives with the list.
class UI_NotionItem : public engine::Component {};

}  // namespace app
