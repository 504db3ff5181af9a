// A model description file as any folder may hold one: the reader must refuse whatever it
// cannot use with a log line, never crash, hang or build something half-checked.
#include <cstdint>
#include <string_view>

#include "charmodel/ModelFileReader.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every refused file logs why; echoing them would dominate the run.
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    charmodel::ModelFileReader::Read(text, "/models/fuzz", "model.json");
    return 0;
}
