#include "charmodel/ModelFileReader.h"

namespace charmodel {
std::optional<ModelDescription> ModelFileReader::Read(std::string_view text, const std::string& folder,
                                                      const std::string& fileName) {
    (void)text;
    (void)folder;
    (void)fileName;
    return std::nullopt;
}
}  // namespace charmodel
