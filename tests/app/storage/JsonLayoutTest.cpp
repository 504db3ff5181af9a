/*
 * Checks how a JsonNode tree is printed: a value stays on one line while it fits in 100 columns
 * and is otherwise broken with two-space indents. Small trees built by hand probe the exact limit
 * and the way width is counted, and the fixture files then confirm the rules on whole documents by
 * a parse and reprint.
 */
#include "app/storage/JsonLayout.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/storage/JsonReader.h"

namespace app {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode prevents newline translation, so the reprint is compared with the exact bytes of
    // the file.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// An object {"k": "xxx..."} whose one-line form is exactly `width` columns wide.
JsonNode ObjectOfWidth(std::size_t width, const std::string& unit) {
    JsonNode root = JsonNode::Object();
    std::string value;
    // The frame {"k": ""} takes 9 columns, so a width of 100 leaves 91 units. The subtraction is
    // unsigned, so width must be at least 9.
    for (std::size_t i = 0; i < width - std::string(R"({"k": ""})").size(); ++i)
        value += unit;
    root.Add("k", JsonNode::String(value));
    return root;
}

TEST(JsonLayoutTest, OneLineUpToTheLineWidth) {
    // The closing newline does not count towards the 100 columns.
    EXPECT_EQ(JsonLayout::Print(ObjectOfWidth(100, "x")), R"({"k": ")" + std::string(91, 'x') + "\"}\n");
    EXPECT_EQ(JsonLayout::Print(ObjectOfWidth(101, "x")), "{\n  \"k\": \"" + std::string(92, 'x') + "\"\n}\n");
}

TEST(JsonLayoutTest, WidthCountsUtf16Units) {
    // 91 CJK characters are 273 bytes but 91 units: still one line.
    std::string line = JsonLayout::Print(ObjectOfWidth(100, "猫"));
    // The only newline is the final one, so the object was not broken.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // 46 emoji are 92 units: too wide.
    JsonNode root = JsonNode::Object();
    std::string emoji;
    // Each emoji is a surrogate pair, so 46 of them plus the 9-column frame make 101, one over the
    // limit.
    for (int i = 0; i < 46; ++i)
        emoji += "🍓";
    root.Add("k", JsonNode::String(emoji));
    EXPECT_EQ(JsonLayout::Print(root), "{\n  \"k\": \"" + emoji + "\"\n}\n");
}

TEST(JsonLayoutTest, NestedValuesBreakOnlyWhereTheyDoNotFit) {
    JsonNode item = JsonNode::Object();
    item.Add("Name", JsonNode::String(std::string(40, 'a')));
    item.Add("Value", JsonNode::Number("1.5"));
    JsonNode list = JsonNode::Array();
    list.items = {item, item, JsonNode::Array()};
    JsonNode root = JsonNode::Object();
    root.Add("$type", JsonNode::String("T"));
    root.Add("List", list);

    // One item is 66 columns wide. Two of them cannot share a line, so the list breaks, but each
    // still fits on its own line after an indent of 4.
    std::string one = R"({"Name": ")" + std::string(40, 'a') + R"(", "Value": 1.5})";
    EXPECT_EQ(JsonLayout::Print(root), "{\n  \"$type\": \"T\",\n  \"List\": [\n    " + one + ",\n    " + one +
                                           ",\n    []\n  ]\n}\n");
}

// Every reference printout, read and printed again, is the same text: the layout rules match.
TEST(JsonLayoutTest, ReprintsEveryReferenceFileUnchanged) {
    std::filesystem::path folder = std::filesystem::path(TOBRIN_SHARED_DIR) / "fixtures" / "nrbf";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string text = ReadText(entry.path());
        // This also relies on the reader keeping member order and number spelling; a change to
        // either would alter the text.
        EXPECT_EQ(JsonLayout::Print(JsonReader::Parse(text)), text);
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no fixtures in " << folder;
}

}  // namespace
}  // namespace app
