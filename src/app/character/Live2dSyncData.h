#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/character/CharaArchiveData.h"
#include "app/character/L2dParamData.h"
#include "app/storage/DataUtility.h"
#include "engine/core/Math.h"
#include "nrbf/ClassBinding.h"

namespace engine {
class Clock;
}

namespace app {

// Everything the user customised on the character. Edits go to the maps; RefreshData copies
// them into the lists before a save, and Init rebuilds the maps from the lists after a load.
struct Live2dSyncData {
    using ParamList = nrbf::List<std::shared_ptr<L2dParamData>>;
    using ParamMap = nrbf::Dictionary<std::int32_t, std::shared_ptr<L2dParamData>>;

    static constexpr const char* Path = "/L2dSyncData.data";
    // Process-wide, never serialised.
    static inline bool ArchiveDirty = false;

    std::shared_ptr<ParamList> DataGroups;
    std::shared_ptr<ParamList> RendererDataGroups;
    std::shared_ptr<ParamList> TextureDataGorup;
    std::shared_ptr<CharaArchiveData> ArchiveData;
    std::shared_ptr<ParamMap> Cache;
    std::shared_ptr<ParamMap> ColorCache;
    std::shared_ptr<ParamMap> TextureCache;
    // A property on the platform: its storage travels under the compiler's backing-field name.
    bool IsDirty = false;

    void UpdateParamGroup(std::int32_t index, float value);
    // The colour's alpha is dropped.
    void UpdateRendererGroup(std::int32_t index, const engine::Color& value);
    void UpdateTextureGroup(std::int32_t index, const nrbf::String& textureFileName, bool loadExtra);
    // The texture entry for index, or null.
    std::shared_ptr<L2dParamData> GetTextureGroup(std::int32_t index) const;

    // Fresh entries, not yet in any group.
    static std::shared_ptr<L2dParamData> GetData(std::int32_t index, float value);
    static std::shared_ptr<L2dParamData> GetRendererData(std::int32_t index, const engine::Color& value);
    static std::shared_ptr<L2dParamData> GetTextureData(std::int32_t index, const nrbf::String& value);

    // Each list becomes its map's entries in map order, the same objects.
    void RefreshData();
    // Each map becomes its list's entries keyed by Index. A list that repeats an index keeps the
    // last entry at the place the index first had, and is rewritten to hold what its map holds.
    void Init();

    // The path of the record file in the persistent data folder.
    static std::filesystem::path FilePath();
    // The record in the file; null when there is none. A file that cannot be read as this
    // record is moved aside, the move is logged, and null is returned, so the caller starts
    // afresh and the next save cannot overwrite what the user had. clock names the kept file.
    static std::shared_ptr<Live2dSyncData> LoadSyncData(const engine::Clock& clock);
    // Clears IsDirty and writes the envelope of this record, returning its bytes. Does not
    // RefreshData. On failure the old file stays and IsDirty is as it was.
    Bytes SaveSyncData();
    // Stores envelope bytes made elsewhere, unchanged.
    static Bytes SaveToPersistentDataPath(const Bytes& data);

    static const nrbf::ClassBinding<Live2dSyncData>& Binding();
};

}  // namespace app
