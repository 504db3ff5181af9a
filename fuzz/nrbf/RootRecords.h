#pragma once

#include "app/character/Live2dSyncData.h"
#include "app/design/AlbumModeConfigs.h"
#include "app/design/AlbumModeGroup.h"
#include "app/reminders/NotionDataGroup.h"

namespace tobrin_fuzz {

// Calls visit.template operator()<T>() for every record class that is the root of a record
// file or of a message to the device.
template <class Visit>
void ForEachRootRecord(Visit&& visit) {
    visit.template operator()<app::Live2dSyncData>();
    visit.template operator()<app::AlbumModeConfigs>();
    visit.template operator()<app::AlbumModeGroup>();
    visit.template operator()<app::NotionDataGroup>();
}

}  // namespace tobrin_fuzz
