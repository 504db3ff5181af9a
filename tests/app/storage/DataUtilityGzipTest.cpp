/*
 * Checks the gzip envelope that DataUtility puts around record bytes. Compress and DeCompress are
 * run against each other over chosen sizes, then DeCompress alone is given damaged envelopes and
 * fixture files written elsewhere. Damage has to surface as DecompressError, while a missing
 * record is refused by Compress with std::invalid_argument.
 */
#include "app/storage/DataUtility.h"

#include <filesystem>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"

namespace app {
namespace {

using app::testing::ReadBytes;
using app::testing::ToBytes;

// A fixed seed gives the same bytes on each run, and random bytes hardly compress, so the envelope
// stays about as long as the input.
Bytes RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

struct RoundTripCase {
    const char* name;
    Bytes input;
    // Makes a failing case print its name instead of a dump of its bytes.
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class DataUtilityRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DataUtilityRoundTripTest, DeCompressGivesBackTheInput) {
    const Bytes& input = GetParam().input;
    EXPECT_EQ(DataUtility::DeCompress(DataUtility::Compress(input)), input);
}

// 1024 and 1025 bytes lie on either side of a read step's edge, and 70000 needs many steps. The
// repetitive input covers the opposite strain: a tiny envelope that expands to 300000 bytes.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DataUtilityRoundTripTest,
    ::testing::Values(RoundTripCase{"Empty", {}}, RoundTripCase{"Text", ToBytes("小桃 likes strawberries")},
                      RoundTripCase{"OneReadStep", RandomBytes(1024, 1)},
                      RoundTripCase{"OneStepAndAByte", RandomBytes(1025, 2)},
                      RoundTripCase{"ManySteps", RandomBytes(70000, 3)},
                      RoundTripCase{"Repetitive", Bytes(300000, 0x42)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataUtilityTest, WritesTheFixedGzipHeader) {
    Bytes envelope = DataUtility::Compress(ToBytes("record"));
    // Ten header bytes and eight trailer bytes are the least a gzip member can have; the check
    // also keeps the ten-byte range below inside the buffer.
    ASSERT_GE(envelope.size(), 18u);
    // The time field is all zero, so the header does not depend on when the data was written.
    EXPECT_EQ(Bytes(envelope.begin(), envelope.begin() + 10),
              (Bytes{0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03}));
}

TEST(DataUtilityTest, CompressRefusesARecordThatWasNotSerialised) {
    // An empty optional is what Serialize returns for a record it could not handle, so the throw
    // stops a save before anything is written.
    EXPECT_THROW(DataUtility::Compress(std::optional<Bytes>{}), std::invalid_argument);
    EXPECT_EQ(DataUtility::DeCompress(DataUtility::Compress(std::optional<Bytes>{ToBytes("ok")})), ToBytes("ok"));
}

TEST(DataUtilityTest, ReadsOnlyTheFirstOfTwoMembers) {
    Bytes both = DataUtility::Compress(ToBytes("first"));
    Bytes second = DataUtility::Compress(ToBytes("second"));
    both.insert(both.end(), second.begin(), second.end());
    // Bytes after the first member are ignored and are not treated as damage.
    EXPECT_EQ(DataUtility::DeCompress(both), ToBytes("first"));
}

// Each case damages a good envelope of 5000 bytes of input.
struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DataUtilityDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DataUtilityDamageTest, DeCompressFails) {
    // 5000 random bytes keep the envelope long enough for the offsets the cases use.
    Bytes envelope = DataUtility::Compress(RandomBytes(5000, 7));
    GetParam().damage(envelope);
    EXPECT_THROW(DataUtility::DeCompress(envelope), DecompressError);
}

// The trailer's last eight bytes are the checksum and then the length, both low byte first.
// Flipping the lowest bit at size - 4 therefore turns the length 5000 into 5001. The header takes
// ten bytes, so a cut to 10 leaves no deflate data, and index 12 lies inside that data.
INSTANTIATE_TEST_SUITE_P(
    Damage, DataUtilityDamageTest,
    ::testing::Values(
        DamageCase{"Empty", [](Bytes& b) { b.clear(); }},
        DamageCase{"NotGzip", [](Bytes& b) { b = ToBytes("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00"); }},
        DamageCase{"RawMsNrbf", [](Bytes& b) { b = Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff}; }},
        DamageCase{"WrongCrc", [](Bytes& b) { b[b.size() - 8] ^= 0x01; }},
        DamageCase{"WrongLength", [](Bytes& b) { b[b.size() - 4] ^= 0x01; }},
        DamageCase{"TrailerMissing", [](Bytes& b) { b.resize(b.size() - 8); }},
        DamageCase{"CutInTheMiddle", [](Bytes& b) { b.resize(b.size() / 2); }},
        DamageCase{"HeaderOnly", [](Bytes& b) { b.resize(10); }},
        DamageCase{"DeflateDataFlipped", [](Bytes& b) { b[12] ^= 0xff; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The platform writer's envelopes, around the raw streams beside them.
TEST(DataUtilityTest, DeCompressesThePlatformEnvelopes) {
    std::filesystem::path folder = std::filesystem::path(TOBRIN_SHARED_DIR) / "fixtures" / "nrbf";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".data")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        auto raw = entry.path();
        // Each envelope has its expected content beside it under the same stem.
        raw.replace_extension(".nrbf");
        EXPECT_EQ(DataUtility::DeCompress(ReadBytes(entry.path())), ReadBytes(raw));
        ++checked;
    }
    // Without this count, a folder with no matching files would pass with nothing compared.
    EXPECT_GT(checked, 0) << "no fixtures in " << folder;
}

}  // namespace
}  // namespace app
