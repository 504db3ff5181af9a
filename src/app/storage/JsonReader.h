#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "app/storage/JsonNode.h"

namespace app {

// Text that is not one well-formed JSON value; the message names the line and column.
class JsonSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A strict JSON reader that keeps number literals as written (the general-purpose parsers
// turn "-0" into an integer zero and drop the digits of floats).
class JsonReader {
public:
    static constexpr int MaxDepth = 256;

    static JsonNode Parse(std::string_view text);
};

}  // namespace app
