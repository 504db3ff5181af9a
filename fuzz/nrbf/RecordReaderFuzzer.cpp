// Raw MS-NRBF bytes through the generic reader and then through the binding of every root
// record. A record the bindings accept must survive a write and a second read unchanged, and
// reading it straight from the bytes (texts taken from the document) must give the same record
// as building it from a kept document (texts copied).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "RootRecords.h"
#include "nrbf/Reader.h"
#include "nrbf/SerializationError.h"
#include "nrbf/Serializer.h"

namespace {

template <class T>
void ReadAs(const nrbf::Document& document, std::span<const std::uint8_t> bytes) {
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
    const auto direct = nrbf::Deserialize<T>(bytes);
    if (!direct || nrbf::Serialize(*direct) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    nrbf::Document document;
    try {
        document = nrbf::Reader::Read(bytes);
    } catch (const nrbf::SerializationError&) {
        return 0;
    }
    tobrin_fuzz::ForEachRootRecord([&]<class T>() { ReadAs<T>(document, bytes); });
    return 0;
}
