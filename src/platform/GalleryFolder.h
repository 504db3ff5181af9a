#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The image files of one pictures folder, newest first, as the desktop picker lists them.
class GalleryFolder {
public:
    enum class State { Listed, Empty, Missing, Unreadable };

    struct Listing {
        State state = State::Missing;
        // Full paths of the PNG and JPEG files, newest modification first, then by name.
        std::vector<std::string> files;
    };

    // Not recursive; never throws.
    static Listing List(const std::filesystem::path& folder);
    // XDG_PICTURES_DIR of user-dirs.dirs, else $HOME/Pictures.
    static std::filesystem::path DefaultPicturesFolder();
    // True for the extensions .png, .jpg and .jpeg in any case.
    static bool IsImageFile(const std::filesystem::path& file);
};

}  // namespace platform
