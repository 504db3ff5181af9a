#pragma once

#include <filesystem>

#include "nrbf/ClassBinding.h"
#include "app/design/AlbumModeGroup.h"
#include "app/storage/DataUtility.h"

namespace engine {
class Clock;
}

namespace app {

// Every published design and the one last published.
struct AlbumModeConfigs {
    static constexpr const char* FilePath = "/AlbumModeGroupData.data";

    std::shared_ptr<nrbf::List<std::shared_ptr<AlbumModeGroup>>> AllModeDatas;
    std::shared_ptr<nrbf::Dictionary<nrbf::String, std::shared_ptr<AlbumModeGroup>>> ConfigMap;
    std::int32_t CurModeGroupIndex = 0;

    // An empty set with no design published.
    static std::shared_ptr<AlbumModeConfigs> CreateEmpty();
    // The set stored at path; none when there is no file. A file that cannot be read back is
    // moved aside (kept as "<name>.corrupt-<time>") and also gives none, so the set starts
    // empty and the next save writes a fresh file.
    static std::shared_ptr<AlbumModeConfigs> LoadFromFile(const std::filesystem::path& path,
                                                          const engine::Clock& clock);
    // The set stored at path, or an empty one; its map is built.
    static std::shared_ptr<AlbumModeConfigs> LoadOrCreate(const std::filesystem::path& path,
                                                          const engine::Clock& clock);
    // Replaces the file whole with this set's envelope; a set that cannot be serialised writes
    // nothing and throws. Returns the bytes written.
    Bytes SaveToFile(const std::filesystem::path& path) const;

    // Rebuilds ConfigMap from AllModeDatas; a name met twice keeps its first design.
    void Init();
    // None for a null or empty name.
    std::shared_ptr<AlbumModeGroup> QueryAlbumModeGroup(const nrbf::String& fileName) const;
    // Callers check QueryAlbumModeGroup first: a name already in the set is refused.
    void AddAlbumModeGroup(const std::shared_ptr<AlbumModeGroup>& data);
    // cur is found by identity; -1 when it is not in the set.
    void SetCurMode(const std::shared_ptr<AlbumModeGroup>& cur);
    // The design last published; none when there is none or the stored index points past the list.
    std::shared_ptr<AlbumModeGroup> GetCurSelectAlbumMode() const;

    static const nrbf::ClassBinding<AlbumModeConfigs>& Binding();
};

}  // namespace app
