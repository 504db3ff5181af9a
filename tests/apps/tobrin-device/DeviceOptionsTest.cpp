/*
 * Checks how command line flags combine with stored settings to give the addresses and ports of
 * the device link. Each case parses a flag list with a new parser, resolves it against the same
 * fixed settings and compares the fields of the result. Bad flag values must end in a parse error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "DeviceOptions.h"

namespace app {
namespace {

// The three ports differ from one another, so a mix-up between them shows in the results. Only the
// loopback profile names an address of its own, which is why LAN cases expect an empty announce.
AppSettings Settings() {
    AppSettings settings;
    settings.Network.Profile = NetworkProfile::Lan;
    settings.Network.PhonePort = 47110;
    settings.Network.DevicePort = 47111;
    settings.Network.UploadPort = 8080;
    settings.Network.Lan = {"255.255.255.255", std::nullopt};
    settings.Network.Loopback = {"127.255.255.255", "127.0.0.1"};
    return settings;
}

DeviceLinkSettings Resolve(std::vector<std::string> args) {
    DeviceOptions options;
    CLI::App cli;
    AddDeviceFlags(cli, options);
    // The parser takes the first entry as the program name, so without this the first real flag
    // would be skipped.
    args.insert(args.begin(), "tobrin-device");
    std::vector<const char*> argv;
    // These pointers refer into the strings of args, which must stay unchanged until parsing is
    // done.
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    cli.parse(static_cast<int>(argv.size()), argv.data());
    return ResolveLink(options, Settings());
}

struct LinkCase {
    const char* what;
    std::vector<std::string> args;
    NetworkProfile link;
    int listenPort;
    int clientPort;
    int uploadPort;
    std::string announce;
    std::string uploadHost;
};

// GoogleTest finds this through the argument's namespace and prints the case name on failure.
void PrintTo(const LinkCase& link, std::ostream* out) { *out << link.what; }

class DeviceLinkResolves : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DeviceLinkResolves, FlagsOverTheSettings) {
    const LinkCase& expected = GetParam();
    const DeviceLinkSettings link = Resolve(expected.args);
    EXPECT_EQ(link.link, expected.link);
    EXPECT_EQ(link.listenPort, expected.listenPort);
    EXPECT_EQ(link.clientPort, expected.clientPort);
    EXPECT_EQ(link.uploadPort, expected.uploadPort);
    EXPECT_EQ(link.announce, expected.announce);
    EXPECT_EQ(link.uploadHost, expected.uploadHost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceLinkResolves,
    ::testing::Values(
        // A headless run stays on this machine unless the LAN is asked for.
        LinkCase{"HeadlessDefaultsToLoopback", {"--headless"}, NetworkProfile::Loopback, 47111, 47110, 8080,
                 "127.0.0.1", "127.0.0.1"},
        LinkCase{"WindowTakesTheSettingsProfile", {}, NetworkProfile::Lan, 47111, 47110, 8080, "", "0.0.0.0"},
        LinkCase{"LanAskedFor", {"--headless", "--link", "lan"}, NetworkProfile::Lan, 47111, 47110, 8080, "",
                 "0.0.0.0"},
        LinkCase{"ProfileNameIgnoresCase", {"--link", "LoopBack"}, NetworkProfile::Loopback, 47111, 47110, 8080,
                 "127.0.0.1", "127.0.0.1"},
        LinkCase{"PortsAndAddressFromFlags",
                 {"--link", "lan", "--listen-port", "40001", "--client-port", "40002", "--upload-port", "40003",
                  "--announce", "10.1.2.3"},
                 NetworkProfile::Lan, 40001, 40002, 40003, "10.1.2.3", "0.0.0.0"},
        // An empty address takes the host's own, also where the profile names one.
        LinkCase{"EmptyAnnounceTakesTheHostsOwn", {"--headless", "--announce", ""}, NetworkProfile::Loopback, 47111,
                 47110, 8080, "", "127.0.0.1"}),
    [](const auto& info) { return std::string(info.param.what); });

// 0 and 65536 lie just outside the usable port range of 1 to 65535. Each row needs a flag and a
// value, since the failure message reads both.
TEST(DeviceFlags, RefuseWhatCannotBeServed) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--link", "wifi"}, {"--listen-port", "0"}, {"--upload-port", "65536"},
          {"--client-port", "port"}, {"--announce", "tobrin.local"}})
        EXPECT_THROW(Resolve(args), CLI::ParseError) << args[0] << " " << args[1];
}

}  // namespace
}  // namespace app
