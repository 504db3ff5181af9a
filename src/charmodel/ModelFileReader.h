#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "charmodel/ModelDescription.h"

namespace charmodel {

// Parses and checks a model file's text. Every refusal is logged with the
// file's name and the reason; nothing partial is returned.
class ModelFileReader {
public:
    // folder: the model file's folder, against which texture paths are resolved.
    static std::optional<ModelDescription> Read(std::string_view text, const std::string& folder,
                                                const std::string& fileName);
};

}  // namespace charmodel
