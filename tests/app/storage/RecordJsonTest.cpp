/*
 * Reads NRBF fixtures into a document graph, prints the graph as JSON and compares it byte for
 * byte with a stored reference. Each fixture stem is tried twice, from the raw .nrbf stream and
 * from the .data envelope, and both must give the same .json text.
 */
#include "app/storage/RecordJson.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/storage/DataUtility.h"
#include "nrbf/Reader.h"
#include "TempFolder.h"

namespace app {
namespace {

using app::testing::ReadBytes;

std::filesystem::path FixtureFolder() {
    return std::filesystem::path(TOBRIN_SHARED_DIR) / "fixtures" / "nrbf";
}

// A file that cannot be opened yields an empty string, so the comparison fails instead of
// throwing.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> FixtureNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureFolder()))
        if (entry.path().extension() == ".nrbf")
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified, so sorting keeps the test order stable.
    std::sort(names.begin(), names.end());
    return names;
}

class RecordJsonFixtureTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordJsonFixtureTest, PrintsTheRawStreamAsTheReferenceDoes) {
    auto stem = FixtureFolder() / GetParam();
    nrbf::Document graph = nrbf::Reader::Read(ReadBytes(stem.string() + ".nrbf"));
    EXPECT_EQ(RecordJson::Print(graph), ReadText(stem.string() + ".json"));
}

// The envelope must pass through DeCompress before the reader can parse it.
TEST_P(RecordJsonFixtureTest, PrintsTheEnvelopeAsTheReferenceDoes) {
    auto stem = FixtureFolder() / GetParam();
    nrbf::Document graph = nrbf::Reader::Read(DataUtility::DeCompress(ReadBytes(stem.string() + ".data")));
    EXPECT_EQ(RecordJson::Print(graph), ReadText(stem.string() + ".json"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RecordJsonFixtureTest, ::testing::ValuesIn(FixtureNames()),
                         [](const auto& info) {
                             // GoogleTest accepts just letters, digits and underscores here, so
                             // "a-b" becomes "a_b". Two stems that differ only in that character
                             // would clash.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace app
