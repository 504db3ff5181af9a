/*
 * Turns the JSON settings file into an AppSettings value and throws SettingsError at the first
 * fault it finds. Load parses the file through a SettingsReader, checks an object's keys with
 * ExpectObject and only then reads its members, since the typed readers look keys up with at() and
 * rely on that check for their presence. The reader holds just the path, for its messages; the
 * dotted prefix of the object being read is passed in with each call.
 */
#include "app/settings/AppSettings.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

namespace app {

namespace {

using Json = nlohmann::json;

// An empty key stands for the file as a whole and leaves the key part out. With a key the text
// reads like settings.json: "Ads.AppId": is missing.
std::string Describe(const std::filesystem::path& file, const std::string& key, const std::string& problem) {
    if (key.empty()) return fmt::format("{}: {}", file.string(), problem);
    return fmt::format("{}: \"{}\": {}", file.string(), key, problem);
}

// Walks the file's objects; every failure names the file and the dotted key.
class SettingsReader {
public:
    explicit SettingsReader(const std::filesystem::path& file) : file_(file) {}

    Json Parse() const {
        std::ifstream in(file_);
        if (!in) throw SettingsError(file_, "", "the file is missing or cannot be read");
        // The parser's exception is turned into a SettingsError so that callers have one type to
        // catch; its own text stays in the message.
        try {
            return Json::parse(in);
        } catch (const Json::parse_error& error) {
            throw SettingsError(file_, "", fmt::format("not valid JSON ({})", error.what()));
        }
    }

    // value must be an object holding exactly keys.
    void ExpectObject(const Json& value, const std::string& where,
                      std::initializer_list<std::string_view> keys) const {
        if (!value.is_object()) throw SettingsError(file_, where, "must be an object");
        // Missing keys are looked for before unknown ones, so "PhonPort" written for "PhonePort"
        // is reported as "Network.PhonePort" missing, not as an unknown key.
        for (const std::string_view key : keys) {
            if (!value.contains(key)) throw SettingsError(file_, Path(where, key), "is missing");
        }
        for (const auto& [key, member] : value.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                throw SettingsError(file_, Path(where, key), "is not a setting");
        }
    }

    std::string String(const Json& object, const std::string& where, const char* key) const {
        const Json& value = object.at(key);
        if (!value.is_string()) throw SettingsError(file_, Path(where, key), "must be a string");
        return value.get<std::string>();
    }

    // Goes through String first, so a wrong type and an empty text get different messages.
    std::string Text(const Json& object, const std::string& where, const char* key) const {
        std::string text = String(object, where, key);
        if (text.empty()) throw SettingsError(file_, Path(where, key), "must not be empty");
        return text;
    }

    // Tests the prefix only, and in lower case; the rest of the link is returned as written.
    std::string Link(const Json& object, const std::string& where, const char* key) const {
        std::string link = String(object, where, key);
        if (!link.starts_with("https://") && !link.starts_with("http://"))
            throw SettingsError(file_, Path(where, key), "must be an http or https link");
        return link;
    }

    int Port(const Json& object, const std::string& where, const char* key) const {
        const Json& value = object.at(key);
        // The type test comes first because get would quietly convert a fraction such as 80.5. The
        // range is compared in 64 bits, so 4294967376 is refused instead of wrapping to 80 in an
        // int.
        if (!value.is_number_integer() || value.get<std::int64_t>() < 1 || value.get<std::int64_t>() > 65535)
            throw SettingsError(file_, Path(where, key), "must be a port number from 1 to 65535");
        return value.get<int>();
    }

    std::string Address(const Json& object, const std::string& where, const char* key) const {
        const Json& value = object.at(key);
        in_addr parsed{};
        // inet_pton returns 1 only for a complete dotted IPv4 address, so host names and short
        // forms are refused. The parsed bytes are dropped and the text is what the settings keep.
        if (!value.is_string() || ::inet_pton(AF_INET, value.get<std::string>().c_str(), &parsed) != 1)
            throw SettingsError(file_, Path(where, key), "must be an IPv4 address such as 192.168.1.23");
        return value.get<std::string>();
    }

    std::optional<std::string> OptionalAddress(const Json& object, const std::string& where,
                                               const char* key) const {
        // Null is how the file says that there is no address; the key itself must still be
        // present, as ExpectObject has checked.
        if (object.at(key).is_null()) return std::nullopt;
        return Address(object, where, key);
    }

    NetworkProfile Profile(const Json& object, const std::string& where, const char* key) const {
        const Json& value = object.at(key);
        // Comparing with a string is false for a value of another type, so a number or null ends
        // in the same error as an unknown name. Case counts: "lan" is refused.
        if (value == "Lan") return NetworkProfile::Lan;
        if (value == "Loopback") return NetworkProfile::Loopback;
        throw SettingsError(file_, Path(where, key), "must be \"Lan\" or \"Loopback\"");
    }

    // An empty where is the root, which adds no prefix: "" and "Ads" give "Ads", while
    // "Network.Lan" and "BroadcastAddress" give "Network.Lan.BroadcastAddress".
    static std::string Path(const std::string& where, std::string_view key) {
        return where.empty() ? std::string(key) : fmt::format("{}.{}", where, key);
    }

private:
    std::filesystem::path file_;
};

// Serves both address blocks of "Network", which have the same two keys; key picks the block and
// also becomes part of the path in error messages.
NetworkAddresses ReadAddresses(const SettingsReader& reader, const Json& network, const char* key) {
    const std::string where = SettingsReader::Path("Network", key);
    const Json& object = network.at(key);
    reader.ExpectObject(object, where, {"BroadcastAddress", "AnnouncedAddress"});
    return {reader.Address(object, where, "BroadcastAddress"),
            reader.OptionalAddress(object, where, "AnnouncedAddress")};
}

}  // namespace

// The base class is initialised before the members, so Describe still sees file and key before
// they are moved away.
SettingsError::SettingsError(std::filesystem::path file, std::string key, const std::string& problem)
    : std::runtime_error(Describe(file, key, problem)), file_(std::move(file)), key_(std::move(key)) {}

AppSettings AppSettings::Load(const std::filesystem::path& file) {
    const SettingsReader reader(file);
    Json root = reader.Parse();
    AppSettings settings;
    // "Gallery" is read and taken out before the root check, because ExpectObject requires each
    // key it is given and refuses the others: listing it would fail files without it, and leaving
    // it in would fail files with it. A root that is not an object skips this block and is
    // reported by that check.
    if (root.is_object() && root.contains("Gallery")) {
        const Json& gallery = root.at("Gallery");
        reader.ExpectObject(gallery, "Gallery", {"Folder"});
        // A null folder leaves the setting without a value, while an empty string is an error.
        if (!gallery.at("Folder").is_null()) settings.Gallery.Folder = reader.Text(gallery, "Gallery", "Folder");
        // The reference gallery points into root, so it must not be used after this.
        root.erase("Gallery");
    }
    reader.ExpectObject(root, "", {"AlbumUrl", "FeedBackUrl", "ContactId", "Ads", "Network"});

    settings.AlbumUrl = reader.Link(root, "", "AlbumUrl");
    settings.FeedBackUrl = reader.Link(root, "", "FeedBackUrl");
    settings.ContactId = reader.Text(root, "", "ContactId");

    const Json& ads = root.at("Ads");
    reader.ExpectObject(ads, "Ads", {"AppId", "AppName", "CodeId", "LogTag"});
    settings.Ads.AppId = reader.Text(ads, "Ads", "AppId");
    settings.Ads.AppName = reader.Text(ads, "Ads", "AppName");
    settings.Ads.CodeId = reader.Text(ads, "Ads", "CodeId");
    // Read with String, not Text, so an empty tag is accepted.
    settings.Ads.LogTag = reader.String(ads, "Ads", "LogTag");

    const Json& network = root.at("Network");
    reader.ExpectObject(network, "Network",
                        {"Profile", "PhonePort", "DevicePort", "UploadPort", "Lan", "Loopback"});
    settings.Network.Profile = reader.Profile(network, "Network", "Profile");
    settings.Network.PhonePort = reader.Port(network, "Network", "PhonePort");
    settings.Network.DevicePort = reader.Port(network, "Network", "DevicePort");
    settings.Network.UploadPort = reader.Port(network, "Network", "UploadPort");
    // Both blocks are read and checked whichever profile is chosen, so a fault in the unused one
    // also stops the load.
    settings.Network.Lan = ReadAddresses(reader, network, "Lan");
    settings.Network.Loopback = ReadAddresses(reader, network, "Loopback");
    return settings;
}

}  // namespace app
