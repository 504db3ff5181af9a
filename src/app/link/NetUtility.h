#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/link/MsgCode.h"

namespace platform {
class HostAddresses;
struct HostAddress;
}  // namespace platform

namespace app {

// The message format and the host address lookup both link sides share.
class NetUtility {
public:
    // Bytes of the code field that starts every message.
    static constexpr std::size_t CodeSize = 4;

    // The first IPv4 address of the host's list that is not loopback and whose
    // text has no "169.254" in it (link-local and look-alikes); throws
    // std::runtime_error("无法获取本机IP地址") when none qualifies.
    static std::string GetLocalIp();
    static std::string GetLocalIp(const std::vector<platform::HostAddress>& addresses);

    // The host list GetLocalIp() reads; null goes back to the machine's own.
    // Not owned; set before the link objects start.
    static void UseHostAddresses(const platform::HostAddresses* addresses);

    // Whether text is an IPv4 address in strict dotted-decimal form.
    static bool IsIPv4Text(const std::string& text);

    // The code's four little-endian bytes, then data.
    static std::vector<std::uint8_t> PackPacket(MsgCode code, std::span<const std::uint8_t> data = {});
    static std::vector<std::uint8_t> PackPacket(MsgCode code, const std::string& text);

    // The code of a message; throws std::runtime_error when it is shorter than
    // the code field.
    static std::int32_t ReadCode(std::span<const std::uint8_t> message);
    // The payload (bytes after the code) read as UTF-8 text.
    static std::string ReadPayloadText(std::span<const std::uint8_t> message);
};

}  // namespace app
