/*
 * Finds an installed CJK font, reads its file into memory and opens it through SDL_ttf in the
 * sizes and styles asked for. Load() tries Candidates in order through the given lookup and
 * settles on the first family found; if that file then proves unusable it throws instead of trying
 * the next. Get() opens each size and style on first use and keeps it in sizes_. The open fonts
 * read from bytes_, so both must move together, and the fonts must be closed before the bytes go.
 */
#include "engine/render/Font.h"

#include "engine/core/FileBytes.h"
#include "engine/media/StartupError.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <fmt/format.h>

#include <algorithm>
#include <strings.h>

namespace engine {

namespace {

std::string MissingFontMessage()
{
    std::string message = "No CJK font found. Install one of the Debian packages: ";
    bool first = true;
    for (const auto& [family, package] : Font::Candidates) {
        message += fmt::format("{}{} ({})", first ? "" : " or ", package, family);
        first = false;
    }
    return message;
}

// A pattern can list several names for one family, so each is compared, ignoring case.
bool FamilyMatches(FcPattern* pattern, std::string_view family)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const std::string name(reinterpret_cast<const char*>(value));
        // The lengths must agree first: comparing only family.size() characters would let "Foo
        // Sans" match "Foo Sans Mono".
        if (name.size() == family.size() && strncasecmp(name.c_str(), family.data(), family.size()) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<FontFile> Font::FontconfigLookup(std::string_view family)
{
    // Released at exit so fontconfig's caches do not show up as leaks.
    struct Config {
        FcConfig* config = FcInitLoadConfigAndFonts();
        ~Config()
        {
            if (config) {
                FcConfigDestroy(config);
                FcFini();
            }
        }
    };
    // Loaded on the first lookup and shared by later ones, since scanning the installed fonts is
    // slow.
    static Config holder;
    FcConfig* config = holder.config;
    if (!config) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // fontconfig expects the configured rules and then the defaults to be applied to a pattern
    // before it is matched.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        return std::nullopt;
    }
    std::optional<FontFile> file;
    FcChar8* path = nullptr;
    // fontconfig always answers with some font; only the asked family counts.
    if (FamilyMatches(match, family) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        int index = 0;
        // One file can hold several faces, as font collections do; index stays 0 if the match
        // names none.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        file = FontFile{reinterpret_cast<const char*>(path), index};
    }
    // path points into match, so the pattern may be released only once file has been built from
    // it.
    FcPatternDestroy(match);
    return file;
}

Font Font::Load(const FontLookup& lookup)
{
    for (const auto& [family, package] : Candidates) {
        std::optional<FontFile> file = lookup(family);
        if (!file) {
            continue;
        }
        std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file->path);
        if (!bytes || bytes->empty()) {
            throw StartupError(fmt::format("Font file {} of {} cannot be read; reinstall the Debian package {}",
                                           file->path, family, package));
        }
        // SDL_ttf must be running before Get() opens anything; the check avoids a second start if
        // it already is.
        if (!TTF_WasInit() && TTF_Init() != 0) {
            throw StartupError(fmt::format("SDL_ttf could not start: {}", TTF_GetError()));
        }
        Font font(std::string(family), *file, std::move(*bytes));
        // Opening one size now turns a damaged file into a startup error instead of missing text
        // later. The font stays cached for later use.
        if (!font.Get(16, false, false)) {
            throw StartupError(fmt::format("Font file {} of {} is not usable ({}); reinstall the Debian package {}",
                                           file->path, family, TTF_GetError(), package));
        }
        return font;
    }
    throw StartupError(MissingFontMessage());
}

Font::Font(std::string family, FontFile file, std::vector<std::uint8_t> bytes)
    : family_(std::move(family)), file_(std::move(file)), bytes_(std::move(bytes))
{
}

// Moving a vector hands over its buffer without relocating it, so the open fonts can go on reading
// the same bytes.
Font::Font(Font&& other) noexcept
    : family_(std::move(other.family_)), file_(std::move(other.file_)), bytes_(std::move(other.bytes_)),
      sizes_(std::move(other.sizes_))
{
    // Leaves the source nothing to close, as the fonts now belong to this object.
    other.sizes_.clear();
}

Font& Font::operator=(Font&& other) noexcept
{
    if (this != &other) {
        // Closes the old fonts while their bytes still exist; assigning bytes_ first would free
        // memory they read from.
        CloseAll();
        family_ = std::move(other.family_);
        file_ = std::move(other.file_);
        bytes_ = std::move(other.bytes_);
        sizes_ = std::move(other.sizes_);
        other.sizes_.clear();
    }
    return *this;
}

Font::~Font()
{
    CloseAll();
}

void Font::CloseAll()
{
    for (auto& [key, font] : sizes_) {
        TTF_CloseFont(font);
    }
    sizes_.clear();
}

TTF_Font* Font::Get(int pixelSize, bool bold, bool italic) const
{
    // Sizes below 1 are raised before the key is made, so they share the entry for size 1.
    pixelSize = std::max(pixelSize, 1);
    const auto key = std::make_tuple(pixelSize, bold, italic);
    if (auto found = sizes_.find(key); found != sizes_.end()) {
        return found->second;
    }
    // The bytes stay owned by this Font; every size reads the same copy.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    // The argument 1 hands rw to SDL_ttf, which closes it with the font or when opening fails, so
    // it must not be closed here.
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, file_.faceIndex) : nullptr;
    if (!font) {
        // Failures are not cached, so the next call for this size tries again.
        return nullptr;
    }
    TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    // Without kerning a run is exactly as wide as its characters' advances,
    // which the line breaker adds up.
    TTF_SetFontKerning(font, 0);
    sizes_.emplace(key, font);
    return font;
}

} // namespace engine
