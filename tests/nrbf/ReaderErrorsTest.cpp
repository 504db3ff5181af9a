/*
 * Feeds broken streams to the reader and to the typed deserializer and checks that each ends in a
 * SerializationError with a telling message. The cases are tables of a name, a function that makes
 * the bytes and a piece of the expected message. Generic cases are mostly written by hand with
 * StreamBytes, while binding cases patch a good fixture through Replaced. Separate tests cover the
 * depth limit, truncation at each length and an object that refers to itself.
 */
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "FixtureSupport.h"
#include "StreamBytes.h"
#include "app/character/Live2dSyncData.h"
#include "nrbf/Reader.h"
#include "nrbf/Serializer.h"

namespace {

using namespace nrbf_test;

// The bytes come from a function, so they are made when the test runs; a fixture that cannot be
// read then fails its own case and not the start of the program.
struct MalformedCase {
    const char* name;
    std::function<Bytes()> make;
    const char* messagePart;
};

Bytes WithTail(Bytes bytes, std::initializer_list<std::uint8_t> tail) {
    bytes.insert(bytes.end(), tail);
    return bytes;
}

// The full class record of `name` follows the last mention of the name before it.
Bytes Replaced(Bytes bytes, const std::string& from, const std::string& to, int occurrence) {
    auto at = bytes.begin();
    // The occurrence counts from zero, so 1 patches the second match. Each further search starts
    // one byte after the last match.
    for (int i = 0; i <= occurrence; ++i) {
        at = std::search(i == 0 ? bytes.begin() : at + 1, bytes.end(), from.begin(), from.end());
        if (at == bytes.end()) throw std::runtime_error("pattern not found: " + from);
    }
    // Overwrites in place and never resizes the stream. The callers pass patterns of equal length,
    // which keeps length prefixes and everything after the patch valid.
    std::copy(to.begin(), to.end(), at);
    return bytes;
}

// Builds a chain of depth + 1 objects, the root included, each held by the only member of the one
// before.
Bytes NestedObjects(int depth) {
    StreamBytes s;
    s.Header().ObjectClass(1, "Box", {"inner"});
    // Record type 1 reuses the class layout of object 1, so a level costs nine bytes: the type, a
    // new id and the id of the class. The new ids run -2, -3 and on, clear of the root's 1.
    for (int i = 0; i < depth; ++i) s.U8(1).I32(-(i + 2)).I32(1);
    // The null fills the member of the innermost object, which completes the whole chain.
    s.Null().End();
    return s.Bytes();
}

// Each stream breaks one rule. Several claim far more than they hold: the length bytes FF FF FF FF
// 07 decode to 2147483647 with no text behind them, and a null run claims two billion values in a
// handful of bytes. Such cases expect an error about the claim itself.
const MalformedCase kGenericCases[] = {
    {"Empty", [] { return Bytes{}; }, "empty stream"},
    {"NoHeader", [] { return StreamBytes().End().Bytes(); }, "SerializedStreamHeader"},
    {"WrongVersion", [] { return StreamBytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().Bytes(); }, "version"},
    {"UnknownRecordType", [] { return StreamBytes().Header().U8(0x20).Bytes(); }, "record type 32"},
    {"MethodCallRecord", [] { return StreamBytes().Header().U8(21).Bytes(); }, "record type 21"},
    {"NoMessageEnd", [] { return StreamBytes().Header().ObjectClass(1, "A", {}).Bytes(); }, "stream ends"},
    {"BytesAfterMessageEnd", [] { return WithTail(Fixture("l2d-empty.nrbf"), {0}); }, "follow the MessageEnd"},
    {"DanglingReference", [] { return StreamBytes().Header().ObjectClass(1, "A", {"m"}).Reference(99).End().Bytes(); }, "never defines"},
    {"RootNeverDefined", [] { return StreamBytes().Header(5).ObjectClass(1, "A", {}).End().Bytes(); }, "root object 5"},
    {"DuplicateObjectId", [] { return StreamBytes().Header().ObjectClass(1, "A", {"m"}).String(1, "x").End().Bytes(); }, "defined twice"},
    {"UnknownClassMetadata", [] { return StreamBytes().Header().U8(1).I32(1).I32(7).End().Bytes(); }, "unknown class metadata"},
    {"UndefinedLibrary",
     [] { return StreamBytes().Header().U8(5).I32(1).Str("A").I32(0).I32(3).End().Bytes(); }, "library id 3"},
    {"InvalidPrimitiveType",
     [] { return StreamBytes().Header().U8(4).I32(1).Str("A").I32(1).Str("m").U8(0).U8(18).End().Bytes(); }, "primitive type 18"},
    {"NullRunLongerThanArray",
     [] { return StreamBytes().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End().Bytes(); }, "null run of 3"},
    {"NullRunInAMember", [] { return StreamBytes().Header().ObjectClass(1, "A", {"m"}).U8(13).U8(2).End().Bytes(); }, "not allowed"},
    {"StringWhereAClassIsDeclared",
     [] {
         // Type byte 3 declares the member as class "B", so the String record that follows is a
         // valid record in the wrong place.
         return StreamBytes().Header().U8(4).I32(1).Str("A").I32(1).Str("m").U8(3).Str("B").String(2, "x").End().Bytes();
     },
     "not allowed"},
    {"NegativeArrayLength", [] { return StreamBytes().Header().U8(16).I32(1).I32(-1).End().Bytes(); }, "negative"},
    {"TwoBillionNullsInFewBytes",
     [] { return StreamBytes().Header().U8(16).I32(1).I32(2'000'000'000).U8(14).I32(2'000'000'000).End().Bytes(); }, "values in one stream"},
    {"TwoBillionIntegersInFewBytes",
     [] { return StreamBytes().Header().U8(15).I32(1).I32(2'000'000'000).U8(8).I32(7).End().Bytes(); }, "values in one stream"},
    {"HugeMemberCount", [] { return StreamBytes().Header().U8(4).I32(1).Str("A").I32(2'000'000'000).End().Bytes(); }, "member names"},
    {"HugeStringLength", [] { return StreamBytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).End().Bytes(); }, "a string"},
    {"OverlongLengthPrefix", [] { return StreamBytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(1).Bytes(); }, "length"},
    {"NestedTenThousandDeep", [] { return NestedObjects(10'000); }, "nested deeper"},
};

class MalformedStream : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedStream, FailsWithAClearSerializationError) {
    const Bytes bytes = GetParam().make();
    try {
        nrbf::Reader::Read(bytes);
        // FAIL reports and returns without throwing, so the handler below does not swallow it. An
        // exception of another type is not caught here and fails the test as well.
        FAIL() << "read without error";
    } catch (const nrbf::SerializationError& error) {
        // Only a part of the message has to match, so its wording around that part may change; the
        // full text is printed on failure.
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Generic, MalformedStream, ::testing::ValuesIn(kGenericCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderLimits, DeepNestingWithinARaisedLimitNeedsNoRecursion) {
    nrbf::ReadLimits limits;
    // The same stream fails as NestedTenThousandDeep under the default limit, so this shows that
    // the limit stops it and not the reader's own capacity.
    limits.maxDepth = 20'000;
    const nrbf::Document document = nrbf::Reader::Read(NestedObjects(10'000), limits);
    int depth = 0;
    // Follows the single member down until it holds null. The root counts too, hence 10,000 nested
    // objects give 10,001.
    for (const nrbf::Node* node = document.root; node != nullptr; node = nrbf::AsNode(node->values[0])) ++depth;
    EXPECT_EQ(depth, 10'001);
}

TEST(ReaderLimits, EveryCutOfAStreamFails) {
    for (const char* name : {"l2d-populated.nrbf", "notion-three.nrbf", "album-two-designs.nrbf"}) {
        const Bytes full = Fixture(name);
        // Runs from the empty stream to one byte short of the full one; the complete stream is
        // left out because it is valid.
        for (std::size_t length = 0; length < full.size(); ++length) {
            const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_THROW(nrbf::Reader::Read(cut), nrbf::SerializationError) << name << " cut at " << length;
        }
    }
}

struct BindingCase {
    const char* name;
    std::function<Bytes()> make;
    const char* messagePart;
};

// The patches keep the stream's layout intact, so what they break is the match between its classes
// and the bound record types.
const BindingCase kBindingCases[] = {
    {"ClassNotBound", [] { return Replaced(Fixture("l2d-populated.nrbf"), "CharaArchiveData", "CharaArchiveDatb", 1); }, "not bound"},
    {"WrongMemberType",
     [] {
         // L2dParamData's Index declared Single instead of Int32.
         const std::string types{"\x00\x00\x00\x00\x00\x01\x00\x08", 8};
         // Only the last byte changes, from 8 (Int32) to 0x0b (Single). Both take four bytes, so
         // the values after it still line up. The explicit length is needed because the pattern
         // begins with a zero byte, where a plain C string would end.
         return Replaced(Fixture("l2d-populated.nrbf"), types, std::string{"\x00\x00\x00\x00\x00\x01\x00\x0b", 8}, 0);
     },
     "'Index' has the wrong type"},
    {"MissingMember", [] { return Replaced(Fixture("l2d-populated.nrbf"), "\x05Index", "\x05Indey", 0); }, "'Index' of class 'L2dParamData' is missing"},
    {"ListSizeBeyondItems",
     [] {
         // The first list's _size 2 becomes 9, past its 4 items.
         const std::string sizes{"\x02\x00\x00\x00\x02\x00\x00\x00\x01\x04", 10};
         // The count is little-endian, so its first byte alone turns 2 into 9. The bytes behind it
         // are there to make the pattern specific enough to hit the right place.
         return Replaced(Fixture("l2d-populated.nrbf"), sizes, std::string{"\x09\x00\x00\x00\x02\x00\x00\x00\x01\x04", 10}, 0);
     },
     "_size 9"},
};

class MalformedRecord : public ::testing::TestWithParam<BindingCase> {};

TEST_P(MalformedRecord, FailsWithAClearSerializationError) {
    const Bytes bytes = GetParam().make();
    try {
        // Goes through Deserialize, not Reader::Read, because these errors concern the binding to
        // app::Live2dSyncData.
        nrbf::Deserialize<app::Live2dSyncData>(bytes);
        FAIL() << "read without error";
    } catch (const nrbf::SerializationError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Bindings, MalformedRecord, ::testing::ValuesIn(kBindingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderBindings, ReferenceCycleReadsGenericallyButNoBindingAcceptsIt) {
    // A profile whose list member points back at the profile itself.
    StreamBytes s;
    // The library record has to come before the class that names its id 2; an undefined id is an
    // error of its own, as the UndefinedLibrary case shows.
    s.Header().Library(2, std::string(nrbf::AppLibrary));
    s.U8(5).I32(1).Str("CharaArchiveData").I32(1).Str("DataGroup").U8(3)
        .Str("System.Collections.Generic.List`1[[CharaArchiveItem, " + std::string(nrbf::AppLibrary) + "]]").I32(2);
    // The member is declared as a list but refers to object 1, the profile that holds it.
    s.Reference(1).End();
    const nrbf::Document document = nrbf::Reader::Read(s.Bytes());
    // The same address shows that the reference was resolved to the root itself and not to a copy.
    EXPECT_EQ(nrbf::AsNode(document.root->values[0]), document.root);
    EXPECT_THROW(nrbf::Deserialize<app::CharaArchiveData>(s.Bytes()), nrbf::SerializationError);
}

}  // namespace
