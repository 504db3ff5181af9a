/*
 * Keeps the character's customisation in three maps keyed by index, for values, colours and
 * textures, each paired with a list, and stores the record in one file. The Update methods change
 * the maps; RefreshData rebuilds the lists from the maps, and Init rebuilds the maps from the
 * lists. A map and its list share entry objects, so editing an existing entry shows in both, while
 * a newly added one reaches the list when RefreshData runs.
 */
#include "app/character/Live2dSyncData.h"

#include <system_error>


#include "engine/core/AtomicFile.h"
#include "app/storage/RecordFile.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace app {

namespace {

using ParamList = Live2dSyncData::ParamList;
using ParamMap = Live2dSyncData::ParamMap;


ParamMap& MadeIfMissing(std::shared_ptr<ParamMap>& map) {
    if (!map)
        map = std::make_shared<ParamMap>();
    return *map;
}

// A null map still empties the list, so the list never keeps entries its map lacks.
void CopyMapToList(const std::shared_ptr<ParamMap>& map, std::shared_ptr<ParamList>& list) {
    if (!list)
        list = std::make_shared<ParamList>();
    list->Clear();
    if (!map)
        return;
    for (const auto& [index, entry] : *map)
        list->Add(entry);
}

// The list wins: whatever the map held is dropped first, including entries not yet copied to the
// list. Afterwards neither pointer is null.
void CopyListToMap(std::shared_ptr<ParamList>& list, std::shared_ptr<ParamMap>& map) {
    MadeIfMissing(map).Clear();
    if (!list) {
        list = std::make_shared<ParamList>();
        return;
    }
    // With indices 3, 3 and 5 the map ends with two entries against three in the list, so the
    // count check below rebuilds the list with two.
    for (const auto& entry : *list) {
        if (entry)
            map->Set(entry->Index, entry);
    }
    // Repeated indices or empty slots from a file: the list follows the map, so both hold the
    // same objects once each.
    if (map->Count() != list->Count())
        CopyMapToList(map, list);
}

}  // namespace

// An existing entry is changed in place rather than replaced, which keeps the object shared with
// the list.
void Live2dSyncData::UpdateParamGroup(std::int32_t index, float value) {
    ParamMap& map = MadeIfMissing(Cache);
    if (auto* found = map.Find(index))
        (*found)->Value = value;
    else
        map.Add(index, GetData(index, value));
}

void Live2dSyncData::UpdateRendererGroup(std::int32_t index, const engine::Color& value) {
    ParamMap& map = MadeIfMissing(ColorCache);
    if (auto* found = map.Find(index))
        (*found)->UpdateColorValue(value);
    else
        map.Add(index, GetRendererData(index, value));
}

void Live2dSyncData::UpdateTextureGroup(std::int32_t index, const nrbf::String& textureFileName, bool loadExtra) {
    ParamMap& map = MadeIfMissing(TextureCache);
    if (auto* found = map.Find(index)) {
        (*found)->TextureFileName = textureFileName;
        (*found)->LoadExtra = loadExtra;
        return;
    }
    // GetTextureData fills in the index and file name only, so LoadExtra is set separately before
    // the entry is stored.
    auto entry = GetTextureData(index, textureFileName);
    entry->LoadExtra = loadExtra;
    map.Add(index, entry);
}

// Returns the stored entry itself, not a copy, so changes made through it alter the record; null
// when the index has no texture.
std::shared_ptr<L2dParamData> Live2dSyncData::GetTextureGroup(std::int32_t index) const {
    if (!TextureCache)
        return nullptr;
    const auto* found = TextureCache->Find(index);
    return found ? *found : nullptr;
}

std::shared_ptr<L2dParamData> Live2dSyncData::GetData(std::int32_t index, float value) {
    auto entry = std::make_shared<L2dParamData>();
    entry->Index = index;
    entry->Value = value;
    return entry;
}

std::shared_ptr<L2dParamData> Live2dSyncData::GetRendererData(std::int32_t index, const engine::Color& value) {
    auto entry = std::make_shared<L2dParamData>();
    entry->Index = index;
    entry->UpdateColorValue(value);
    return entry;
}

std::shared_ptr<L2dParamData> Live2dSyncData::GetTextureData(std::int32_t index, const nrbf::String& value) {
    auto entry = std::make_shared<L2dParamData>();
    entry->Index = index;
    entry->TextureFileName = value;
    return entry;
}

void Live2dSyncData::RefreshData() {
    CopyMapToList(Cache, DataGroups);
    CopyMapToList(ColorCache, RendererDataGroups);
    CopyMapToList(TextureCache, TextureDataGorup);
}

// Run this before relying on the maps of a record whose lists were just filled; calling
// RefreshData first would overwrite those lists from the maps.
void Live2dSyncData::Init() {
    CopyListToMap(DataGroups, Cache);
    CopyListToMap(RendererDataGroups, ColorCache);
    CopyListToMap(TextureDataGorup, TextureCache);
}

std::filesystem::path Live2dSyncData::FilePath() {
    return engine::Application::persistentDataPath() + Path;
}

std::shared_ptr<Live2dSyncData> Live2dSyncData::LoadSyncData(const engine::Clock& clock) {
    return RecordFile::LoadOrMoveAside<Live2dSyncData>(FilePath(), clock, "character record");
}

Bytes Live2dSyncData::SaveSyncData() {
    const bool wasDirty = IsDirty;
    // The flag is itself a serialized field, so it is cleared before serializing to make the
    // stored record read as unchanged. If any later step throws, the old value returns and the
    // changes still count as unsaved.
    IsDirty = false;
    try {
        return SaveToPersistentDataPath(DataUtility::Compress(DataUtility::Serialize(*this)));
    } catch (...) {
        IsDirty = wasDirty;
        throw;
    }
}

Bytes Live2dSyncData::SaveToPersistentDataPath(const Bytes& data) {
    engine::AtomicFile::Write(FilePath(), data);
    // Hands back the compressed bytes just written, so the caller need not read the file again.
    return data;
}

const nrbf::ClassBinding<Live2dSyncData>& Live2dSyncData::Binding() {
    // The strings are the field names used in the stored record, so their odd spellings must stay
    // or existing files would no longer match.
    static const nrbf::ClassBinding<Live2dSyncData> binding(
        "Live2dSyncData",
        {
            nrbf::Field("DataGroups", &Live2dSyncData::DataGroups),
            nrbf::Field("RendererDataGroups", &Live2dSyncData::RendererDataGroups),
            nrbf::Field("TextureDataGorup", &Live2dSyncData::TextureDataGorup),
            nrbf::Field("ArchiveData", &Live2dSyncData::ArchiveData),
            nrbf::Field("Cache", &Live2dSyncData::Cache),
            nrbf::Field("ColorCache", &Live2dSyncData::ColorCache),
            nrbf::Field("TextureCache", &Live2dSyncData::TextureCache),
            nrbf::Field("<IsDirty>k__BackingField", &Live2dSyncData::IsDirty),
        });
    return binding;
}

}  // namespace app
