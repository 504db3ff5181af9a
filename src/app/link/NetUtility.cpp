/*
 * Packs and unpacks the messages of the UDP link and picks the address a device announces for
 * itself. A message is a 4-byte code followed by raw payload, so PackPacket and the two readers
 * must agree on CodeSize and byte order. The address lookup reads either an injected host list or
 * the machine's own.
 */
#include "app/link/NetUtility.h"

#include <arpa/inet.h>

#include <stdexcept>

#include "platform/HostAddresses.h"

namespace app {

namespace {

const platform::HostAddresses* hostAddresses = nullptr;

bool IsLoopbackIPv4(const std::string& text) {
    in_addr address{};
    if (::inet_pton(AF_INET, text.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

std::string NetUtility::GetLocalIp() {
    static const platform::HostAddresses system;
    return GetLocalIp((hostAddresses ? *hostAddresses : system).List());
}

std::string NetUtility::GetLocalIp(const std::vector<platform::HostAddress>& addresses) {
    for (const platform::HostAddress& address : addresses) {
        if (!address.isIPv4 || IsLoopbackIPv4(address.text)) continue;
        if (address.text.find("169.254") != std::string::npos) continue;
        return address.text;
    }
    throw std::runtime_error("无法获取本机IP地址");
}

void NetUtility::UseHostAddresses(const platform::HostAddresses* addresses) { hostAddresses = addresses; }

bool NetUtility::IsIPv4Text(const std::string& text) {
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

std::vector<std::uint8_t> NetUtility::PackPacket(MsgCode code, std::span<const std::uint8_t> data) {
    const auto value = static_cast<std::uint32_t>(code);
    std::vector<std::uint8_t> packet;
    packet.reserve(CodeSize + data.size());
    // Shifting writes the low byte first on any host: Test, 100, becomes 64 00 00 00 in hex.
    for (std::size_t i = 0; i < CodeSize; ++i) packet.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    packet.insert(packet.end(), data.begin(), data.end());
    return packet;
}

std::vector<std::uint8_t> NetUtility::PackPacket(MsgCode code, const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return PackPacket(code, std::span<const std::uint8_t>(bytes, text.size()));
}

std::int32_t NetUtility::ReadCode(std::span<const std::uint8_t> message) {
    if (message.size() < CodeSize)
        throw std::runtime_error("UDP消息只有" + std::to_string(message.size()) + "字节，不足4字节的消息码");
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < CodeSize; ++i) value |= static_cast<std::uint32_t>(message[i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

std::string NetUtility::ReadPayloadText(std::span<const std::uint8_t> message) {
    // A message of just the code, or shorter, yields empty text instead of an invalid range.
    if (message.size() <= CodeSize) return {};
    return std::string(message.begin() + CodeSize, message.end());
}

}  // namespace app
