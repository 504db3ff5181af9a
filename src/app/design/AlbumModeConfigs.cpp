/*
 * Keeps the designs in a list, which is the source of truth, with a map by template name for
 * lookup and an index for the current one. LoadOrCreate is the usual way in, as it also runs Init
 * to rebuild the map. List and map hold the same objects, so an edit through one shows in the
 * other. Changes stay in memory until SaveToFile.
 */
#include "app/design/AlbumModeConfigs.h"

#include <stdexcept>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "app/storage/RecordFile.h"

namespace app {

namespace {

using DesignList = nrbf::List<std::shared_ptr<AlbumModeGroup>>;
using DesignMap = nrbf::Dictionary<nrbf::String, std::shared_ptr<AlbumModeGroup>>;


// Null and empty are tested apart, null first, so Value is read only on a name that exists.
bool IsNamed(const nrbf::String& name) {
    return !name.IsNull() && !name.Value().empty();
}

}  // namespace

std::shared_ptr<AlbumModeConfigs> AlbumModeConfigs::CreateEmpty() {
    auto set = std::make_shared<AlbumModeConfigs>();
    set->AllModeDatas = std::make_shared<DesignList>();
    // -1 stands for no selection; the member's default of 0 would pick the first design as soon as
    // one was added.
    set->CurModeGroupIndex = -1;
    return set;
}

std::shared_ptr<AlbumModeConfigs> AlbumModeConfigs::LoadFromFile(const std::filesystem::path& path,
                                                                 const engine::Clock& clock) {
    return RecordFile::LoadOrMoveAside<AlbumModeConfigs>(path, clock, "design file");
}

std::shared_ptr<AlbumModeConfigs> AlbumModeConfigs::LoadOrCreate(const std::filesystem::path& path,
                                                                 const engine::Clock& clock) {
    std::shared_ptr<AlbumModeConfigs> set = LoadFromFile(path, clock);
    if (!set)
        set = CreateEmpty();
    // Runs for loaded and new sets alike, so the result has both its list and its map.
    set->Init();
    return set;
}

Bytes AlbumModeConfigs::SaveToFile(const std::filesystem::path& path) const {
    // The bytes are complete before the file is touched, so a failure while making them leaves the
    // old file as it was.
    Bytes bytes = DataUtility::Compress(DataUtility::Serialize(*this));
    engine::AtomicFile::Write(path, bytes);
    return bytes;
}

void AlbumModeConfigs::Init() {
    // A set read from a file that stored no list still takes designs.
    if (!AllModeDatas)
        AllModeDatas = std::make_shared<DesignList>();
    // A map that came with the file is dropped and rebuilt, so its entries are the very objects in
    // the list.
    ConfigMap = std::make_shared<DesignMap>();
    for (const auto& design : *AllModeDatas) {
        // Null or unnamed designs stay in the list, where they hold their positions for
        // CurModeGroupIndex, but get no map entry.
        if (design && IsNamed(design->ModeFileName) && !ConfigMap->ContainsKey(design->ModeFileName))
            ConfigMap->Add(design->ModeFileName, design);
    }
}

std::shared_ptr<AlbumModeGroup> AlbumModeConfigs::QueryAlbumModeGroup(const nrbf::String& fileName) const {
    if (!IsNamed(fileName) || !ConfigMap)
        return nullptr;
    const auto* found = ConfigMap->Find(fileName);
    return found ? *found : nullptr;
}

void AlbumModeConfigs::AddAlbumModeGroup(const std::shared_ptr<AlbumModeGroup>& data) {
    if (!data || data->ModeFileName.IsNull())
        throw std::invalid_argument("a design enters the set only with its template's name");
    if (!ConfigMap)
        ConfigMap = std::make_shared<DesignMap>();
    if (!AllModeDatas)
        AllModeDatas = std::make_shared<DesignList>();
    // The map goes first because it refuses a name already taken; the list has then not grown, and
    // the two still agree.
    ConfigMap->Add(data->ModeFileName, data);
    AllModeDatas->Add(data);
}

void AlbumModeConfigs::SetCurMode(const std::shared_ptr<AlbumModeGroup>& cur) {
    // Reset before the search, so a null design, a missing list and a failed search all end with
    // no selection.
    CurModeGroupIndex = -1;
    if (!AllModeDatas || !cur)
        return;
    for (std::int32_t index = 0; index < AllModeDatas->Count(); ++index) {
        if ((*AllModeDatas)[static_cast<std::size_t>(index)] == cur) {
            CurModeGroupIndex = index;
            return;
        }
    }
}

std::shared_ptr<AlbumModeGroup> AlbumModeConfigs::GetCurSelectAlbumMode() const {
    // The index may come from a file, so both ends are checked: with 3 designs, 0 to 2 pass while
    // -1 and 3 give null.
    if (CurModeGroupIndex < 0 || !AllModeDatas || CurModeGroupIndex >= AllModeDatas->Count())
        return nullptr;
    return (*AllModeDatas)[static_cast<std::size_t>(CurModeGroupIndex)];
}

const nrbf::ClassBinding<AlbumModeConfigs>& AlbumModeConfigs::Binding() {
    // Built once, on the first call, and shared afterwards. The quoted names are those used in the
    // stored record, so changing one affects files already written.
    static const nrbf::ClassBinding<AlbumModeConfigs> binding(
        "AlbumModeConfigs",
        {
            nrbf::Field("AllModeDatas", &AlbumModeConfigs::AllModeDatas),
            nrbf::Field("ConfigMap", &AlbumModeConfigs::ConfigMap),
            nrbf::Field("CurModeGroupIndex", &AlbumModeConfigs::CurModeGroupIndex),
        });
    return binding;
}

}  // namespace app
