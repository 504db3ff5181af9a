// Raw MS-NRBF bytes through the generic reader and then through the binding of every root
// record. A record the bindings accept must survive a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "RootRecords.h"
#include "nrbf/Reader.h"
#include "nrbf/SerializationError.h"
#include "nrbf/Serializer.h"

namespace {

template <class T>
void ReadAs(const nrbf::Document& document) {
    std::shared_ptr<T> record;
    try {
        record = nrbf::FromDocument<T>(document);
    } catch (const nrbf::SerializationError&) {
        return;
    } catch (const nrbf::InvalidCastError&) {
        return;
    }
    if (!record) return;
    const auto written = nrbf::Serialize(*record);
    const auto again = nrbf::Deserialize<T>(written);
    if (!again || nrbf::Serialize(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nrbf::Document document;
    try {
        document = nrbf::Reader::Read(std::span(data, size));
    } catch (const nrbf::SerializationError&) {
        return 0;
    }
    tobrin_fuzz::ForEachRootRecord([&]<class T>() { ReadAs<T>(document); });
    return 0;
}
