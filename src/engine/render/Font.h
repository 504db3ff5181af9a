#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontFile {
    std::string path;
    int faceIndex = 0;  // face inside a .ttc collection
};

// Answers the file of an installed font family, or nullopt.
using FontLookup = std::function<std::optional<FontFile>(std::string_view family)>;

// The CJK-capable UI font, opened through SDL_ttf at any pixel size.
class Font {
public:
    // Families tried in order, with the Debian package providing each.
    static constexpr std::pair<std::string_view, std::string_view> Candidates[] = {
        {"Noto Sans CJK SC", "fonts-noto-cjk"},
        {"WenQuanYi Micro Hei", "fonts-wqy-microhei"},
    };

    // Finds the first candidate through `lookup` (fontconfig by default).
    // Throws StartupError naming the package to install when none is found
    // or the file cannot be opened.
    static Font Load(const FontLookup& lookup = FontconfigLookup);
    static std::optional<FontFile> FontconfigLookup(std::string_view family);

    Font(Font&& other) noexcept;
    Font& operator=(Font&& other) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    const std::string& family() const { return family_; }
    const FontFile& file() const { return file_; }
    // Cached per (size, bold, italic); owned by this Font.
    TTF_Font* Get(int pixelSize, bool bold, bool italic) const;

private:
    Font(std::string family, FontFile file, std::vector<std::uint8_t> bytes);
    void CloseAll();

    std::string family_;
    FontFile file_;
    std::vector<std::uint8_t> bytes_;
    mutable std::map<std::tuple<int, bool, bool>, TTF_Font*> sizes_;
};

} // namespace engine
