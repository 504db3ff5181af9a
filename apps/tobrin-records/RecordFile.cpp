/*
 * Turns record bytes into JSON and JSON back into record bytes, reporting failures of the layers
 * below as RecordFileError with a Kind. Dump strips the gzip envelope if there is one, reads the
 * stream into a graph, looks its root class up in a fixed table, test-reads it into the typed
 * record and prints it. Convert runs the other way: it parses the JSON, picks the class by
 * "$type", builds the graph, makes the same test-read, writes the stream and compresses it unless
 * raw is asked for.
 */
#include "RecordFile.h"

#include <array>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "app/character/Live2dSyncData.h"
#include "app/design/AlbumModeConfigs.h"
#include "app/design/AlbumModeGroup.h"
#include "app/reminders/NotionDataGroup.h"
#include "engine/core/AtomicFile.h"
#include "app/storage/JsonReader.h"
#include "app/storage/RecordJson.h"
#include "nrbf/Reader.h"
#include "nrbf/SerializationError.h"
#include "nrbf/Serializer.h"
#include "nrbf/TypeSchema.h"
#include "nrbf/Writer.h"

namespace app {

namespace {

using Kind = RecordFileError::Kind;

// A record class that can be the root of a file or of a message to the device.
struct RootClass {
    // A function rather than a reference, so filling the table builds no schema; it is fetched
    // when a lookup needs it.
    const nrbf::TypeSchema& (*schema)();
    // Reads the graph into the typed record, as the app would: throws when it could not.
    void (*check)(const nrbf::Document&);
};

// Neither lambda captures anything, which is what lets both convert to the plain function pointers
// of RootClass. The typed record that FromDocument returns is dropped: the check is only whether
// reading throws.
template <typename T>
RootClass Root() {
    return {[]() -> const nrbf::TypeSchema& { return T::Binding().Schema(); },
            [](const nrbf::Document& graph) { nrbf::FromDocument<T>(graph); }};
}

// The array size has to match the number of entries: a larger size would leave null function
// pointers at the end, and FindRoot would call them. The local static is built on the first call,
// so static initialisation order across files plays no part.
const std::array<RootClass, 4>& RootClasses() {
    static const std::array<RootClass, 4> roots{Root<Live2dSyncData>(), Root<AlbumModeConfigs>(),
                                                Root<AlbumModeGroup>(), Root<NotionDataGroup>()};
    return roots;
}

// Matches the schema's type name exactly. The pointer leads into the static table, so it stays
// valid; null means the class is not a root class.
const RootClass* FindRoot(std::string_view className) {
    for (const RootClass& root : RootClasses())
        if (root.schema().typeName == className)
            return &root;
    return nullptr;
}

void CheckReadable(const RootClass& root, const nrbf::Document& graph) {
    try {
        root.check(graph);
    } catch (const nrbf::SerializationError& error) {
        throw RecordFileError(Kind::Damaged, fmt::format("the app cannot read this record: {}", error.what()));
    }
}

// SerializedStreamHeader with version 1.0: the first 17 bytes of every MS-NRBF stream.
bool LooksLikeMsNrbf(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t HeaderSize = 17;
    // The size test must come first: the reads below reach up to index 16, the last byte of the
    // header.
    if (bytes.size() < HeaderSize || bytes[0] != 0x00)
        return false;
    // Little-endian: bytes 01 00 00 00 give 1. Each byte is widened to unsigned before the shift,
    // because shifting a promoted int by 24 could run into its sign bit.
    auto int32At = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    return int32At(9) == 1 && int32At(13) == 0;
}

Bytes Payload(std::span<const std::uint8_t> fileBytes) {
    // The magic alone decides the route. The two forms cannot be confused, since an envelope
    // starts with 0x1f and a raw stream with 0x00.
    if (!RecordFile::IsEnvelope(fileBytes)) {
        if (!LooksLikeMsNrbf(fileBytes))
            throw RecordFileError(Kind::NotARecord, "neither a record envelope (gzip) nor an MS-NRBF stream");
        return Bytes(fileBytes.begin(), fileBytes.end());
    }
    Bytes payload;
    try {
        // A gzip that cannot be unpacked is Damaged, while one that unpacks to something else is
        // NotARecord below; the tool turns the two into exit codes 5 and 4.
        payload = DataUtility::DeCompress(fileBytes);
    } catch (const DecompressError& error) {
        throw RecordFileError(Kind::Damaged, fmt::format("the compressed envelope is damaged: {}", error.what()));
    }
    if (!LooksLikeMsNrbf(payload))
        throw RecordFileError(Kind::NotARecord, "a gzip file, but what it holds is not an MS-NRBF stream");
    return payload;
}

}  // namespace

bool RecordFile::IsRootClass(std::string_view className) {
    return FindRoot(className) != nullptr;
}

bool RecordFile::IsEnvelope(std::span<const std::uint8_t> bytes) {
    // The size test guards both index reads, so empty or one-byte input is simply no envelope.
    return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

Bytes RecordFile::ReadBytes(const std::filesystem::path& path) {
    // With an error code the lookup does not throw: a missing path, a folder or a failed lookup
    // all give false and end as MissingFile.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw RecordFileError(Kind::MissingFile, fmt::format("{}: no such file", path.string()));
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw RecordFileError(Kind::MissingFile, fmt::format("{}: cannot be opened", path.string()));
    // Braces are needed here: with parentheses the line would declare a function instead of a
    // variable.
    Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        throw RecordFileError(Kind::MissingFile, fmt::format("{}: cannot be read", path.string()));
    return bytes;
}

std::string RecordFile::Dump(std::span<const std::uint8_t> fileBytes) {
    Bytes payload = Payload(fileBytes);
    nrbf::Document graph;
    try {
        graph = nrbf::Reader::Read(payload);
    } catch (const nrbf::SerializationError& error) {
        throw RecordFileError(Kind::Damaged, fmt::format("the record stream is damaged: {}", error.what()));
    }
    const nrbf::Node* root = graph.root;
    // The root may be null or a value without class information, so both are tested before its
    // name is asked for. A non-null rootClass therefore proves that root->classInfo can be read in
    // the next test, which also refuses a class of the same name from another library.
    const RootClass* rootClass = root && root->classInfo ? FindRoot(root->ClassName()) : nullptr;
    if (rootClass == nullptr || root->classInfo->library != nrbf::AppLibrary)
        throw RecordFileError(Kind::NotARecord,
                              fmt::format("the stream holds a {}, not one of the app's records",
                                          root && root->classInfo ? root->ClassName() : "value"));
    CheckReadable(*rootClass, graph);
    try {
        return RecordJson::Print(graph);
    } catch (const RecordJsonError& error) {
        throw RecordFileError(Kind::Damaged, fmt::format("the record does not have the app's layout: {}", error.what()));
    }
}

Bytes RecordFile::Convert(std::string_view json, bool raw) {
    JsonNode tree;
    try {
        tree = JsonReader::Parse(json);
    } catch (const JsonSyntaxError& error) {
        throw RecordFileError(Kind::NotARecord, fmt::format("not record JSON: {}", error.what()));
    }
    // Find is asked only of an object; an array or a plain value at the root takes the same error
    // as a missing "$type".
    const JsonNode* type = tree.kind == JsonNode::Kind::Object ? tree.Find("$type") : nullptr;
    if (type == nullptr || type->kind != JsonNode::Kind::String)
        throw RecordFileError(Kind::NotARecord, "not record JSON: the root object has no \"$type\"");
    const RootClass* rootClass = FindRoot(type->text);
    if (rootClass == nullptr)
        throw RecordFileError(Kind::NotARecord, fmt::format("\"$type\" {} is not one of the app's records", type->text));

    Bytes stream;
    try {
        nrbf::Document graph = RecordJson::ToGraph(tree, rootClass->schema());
        // Tested before writing, so JSON that gives a graph the typed record cannot take yields no
        // bytes. The RecordFileError thrown here passes both handlers below, which catch other
        // types, and keeps its own message.
        CheckReadable(*rootClass, graph);
        stream = nrbf::Writer::Write(*graph.root);
    } catch (const RecordJsonError& error) {
        throw RecordFileError(Kind::Damaged, fmt::format("the JSON does not fit the record: {}", error.what()));
    } catch (const nrbf::SerializationError& error) {
        throw RecordFileError(Kind::Damaged, fmt::format("the record cannot be written: {}", error.what()));
    }
    return raw ? stream : DataUtility::Compress(stream);
}

void RecordFile::Write(const std::filesystem::path& path, const Bytes& bytes) {
    try {
        engine::AtomicFile::Write(path, bytes);
    } catch (const engine::FileWriteError& error) {
        throw RecordFileError(Kind::CannotWrite, error.what());
    }
}

}  // namespace app
