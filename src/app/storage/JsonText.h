#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// Scalar spellings of the record JSON, the same text the platform's printer writes.
class JsonText {
public:
    // Shortest of 7 or 9 significant digits that reads back as the same float; "-0"; NaN and
    // infinities as strings.
    static std::string Float(float value);
    // `"`, `\`, control characters and unpaired surrogates (WTF-8) escaped, the rest raw UTF-8.
    static std::string Quote(std::string_view utf8);
    // Width in UTF-16 code units, the unit the line-width rule counts in.
    static std::size_t Utf16Length(std::string_view utf8);
};

}  // namespace app
