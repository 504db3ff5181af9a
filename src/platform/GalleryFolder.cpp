/*
 * Lists a folder's images and works out the default pictures folder. List collects the regular
 * files with an image extension, sorts them and tells through the state why a listing has no
 * files. DefaultPicturesFolder reads the desktop's user-dirs.dirs and falls back to a folder under
 * the home directory.
 */
#include "platform/GalleryFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace platform {

namespace {

struct Entry {
    std::filesystem::file_time_type modified;
    std::string path;
};

// The lambda takes unsigned char because tolower is undefined for most negative values, which a
// plain char can hold in non-ASCII names.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs, with $HOME expanded; empty when absent.
std::filesystem::path PicturesDirFromUserDirs(const std::filesystem::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The first line that starts with the key decides; a commented-out one does not match.
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home /home/user, $HOME/Photos becomes /home/user/Photos; 5 is the length of $HOME.
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        // A relative path counts as absent, which sends DefaultPicturesFolder to its fallback.
        if (value.empty() || value.front() != '/') return {};
        return value;
    }
    return {};
}

}  // namespace

bool GalleryFolder::IsImageFile(const std::filesystem::path& file) {
    const std::string extension = Lower(file.extension().string());
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

GalleryFolder::Listing GalleryFolder::List(const std::filesystem::path& folder) {
    Listing listing;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        listing.state = State::Missing;
        return listing;
    }
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        listing.state = State::Unreadable;
        return listing;
    }
    std::vector<Entry> entries;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::error_code entryError;
        // An entry that vanishes or cannot be examined during the scan is skipped without failing
        // the whole listing.
        if (!it->is_regular_file(entryError) || !IsImageFile(it->path())) continue;
        const auto modified = it->last_write_time(entryError);
        if (entryError) continue;
        entries.push_back({modified, it->path().string()});
    }
    // A scan that broke off midway drops what it had gathered, so a partial list is not taken for
    // the whole folder.
    if (error) {
        listing.state = State::Unreadable;
        return listing;
    }
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
        // Paths break ties, so files with equal times keep the same order between calls.
        if (a.modified != b.modified) return a.modified > b.modified;
        return a.path < b.path;
    });
    for (Entry& entry : entries) listing.files.push_back(std::move(entry.path));
    listing.state = listing.files.empty() ? State::Empty : State::Listed;
    return listing;
}

std::filesystem::path GalleryFolder::DefaultPicturesFolder() {
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable ? homeVariable : "";
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset.
    const std::filesystem::path config = configHome && *configHome ? std::filesystem::path(configHome)
                                                                   : std::filesystem::path(home) / ".config";
    std::filesystem::path pictures = PicturesDirFromUserDirs(config / "user-dirs.dirs", home);
    if (pictures.empty()) pictures = std::filesystem::path(home) / "Pictures";
    return pictures;
}

}  // namespace platform
