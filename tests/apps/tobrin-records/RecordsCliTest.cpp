/*
 * Drives the records tool as a child process, first on good input and then on bad. For each shared
 * fixture, dump must print the reference JSON from the bare stream and from the envelope, and
 * convert followed by dump must lead back to the same text. The failure table prepares one bad
 * input or command line per row in a fresh scratch folder and checks the exit code, part of stderr
 * and an empty stdout. Fixtures are found by their .json files when the tests are registered, so a
 * new one joins without a code change but needs its .nrbf and .data siblings.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Command.h"
#include "app/storage/DataUtility.h"
#include "../../app/storage/TempFolder.h"

namespace app {
namespace {

using app::testing::CommandResult;
using app::testing::ReadText;
using app::testing::TempFolder;
using app::testing::WriteBytes;

std::filesystem::path FixtureFolder() {
    return std::filesystem::path(TOBRIN_SHARED_DIR) / "fixtures" / "nrbf";
}

std::vector<std::string> FixtureNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureFolder()))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // The directory gives its entries in no specified order; sorting makes the order of the tests
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest allows no hyphen in a test name, so l2d-empty runs as l2d_empty. Two fixtures that
// differ only in hyphen and underscore would clash.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

CommandResult Records(const std::vector<std::string>& args, const TempFolder& scratch) {
    std::vector<std::string> argv{TOBRIN_RECORDS_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return app::testing::Run(argv, scratch.Path());
}

class RecordsFixtureTest : public ::testing::TestWithParam<std::string> {
protected:
    std::string Fixture(const std::string& extension) const {
        return (FixtureFolder() / (GetParam() + extension)).string();
    }
    TempFolder scratch_;
};

TEST_P(RecordsFixtureTest, DumpPrintsBothFormsAsTheReference) {
    std::string expected = ReadText(Fixture(".json"));
    for (const char* extension : {".nrbf", ".data"}) {
        SCOPED_TRACE(extension);
        CommandResult dump = Records({"dump", Fixture(extension)}, scratch_);
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        EXPECT_EQ(dump.out, expected);
    }
}

TEST_P(RecordsFixtureTest, ConvertThenDumpGivesTheSameJson) {
    std::string expected = ReadText(Fixture(".json"));
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw" : "envelope");
        std::string out = (scratch_ / (GetParam() + (raw ? ".nrbf" : ".data"))).string();
        std::vector<std::string> args{"convert", Fixture(".json"), out};
        if (raw)
            args.push_back("--raw");
        CommandResult convert = Records(args, scratch_);
        // Fatal, because the steps below read the file that convert should have written.
        ASSERT_EQ(convert.exitCode, 0) << convert.err;
        Bytes written = app::testing::ReadBytes(out);
        // Guards the two index accesses below.
        ASSERT_GE(written.size(), 2u);
        // 1f 8b is the gzip signature: the envelope must begin with it, and the --raw output must
        // not.
        EXPECT_EQ(written[0] == 0x1f && written[1] == 0x8b, !raw);

        // No option says which form the file has; dump has to tell from the file itself.
        CommandResult dump = Records({"dump", out}, scratch_);
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        EXPECT_EQ(dump.out, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RecordsFixtureTest, ::testing::ValuesIn(FixtureNames()), TestName);

// A header, one string as the root object, the message end.
Bytes StringRootStream() {
    // Must remain a well-formed stream: the StringRoot case expects the refusal of the root's type
    // (4), not a report of damage (5).
    return {0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x03, 'a',  'b',  'c',  0x0b};
}

// One row of the failure table. The input is made by a function because it needs the scratch
// folder, which exists only while the test runs. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct FailureCase {
    const char* name;
    // Writes the input file into the folder and returns the arguments.
    std::function<std::vector<std::string>(const TempFolder&)> prepare;
    // As the table uses them: 1 the output cannot be written, 2 wrong usage, 3 no such input file,
    // 4 input of an unknown kind, 5 input of a known kind that is damaged or incomplete.
    int exitCode;
    const char* message;  // part of what stderr says
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class RecordsFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RecordsFailureTest, ExplainsAndExitsWithItsCode) {
    TempFolder scratch;
    CommandResult result = Records(GetParam().prepare(scratch), scratch);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    // A failed command must leave stdout empty, so that a caller never takes half a dump for a
    // result.
    EXPECT_TRUE(result.out.empty());
}

// The file is called "input" with no extension, so the tool cannot judge it by its name.
std::vector<std::string> DumpOf(const TempFolder& folder, const Bytes& bytes) {
    WriteBytes(folder / "input", bytes);
    return {"dump", (folder / "input").string()};
}

// The output path lies in a folder that exists, so a failure must come from the JSON.
std::vector<std::string> ConvertOf(const TempFolder& folder, const std::string& json) {
    WriteBytes(folder / "in.json", Bytes(json.begin(), json.end()));
    return {"convert", (folder / "in.json").string(), (folder / "out.data").string()};
}

Bytes FixtureBytes(const std::string& file) {
    return app::testing::ReadBytes(FixtureFolder() / file);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RecordsFailureTest,
    ::testing::Values(
        FailureCase{"NoCommand", [](const TempFolder&) { return std::vector<std::string>{}; }, 2, "subcommand"},
        FailureCase{"UnknownCommand", [](const TempFolder&) { return std::vector<std::string>{"show", "x"}; }, 2,
                    "subcommand"},
        FailureCase{"DumpWithoutFile", [](const TempFolder&) { return std::vector<std::string>{"dump"}; }, 2,
                    "FILE"},
        FailureCase{"MissingFile",
                    [](const TempFolder& f) { return std::vector<std::string>{"dump", (f / "absent").string()}; }, 3,
                    "no such file"},
        FailureCase{"MissingJson",
                    [](const TempFolder& f) {
                        return std::vector<std::string>{"convert", (f / "absent.json").string(),
                                                        (f / "out").string()};
                    },
                    3, "no such file"},
        FailureCase{"TextFile", [](const TempFolder& f) { return DumpOf(f, app::testing::ToBytes("hello\n")); }, 4,
                    "neither a record envelope"},
        FailureCase{"GzipOfText",
                    [](const TempFolder& f) {
                        // The envelope is intact, so unpacking succeeds and the refusal comes from
                        // the content. For such a file dump exits with 4, while the due command
                        // exits with 5.
                        return DumpOf(f, DataUtility::Compress(app::testing::ToBytes("hello, not a record")));
                    },
                    4, "not an MS-NRBF stream"},
        FailureCase{"StringRoot", [](const TempFolder& f) { return DumpOf(f, StringRootStream()); }, 4,
                    "not one of the app's records"},
        FailureCase{"EnvelopeCrcWrong",
                    [](const TempFolder& f) {
                        Bytes bytes = FixtureBytes("l2d-populated.data");
                        // A gzip file ends with four bytes of CRC and four of length, so the sixth
                        // byte from the end belongs to the CRC. Flipping one bit is sure to change
                        // it, while the compressed data stays whole.
                        bytes[bytes.size() - 6] ^= 0x40;
                        return DumpOf(f, bytes);
                    },
                    5, "envelope is damaged"},
        FailureCase{"StreamCut",
                    [](const TempFolder& f) {
                        Bytes bytes = FixtureBytes("l2d-populated.nrbf");
                        // The first half keeps the stream's header, so the file is still
                        // recognised and counts as damaged, not as foreign.
                        bytes.resize(bytes.size() / 2);
                        return DumpOf(f, bytes);
                    },
                    5, "stream is damaged"},
        FailureCase{"EnvelopeOfCutStream",
                    [](const TempFolder& f) {
                        Bytes bytes = FixtureBytes("notion-three.nrbf");
                        // The cut is made before compressing. The envelope's own checksum is
                        // therefore right, and the damage can be noticed only when the stream
                        // inside is read.
                        bytes.resize(bytes.size() - 3);
                        return DumpOf(f, DataUtility::Compress(bytes));
                    },
                    5, "stream is damaged"},
        FailureCase{"JsonSyntax", [](const TempFolder& f) { return ConvertOf(f, "{\"$type\": "); }, 4, "JSON"},
        FailureCase{"JsonOfUnknownClass",
                    [](const TempFolder& f) { return ConvertOf(f, R"({"$type": "PlayerData"})"); }, 4,
                    "PlayerData"},
        FailureCase{"JsonMissingMember",
                    [](const TempFolder& f) {
                        // Leaves out CurModeGroupIndex, and the message has to name the member
                        // that is missing.
                        return ConvertOf(f, R"({"$type": "AlbumModeConfigs", "AllModeDatas": [], "ConfigMap": []})");
                    },
                    5, "CurModeGroupIndex"},
        FailureCase{"JsonWrongValueType",
                    [](const TempFolder& f) {
                        // All the members are there, but CurModeGroupIndex holds text where a
                        // number belongs; the message must name it as well.
                        return ConvertOf(
                            f, R"({"$type": "AlbumModeConfigs", "AllModeDatas": [], "ConfigMap": [], "CurModeGroupIndex": "one"})");
                    },
                    5, "CurModeGroupIndex"},
        FailureCase{"OutputFolderMissing",
                    [](const TempFolder& f) {
                        // The input is a good fixture, so the missing output folder is the only
                        // thing that can fail.
                        return std::vector<std::string>{"convert", (FixtureFolder() / "l2d-empty.json").string(),
                                                        (f / "no-folder" / "out.data").string()};
                    },
                    1, "out.data"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
