/*
 * Checks how AppSettings::Load turns a JSON file into settings and how it refuses a bad one. One
 * test loads the settings.json of the source tree; the others work in a temporary folder, mostly
 * with a complete valid document or a broken form of it. A refusal is expected as a SettingsError
 * that carries the file, the dotted path of the key at fault and a message naming them, with an
 * empty key when the file as a whole is the problem. Two parameterised suites run one body over
 * many inputs, for text that does not parse and for single wrong keys.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "../storage/TempFolder.h"
#include "app/settings/AppSettings.h"

namespace app {
namespace {

using Json = nlohmann::json;

// TOBRIN_SOURCE_DIR has to be defined by the build as a string, because it is turned into a path
// here.
const std::filesystem::path ShippedFile =
    std::filesystem::path(TOBRIN_SOURCE_DIR) / "assets" / "settings.json";

// A complete settings document that tests break one key at a time.
Json ValidSettings() {
    // Several values sit on the edge of what is accepted: ports 1 and 65535, an http link, an
    // empty LogTag and a null AnnouncedAddress. The document must stay valid as a whole, or the
    // broken-key tests could meet an error other than the one they introduce.
    return Json::parse(R"({
      "AlbumUrl": "https://tobrin.example/album",
      "FeedBackUrl": "http://tobrin.example/feedback",
      "ContactId": "contact-1",
      "Ads": {"AppId": "app-1", "AppName": "Tobrin", "CodeId": "slot-1", "LogTag": ""},
      "Network": {
        "Profile": "Loopback", "PhonePort": 1, "DevicePort": 65535, "UploadPort": 8081,
        "Lan": {"BroadcastAddress": "192.168.1.255", "AnnouncedAddress": "192.168.1.23"},
        "Loopback": {"BroadcastAddress": "127.255.255.255", "AnnouncedAddress": null}
      }
    })");
}

class SettingsFile : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& text) const {
        // The stream is a temporary, so it is closed and its text flushed at the end of this
        // statement, before a caller can load the file. Truncating drops whatever an earlier call
        // wrote.
        std::ofstream(file, std::ios::trunc) << text;
        return file;
    }

    testing::TempFolder folder;
    // Its initialiser uses folder, so it must stay declared after it. The file does not exist
    // until Write is called.
    std::filesystem::path file = folder / "settings.json";
};

TEST(ShippedSettings, LoadAndDefaultToTheLanWithALoopbackProfileForOneMachine) {
    const AppSettings settings = AppSettings::Load(ShippedFile);

    EXPECT_TRUE(settings.AlbumUrl.starts_with("https://"));
    EXPECT_TRUE(settings.FeedBackUrl.starts_with("https://"));
    // Catches one link being pasted over the other, which the prefix checks above would let
    // through.
    EXPECT_NE(settings.AlbumUrl, settings.FeedBackUrl);
    EXPECT_FALSE(settings.ContactId.empty());
    EXPECT_FALSE(settings.Ads.AppId.empty());
    EXPECT_EQ(settings.Ads.AppName, "Tobrin");
    EXPECT_FALSE(settings.Ads.CodeId.empty());
    EXPECT_FALSE(settings.Ads.LogTag.empty());

    EXPECT_EQ(settings.Network.Profile, NetworkProfile::Lan);
    EXPECT_EQ(settings.Network.UploadPort, 8080);
    // Both sides bind their own port, also when they run on one machine.
    EXPECT_NE(settings.Network.PhonePort, settings.Network.DevicePort);
    EXPECT_EQ(settings.Network.Lan.BroadcastAddress, "255.255.255.255");
    // Without an announced address the optional is empty; the Loopback group below does name one.
    EXPECT_EQ(settings.Network.Lan.AnnouncedAddress, std::nullopt);
    EXPECT_EQ(settings.Network.Loopback.BroadcastAddress, "127.255.255.255");
    EXPECT_EQ(settings.Network.Loopback.AnnouncedAddress, "127.0.0.1");
    // Compares addresses, not contents: Addresses() must return a reference to the group of the
    // chosen profile, not a copy.
    EXPECT_EQ(&settings.Network.Addresses(), &settings.Network.Lan);
}

TEST_F(SettingsFile, ReadsEveryValueAndTheChosenProfilesAddresses) {
    const AppSettings settings = AppSettings::Load(Write(ValidSettings().dump()));

    EXPECT_EQ(settings.AlbumUrl, "https://tobrin.example/album");
    EXPECT_EQ(settings.FeedBackUrl, "http://tobrin.example/feedback");
    EXPECT_EQ(settings.ContactId, "contact-1");
    EXPECT_EQ(settings.Ads.AppId, "app-1");
    EXPECT_EQ(settings.Ads.AppName, "Tobrin");
    EXPECT_EQ(settings.Ads.CodeId, "slot-1");
    EXPECT_EQ(settings.Ads.LogTag, "");
    // The lowest and highest port are both accepted; the cases PortZero and PortTooHigh cover the
    // values just outside.
    EXPECT_EQ(settings.Network.PhonePort, 1);
    EXPECT_EQ(settings.Network.DevicePort, 65535);
    EXPECT_EQ(settings.Network.UploadPort, 8081);
    EXPECT_EQ(settings.Network.Lan.BroadcastAddress, "192.168.1.255");
    EXPECT_EQ(settings.Network.Lan.AnnouncedAddress, "192.168.1.23");

    EXPECT_EQ(settings.Network.Profile, NetworkProfile::Loopback);
    // The profile in this document is Loopback, so Addresses() has to give that group although the
    // Lan group is filled in too. Its null AnnouncedAddress is read as an empty optional.
    EXPECT_EQ(settings.Network.Addresses().BroadcastAddress, "127.255.255.255");
    EXPECT_EQ(settings.Network.Addresses().AnnouncedAddress, std::nullopt);
}

TEST_F(SettingsFile, AMissingFileNamesTheFile) {
    try {
        // Nothing has been written in this test, so the folder exists but the file does not.
        AppSettings::Load(file);
        // Reached only if Load returns normally. FAIL records the failure and returns without
        // throwing, so the catch below cannot swallow it.
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_EQ(error.File(), file);
        EXPECT_EQ(error.Key(), "");
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos) << error.what();
    }
}

// Adds GetParam() to the fixture, so each text is tried in a temporary folder of its own.
class MalformedSettingsFile : public SettingsFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(MalformedSettingsFile, IsAnErrorNamingTheFile) {
    Write(GetParam());
    try {
        AppSettings::Load(file);
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_EQ(error.File(), file);
        // Text that cannot be parsed has no key to blame, so the key stays empty and the message
        // goes straight from the file to the problem.
        EXPECT_EQ(error.Key(), "");
        EXPECT_NE(std::string(error.what()).find(file.string() + ": not valid JSON"), std::string::npos)
            << error.what();
    }
}

// An empty file, an unclosed object, a key without a value, a trailing comma and a comment. Some
// JSON readers tolerate the last two, so these cases keep the loader strict.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedSettingsFile,
                         ::testing::Values("", "{", "{\"AlbumUrl\": }", "{\"AlbumUrl\": \"a\",}",
                                           "// comment\n{}"));

// One way to spoil the valid document: name becomes the end of the test's name, breakIt edits the
// document in place, key is the dotted path the error must report and problem is the text that
// must follow it.
struct BrokenKeyCase {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* key;
    const char* problem;
};

class BrokenSettingsKey : public SettingsFile, public ::testing::WithParamInterface<BrokenKeyCase> {};

TEST_P(BrokenSettingsKey, IsAnErrorNamingTheFileAndTheKey) {
    // A fresh document for each case, so exactly one edit separates it from settings that load.
    Json settings = ValidSettings();
    GetParam().breakIt(settings);
    Write(settings.dump());
    try {
        AppSettings::Load(file);
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_EQ(error.File(), file);
        EXPECT_EQ(error.Key(), GetParam().key);
        // For PortZero this gives the file's path followed by: "Network.DevicePort": must be a
        // port number from 1 to 65535. It is looked for inside the message, so further text around
        // it is allowed.
        const std::string expected =
            fmt::format("{}: \"{}\": {}", file.string(), GetParam().key, GetParam().problem);
        EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
    }
}

// Misspelt adds FeedbackUrl and leaves the real FeedBackUrl in place, so the unknown key is the
// only fault; it and the profile "lan" show that case matters. Null is refused for a broadcast
// address although it is accepted for an announced one. The lambda at the end names the tests, so
// each name must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettingsKey,
    ::testing::Values(
        BrokenKeyCase{"MissingTop", [](Json& s) { s.erase("AlbumUrl"); }, "AlbumUrl", "is missing"},
        BrokenKeyCase{"MissingNested", [](Json& s) { s["Ads"].erase("CodeId"); }, "Ads.CodeId", "is missing"},
        BrokenKeyCase{"MissingDeep", [](Json& s) { s["Network"]["Loopback"].erase("AnnouncedAddress"); },
                      "Network.Loopback.AnnouncedAddress", "is missing"},
        BrokenKeyCase{"Misspelt", [](Json& s) { s["FeedbackUrl"] = "https://x"; }, "FeedbackUrl",
                      "is not a setting"},
        BrokenKeyCase{"UnknownNested", [](Json& s) { s["Ads"]["AppKey"] = "k"; }, "Ads.AppKey",
                      "is not a setting"},
        BrokenKeyCase{"NumberForText", [](Json& s) { s["ContactId"] = 5; }, "ContactId", "must be a string"},
        BrokenKeyCase{"NullForText", [](Json& s) { s["Ads"]["LogTag"] = nullptr; }, "Ads.LogTag",
                      "must be a string"},
        BrokenKeyCase{"EmptyIdentifier", [](Json& s) { s["Ads"]["AppId"] = ""; }, "Ads.AppId",
                      "must not be empty"},
        BrokenKeyCase{"NotALink", [](Json& s) { s["AlbumUrl"] = "tobrin.example/album"; }, "AlbumUrl",
                      "must be an http or https link"},
        BrokenKeyCase{"GroupNotObject", [](Json& s) { s["Ads"] = "ads"; }, "Ads", "must be an object"},
        BrokenKeyCase{"PortAsText", [](Json& s) { s["Network"]["PhonePort"] = "47110"; }, "Network.PhonePort",
                      "must be a port number from 1 to 65535"},
        BrokenKeyCase{"PortZero", [](Json& s) { s["Network"]["DevicePort"] = 0; }, "Network.DevicePort",
                      "must be a port number from 1 to 65535"},
        BrokenKeyCase{"PortTooHigh", [](Json& s) { s["Network"]["UploadPort"] = 65536; },
                      "Network.UploadPort", "must be a port number from 1 to 65535"},
        BrokenKeyCase{"PortFraction", [](Json& s) { s["Network"]["PhonePort"] = 80.5; }, "Network.PhonePort",
                      "must be a port number from 1 to 65535"},
        BrokenKeyCase{"UnknownProfile", [](Json& s) { s["Network"]["Profile"] = "lan"; }, "Network.Profile",
                      "must be \"Lan\" or \"Loopback\""},
        BrokenKeyCase{"ShortAddress",
                      [](Json& s) { s["Network"]["Lan"]["BroadcastAddress"] = "255.255.255"; },
                      "Network.Lan.BroadcastAddress", "must be an IPv4 address"},
        BrokenKeyCase{"HostName", [](Json& s) { s["Network"]["Lan"]["AnnouncedAddress"] = "localhost"; },
                      "Network.Lan.AnnouncedAddress", "must be an IPv4 address"},
        BrokenKeyCase{"NumberAddress", [](Json& s) { s["Network"]["Loopback"]["AnnouncedAddress"] = 127; },
                      "Network.Loopback.AnnouncedAddress", "must be an IPv4 address"},
        BrokenKeyCase{"NullBroadcast",
                      [](Json& s) { s["Network"]["Loopback"]["BroadcastAddress"] = nullptr; },
                      "Network.Loopback.BroadcastAddress", "must be an IPv4 address"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, ATopLevelThatIsNotAnObjectNamesTheFile) {
    // This is valid JSON, so it gets past the parser and is refused for its shape. With no key to
    // name, the message goes from the file straight to the problem.
    Write("[]");
    try {
        AppSettings::Load(file);
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_EQ(error.Key(), "");
        EXPECT_NE(std::string(error.what()).find(file.string() + ": must be an object"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace app
