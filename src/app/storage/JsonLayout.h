#pragma once

#include <string>

#include "app/storage/JsonNode.h"

namespace app {

// Prints a JsonNode the way the platform's record printer does: a value that fits in the rest
// of its line within 100 columns stays on one line, otherwise one member or item per line
// indented by two; the text ends with a newline.
class JsonLayout {
public:
    static constexpr std::size_t LineWidth = 100;

    static std::string Print(const JsonNode& root);
};

}  // namespace app
