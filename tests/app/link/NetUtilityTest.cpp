/*
 * Pins down the packet layout and the address rules of NetUtility with literal bytes and tables of
 * cases. Packing puts a four-byte code before the payload, and the reading calls take the two
 * apart again. The address tests cover which text counts as IPv4 and which host address is chosen
 * as the local one. The last test goes through the process-wide host list, which it installs and
 * clears itself.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/link/NetUtility.h"
#include "platform/FakeHostAddresses.h"

namespace app {
namespace {

using Packet = std::vector<std::uint8_t>;

// A missing payload and an empty text give the same four bytes. Text goes in as UTF-8 without
// length or terminator, so the two characters of the greeting become six bytes after the 100.
TEST(NetUtilityPackPacket, CodeIsFourLittleEndianBytesBeforeThePayload) {
    EXPECT_EQ(NetUtility::PackPacket(MsgCode::Connect), (Packet{0, 0, 0, 0}));
    EXPECT_EQ(NetUtility::PackPacket(MsgCode::Connect, std::string()), (Packet{0, 0, 0, 0}));
    EXPECT_EQ(NetUtility::PackPacket(MsgCode::Test, std::string("你好")),
              (Packet{100, 0, 0, 0, 0xE4, 0xBD, 0xA0, 0xE5, 0xA5, 0xBD}));
    // Four different bytes in the code make the order visible: 0x01020304 goes out as 4, 3, 2, 1.
    EXPECT_EQ(NetUtility::PackPacket(static_cast<MsgCode>(0x01020304), Packet{9}), (Packet{4, 3, 2, 1, 9}));
}

// Four code bytes and the twelve characters of the address make sixteen.
TEST(NetUtilityPackPacket, BroadcastOfAnAddressIsSixteenBytes) {
    const Packet packet = NetUtility::PackPacket(MsgCode::Connect, std::string("192.168.1.23"));
    const Packet expected{0, 0, 0, 0, '1', '9', '2', '.', '1', '6', '8', '.', '1', '.', '2', '3'};
    EXPECT_EQ(packet, expected);
}

TEST(NetUtilityReadCode, ReadsLittleEndianAndRefusesShortMessages) {
    EXPECT_EQ(NetUtility::ReadCode(Packet{7, 0, 0, 0}), 7);
    EXPECT_EQ(NetUtility::ReadCode(Packet{100, 0, 0, 0, 'x'}), 100);
    // The code is signed, so four 0xFF bytes read as -1 and not as 4294967295.
    EXPECT_EQ(NetUtility::ReadCode(Packet{0xFF, 0xFF, 0xFF, 0xFF}), -1);
    // Fewer than four bytes cannot hold a code. Exactly four is a valid message with an empty
    // payload, as the last check shows.
    for (const Packet& tooShort : {Packet{}, Packet{1}, Packet{1, 0, 0}})
        EXPECT_THROW(NetUtility::ReadCode(tooShort), std::runtime_error) << tooShort.size() << " bytes";
    EXPECT_EQ(NetUtility::ReadPayloadText(Packet{1, 0, 0, 0, '1', '.', '2'}), "1.2");
    EXPECT_EQ(NetUtility::ReadPayloadText(Packet{1, 0, 0, 0}), "");
}

TEST(NetUtilityIsIPv4Text, AcceptsOnlyPlainDottedDecimal) {
    struct Case {
        const char* text;
        bool ipv4;
    };
    // The near misses matter here: an octet above 255, a leading zero, a trailing space or
    // newline, and an added port are all refused.
    const Case cases[] = {
        {"192.168.1.50", true}, {"127.0.0.1", true},      {"0.0.0.0", true},         {"192.168.1.500", false},
        {"1.2.3", false},       {"01.2.3.4", false},      {"192.168.1.50 ", false},  {"192.168.1.50\n", false},
        {"", false},            {"device.local", false},  {"::1", false},            {"1.2.3.4:80", false},
    };
    for (const Case& c : cases) EXPECT_EQ(NetUtility::IsIPv4Text(c.text), c.ipv4) << '"' << c.text << '"';
}

platform::HostAddress V4(const char* text) { return {true, text}; }
platform::HostAddress V6(const char* text) { return {false, text}; }

TEST(NetUtilityGetLocalIp, FirstUsableIPv4InTheListsOrder) {
    struct Case {
        const char* name;
        std::vector<platform::HostAddress> list;
        const char* expected;  // null: no usable address
    };
    const Case cases[] = {
        {"loopback skipped", {V4("127.0.0.1"), V4("192.168.1.23")}, "192.168.1.23"},
        {"all of 127/8 is loopback", {V4("127.0.1.1"), V4("10.0.0.9")}, "10.0.0.9"},
        {"IPv6 skipped", {V6("fe80::1"), V6("2001:db8::5"), V4("172.16.0.4")}, "172.16.0.4"},
        {"link-local skipped", {V4("169.254.3.7"), V4("192.168.0.2")}, "192.168.0.2"},
        {"text containing 169.254 skipped", {V4("10.169.254.1"), V4("192.168.0.3")}, "192.168.0.3"},
        {"order kept", {V4("192.168.1.23"), V4("10.0.0.9")}, "192.168.1.23"},
        {"only link-local", {V4("127.0.0.1"), V4("169.254.3.7")}, nullptr},
        {"only loopback and IPv6", {V4("127.0.0.1"), V6("::1")}, nullptr},
        {"empty list", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(NetUtility::GetLocalIp(c.list), c.expected);
            continue;
        }
        // Caught by hand because EXPECT_THROW checks only the type, while the message has to match
        // too.
        try {
            NetUtility::GetLocalIp(c.list);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "无法获取本机IP地址");
        }
    }
}

TEST(NetUtilityGetLocalIp, ReadsTheHostListItWasGiven) {
    platform::FakeHostAddresses host;
    host.addresses = {V4("127.0.0.1"), V4("192.168.7.7")};
    NetUtility::UseHostAddresses(&host);
    EXPECT_EQ(NetUtility::GetLocalIp(), "192.168.7.7");
    // Changed through the object already registered, so the next call must read the list again and
    // not reuse the earlier answer.
    host.addresses = {V4("169.254.3.7")};
    EXPECT_THROW(NetUtility::GetLocalIp(), std::runtime_error);
    // host is a local, so the global pointer is cleared before it goes out of scope.
    NetUtility::UseHostAddresses(nullptr);
}

}  // namespace
}  // namespace app
