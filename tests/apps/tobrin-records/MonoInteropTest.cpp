// Our writer against the platform serialiser (Mono's BinaryFormatter in nrbf-ref), on the
// shared fixtures and on the cases InteropCases.cs generates at build time. Without Mono
// these tests fail: interop that was not checked must not look as if it passed.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Command.h"
#include "app/character/Live2dSyncData.h"
#include "app/design/AlbumModeConfigs.h"
#include "app/design/AlbumModeGroup.h"
#include "app/reminders/NotionDataGroup.h"
#include "app/storage/DataUtility.h"
#include "app/storage/JsonReader.h"
#include "../../app/storage/TempFolder.h"

namespace app {
namespace {

using app::testing::CommandResult;
using app::testing::ReadBytes;
using app::testing::ReadText;
using app::testing::TempFolder;
using app::testing::WriteBytes;

const std::filesystem::path FixtureFolder = std::filesystem::path(TOBRIN_SHARED_DIR) / "fixtures" / "nrbf";
const std::filesystem::path GeneratedFolder = TOBRIN_INTEROP_CASES_DIR;
// What `gen` printed: one line per case, its name first.
const std::filesystem::path GeneratedListing = TOBRIN_INTEROP_CASES_LISTING;

// One graph kept in three files with the same stem: .nrbf is the bare stream, .data the compressed
// envelope and .json the text that a dump must print. File appends the extension to the stem, so
// the name notion-three with ".data" gives notion-three.data in folder.
struct InteropCase {
    std::filesystem::path folder;
    std::string name;
    std::string label;  // for the test name
    std::filesystem::path File(const std::string& extension) const { return folder / (name + extension); }
    // GoogleTest finds this by argument-dependent lookup and names the case in its messages;
    // without it the parameter would be shown as raw bytes.
    friend void PrintTo(const InteropCase& c, std::ostream* os) { *os << c.label; }
};

// Keeps the first whitespace-separated word of each line of the listing, in listing order. A blank
// line has no word, so the extraction fails and the line is skipped.
std::vector<std::string> GeneratedNames() {
    std::vector<std::string> names;
    std::istringstream lines(ReadText(GeneratedListing));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        if (words >> name)
            names.push_back(name);
    }
    return names;
}

// GoogleTest accepts only letters, digits and underscores in a parameterised test name, so
// "Fixture_" with notion-three becomes Fixture_notion_three. The prefix also keeps a fixture and a
// generated case of the same name apart.
std::string Label(std::string prefix, const std::string& name) {
    std::string label = prefix + name;
    std::replace(label.begin(), label.end(), '-', '_');
    return label;
}

// Fixtures come first, then the generated cases. Picking the .json files alone gives each fixture
// once although it has three files; a fixture added without its .nrbf and .data siblings becomes a
// case that cannot pass.
std::vector<InteropCase> AllCases() {
    std::vector<InteropCase> cases;
    std::vector<std::string> fixtures;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureFolder))
        if (entry.path().extension() == ".json")
            fixtures.push_back(entry.path().stem().string());
    // A directory is iterated in no specified order, so sorting keeps the order of the tests the
    // same from machine to machine.
    std::sort(fixtures.begin(), fixtures.end());
    for (const std::string& name : fixtures)
        cases.push_back({FixtureFolder, name, Label("Fixture_", name)});
    for (const std::string& name : GeneratedNames())
        cases.push_back({GeneratedFolder, name, Label("Generated_", name)});
    return cases;
}

// Reads the stream into the app's record class and serialises that record again, the way
// a load followed by a save does.
template <typename T>
Bytes TypedRewrite(std::span<const std::uint8_t> stream) {
    // Expects the bare stream, so the caller unpacks the envelope first. Failures are thrown
    // because GoogleTest's ASSERT macros cannot be used in a function that returns a value; an
    // exception that leaves the test body is reported as a failure.
    std::shared_ptr<T> record = DataUtility::DeSerialize<T>(stream);
    if (record == nullptr)
        throw std::runtime_error("the stream's root is null");
    std::optional<Bytes> written = DataUtility::Serialize(*record);
    if (!written)
        throw std::runtime_error("the record could not be serialised");
    return *written;
}

// Keyed by the "$type" of the root in the JSON. The map is built on the first call and handed out
// by reference, so an iterator from one call may be compared with end() from another; returning a
// copy would break that. A new root class among the cases needs an entry here.
const std::map<std::string, std::function<Bytes(std::span<const std::uint8_t>)>>& TypedRewrites() {
    static const std::map<std::string, std::function<Bytes(std::span<const std::uint8_t>)>> rewrites{
        {"Live2dSyncData", TypedRewrite<Live2dSyncData>},
        {"AlbumModeConfigs", TypedRewrite<AlbumModeConfigs>},
        {"AlbumModeGroup", TypedRewrite<AlbumModeGroup>},
        {"NotionDataGroup", TypedRewrite<NotionDataGroup>}};
    return rewrites;
}

// Where two long texts part, by line, short enough for a failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    // Needs no end condition: once both texts run out, one of the returns below is taken.
    for (int line = 1;; ++line) {
        bool moreA = static_cast<bool>(std::getline(a, lineA));
        bool moreB = static_cast<bool>(std::getline(b, lineB));
        // Reached when each pair of lines was equal. getline drops the newline, so "a" and "a\n"
        // look the same here.
        if (!moreA && !moreB)
            return "the texts differ only in their final newline";
        // The flags are needed beside the lines, because a getline that starts at the end of its
        // stream leaves the old line in place. For "x" against "x\nx", the second round still has
        // "x" in lineA and reads "x" into lineB; only moreA shows that the first text has ended.
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + ": expected\n  " + (moreA ? lineA.substr(0, 200) : "<end>") +
                   "\ngot\n  " + (moreB ? lineB.substr(0, 200) : "<end>");
    }
}

class MonoInteropTest : public ::testing::TestWithParam<InteropCase> {
protected:
    // A fatal failure here keeps the test body from running, so the tests may rely on both
    // executables being present and on expected_ being filled.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(TOBRIN_MONO_EXE))
            << "Mono is needed for the interop tests (apt-get install mono-mcs mono-runtime), found: " TOBRIN_MONO_EXE;
        ASSERT_TRUE(std::filesystem::exists(TOBRIN_NRBF_REF_EXE)) << "nrbf-ref was not built: " TOBRIN_NRBF_REF_EXE;
        expected_ = ReadText(GetParam().File(".json"));
        // An empty expectation is refused because a dump that prints nothing would match it.
        ASSERT_FALSE(expected_.empty()) << GetParam().File(".json");
    }

    // The call is qualified because this member's name hides the function of the same name in the
    // namespace.
    CommandResult Run(const std::vector<std::string>& argv) const { return app::testing::Run(argv, scratch_.Path()); }

    // The runtime is the program to start and nrbf-ref is its first argument; the command and its
    // files follow.
    CommandResult Mono(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{TOBRIN_MONO_EXE, TOBRIN_NRBF_REF_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        return Run(argv);
    }

    CommandResult Records(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{TOBRIN_RECORDS_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        return Run(argv);
    }

    // Compares with == inside EXPECT_TRUE so that a failure shows the first differing line and not
    // both whole texts. The streamed message is evaluated only on failure, so FirstDifference is
    // not run for equal texts.
    void ExpectPrintsTheCase(const CommandResult& dump, const std::string& who) const {
        EXPECT_EQ(dump.exitCode, 0) << who << ": " << dump.err;
        EXPECT_TRUE(dump.out == expected_) << who << " prints another graph; " << FirstDifference(expected_, dump.out);
    }

    // The file may be a bare stream or an envelope; the same dump command is given either.
    void ExpectMonoPrintsTheCase(const std::filesystem::path& file) const {
        ExpectPrintsTheCase(Mono({"dump", file.string()}), "Mono reading " + file.filename().string());
    }

    // Gives an empty string when the root has no "$type". TypedRewrites has no such key, so the
    // typed test then stops with its "no record class" message.
    std::string RootType() const {
        const JsonNode tree = JsonReader::Parse(expected_);
        const JsonNode* type = tree.Find("$type");
        return type != nullptr ? type->text : std::string();
    }

    std::string expected_;
    TempFolder scratch_;
};

// Both forms are held to one expected text, so the envelope may not change what is printed.
TEST_P(MonoInteropTest, OurReaderPrintsWhatMonoPrinted) {
    for (const char* extension : {".nrbf", ".data"})
        ExpectPrintsTheCase(Records({"dump", GetParam().File(extension).string()}), std::string("dump of ") + extension);
}

TEST_P(MonoInteropTest, TypedLoadAndSaveGivesThePlatformsBytes) {
    auto rewrite = TypedRewrites().find(RootType());
    // Has to be fatal, since the next step dereferences the iterator.
    ASSERT_NE(rewrite, TypedRewrites().end()) << "no record class for " << RootType();
    // The input comes from the envelope while the comparison is with the bare .nrbf file, so
    // unpacking is tested on the way.
    Bytes ours = rewrite->second(DataUtility::DeCompress(ReadBytes(GetParam().File(".data"))));
    Bytes platform = ReadBytes(GetParam().File(".nrbf"));
    EXPECT_EQ(ours.size(), platform.size());
    // mismatch stops at the end of the shorter range, so both iterators must be at their ends. If
    // ours were the first 10 bytes of a 12-byte file, first would be at its end but second would
    // not, and the offset reported would be 10.
    auto mismatch = std::mismatch(ours.begin(), ours.end(), platform.begin(), platform.end());
    EXPECT_TRUE(mismatch.first == ours.end() && mismatch.second == platform.end())
        << "first differing byte at offset " << (mismatch.first - ours.begin());

    // Equal bytes say nothing about our compression, so Mono also reads them back through an
    // envelope we made.
    WriteBytes(scratch_ / "typed.data", DataUtility::Compress(ours));
    ExpectMonoPrintsTheCase(scratch_ / "typed.data");
}

TEST_P(MonoInteropTest, ConvertedJsonReadsInMonoAsTheSameGraph) {
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw" : "envelope");
        std::filesystem::path out = scratch_ / (raw ? "converted.nrbf" : "converted.data");
        std::vector<std::string> args{"convert", GetParam().File(".json").string(), out.string()};
        if (raw)
            args.push_back("--raw");
        CommandResult convert = Records(args);
        // Fatal, because Mono has nothing to read if the conversion failed.
        ASSERT_EQ(convert.exitCode, 0) << convert.err;
        ExpectMonoPrintsTheCase(out);
    }
}

// The platform writes the graph it read from our bytes in its own layout (it reads every
// empty string as the one shared empty string, for one); we must read that back too.
TEST_P(MonoInteropTest, MonoRewriteOfOurOutputReadsBackAsTheSameGraph) {
    std::filesystem::path ours = scratch_ / "converted.nrbf";
    std::filesystem::path rewritten = scratch_ / "rewritten.nrbf";
    // The three steps form a chain through files: our convert writes one, Mono rewrites it to a
    // second, our dump prints that. A failed step ends the test before a later one looks for a
    // file that was not written.
    CommandResult convert = Records({"convert", GetParam().File(".json").string(), ours.string(), "--raw"});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    CommandResult roundtrip = Mono({"roundtrip", ours.string(), rewritten.string()});
    ASSERT_EQ(roundtrip.exitCode, 0) << roundtrip.err;
    ExpectPrintsTheCase(Records({"dump", rewritten.string()}), "dump of Mono's rewrite");
}

INSTANTIATE_TEST_SUITE_P(Cases, MonoInteropTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return info.param.label; });

// With an empty listing the parameterised suite would merely have fewer cases and could still
// pass; this test turns that into a failure.
TEST(MonoInteropCases, EveryGeneratedCaseHasItsThreeFiles) {
    ASSERT_TRUE(std::filesystem::exists(GeneratedListing))
        << "the interop cases were not generated (is Mono installed?): " << GeneratedListing;
    std::vector<std::string> names = GeneratedNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        for (const char* extension : {".nrbf", ".data", ".json"})
            EXPECT_TRUE(std::filesystem::is_regular_file(GeneratedFolder / (name + extension))) << name << extension;
}

// Built through the record classes as the app does, with the fields that are never written
// set: our bytes must be the platform's for the same graph, and Mono must read them.
TEST(MonoInteropBuiltRecords, FieldsNotSerialisedNeverReachTheStream) {
    // The literals have to stay in step with the notion-unsaved-fields case: changing a value that
    // is written changes the bytes compared below.
    auto dated = std::make_shared<NotionData>();
    dated->IsAdd = true;
    dated->NotionMode = NotionType::SelectDay;
    dated->Year = 2025;
    dated->Month = 12;
    dated->Day = 31;
    dated->WeekOfDay = 3;
    dated->Week = std::make_shared<nrbf::List<WeekType>>();
    dated->Hour = 23;
    dated->Minute = 59;
    dated->MentionContent = "跨年 🎆";
    dated->TimeSpan = 29453759;
    auto weekly = std::make_shared<NotionData>();
    weekly->IsAdd = true;
    weekly->NotionMode = NotionType::PerDay;
    weekly->Week = std::make_shared<nrbf::List<WeekType>>();
    weekly->Week->Add(WeekType::Monday);
    weekly->Week->Add(WeekType::Friday);
    weekly->WeekCode = 34;
    weekly->Hour = 6;
    weekly->Minute = 30;
    weekly->MentionContent = "";
    weekly->TimeSpan = 630;
    NotionDataGroup group;
    group.AllData = std::make_shared<NotionDataGroup::NotionList>();
    group.SelectDayData = std::make_shared<NotionDataGroup::NotionList>();
    group.EveryDayData = std::make_shared<NotionDataGroup::NotionList>();
    // Each reminder is put into two lists as one shared object. The format writes an object once
    // and then refers to it by id, so where both lists are written, equal copies would give other
    // bytes than sharing does.
    group.SelectDayData->Add(dated);
    group.EveryDayData->Add(weekly);
    group.AllData->Add(dated);
    group.AllData->Add(weekly);

    std::optional<Bytes> ours = DataUtility::Serialize(group);
    ASSERT_TRUE(ours.has_value());
    const std::filesystem::path platform = GeneratedFolder / "notion-unsaved-fields.nrbf";
    ASSERT_TRUE(std::filesystem::exists(platform)) << "the interop cases were not generated: " << platform;
    EXPECT_TRUE(*ours == ReadBytes(platform));

    TempFolder scratch;
    WriteBytes(scratch / "notionData.data", DataUtility::Compress(ours));
    CommandResult dump = app::testing::Run({TOBRIN_MONO_EXE, TOBRIN_NRBF_REF_EXE, "dump", (scratch / "notionData.data").string()},
                                           scratch.Path());
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, ReadText(GeneratedFolder / "notion-unsaved-fields.json"));
}

}  // namespace
}  // namespace app
