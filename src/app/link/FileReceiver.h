#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "app/shell/SingletonMono.h"
#include "platform/UdpSocket.h"

namespace platform {
class UdpService;
}  // namespace platform

namespace app {

// The device's end of the UDP link: answers each phone's Connect with its own
// address, answers Test, and takes in reminder sets, which the frame loop
// stores as "/notionData.data" and hands to the character controller.
//
// Threads: the receive handler and the three handlers run on the socket
// thread; a received reminder envelope waits in one slot under slotLock for
// the main thread, a later one replacing it whole.
class FileReceiver : public SingletonMono<FileReceiver> {
public:
    FileReceiver();
    ~FileReceiver() override;

    // The device's UDP port (the phone's ServerPort).
    int ListenPort = 0;
    // The phone's UDP port that answers go to (the phone's ListenPort).
    int ClientPort = 0;
    // The device's own address, sent in AcceptConnect.
    std::string MineIp;
    // The phone address from the last Connect; written on the socket thread.
    std::string ClientIp;

    // The address announced; empty takes NetUtility::GetLocalIp().
    std::string AnnounceAddress;

    bool IsPaused() const { return isPaused_.load(std::memory_order_acquire); }
    // Whether a receive is armed (the device is listening).
    bool IsListening() const;
    // The bound UDP port (ListenPort, or the one picked for 0); 0 without a socket.
    std::uint16_t BoundPort() const;

    // The Connects answered since the last call and the phone of the latest; main thread.
    struct AnsweredConnects {
        int count = 0;
        std::string lastPhone;
    };
    AnsweredConnects TakeAnsweredConnects();

    // Opens the system's Wi-Fi settings on a phone; the desktop has none.
    void OpenWifi();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void OpenServer();
    void OnReceive(const std::shared_ptr<platform::UdpSocket>& socket, const std::error_code& error,
                   std::span<const std::uint8_t> datagram, const platform::UdpEndpoint& sender);
    void ReplyConnect(std::span<const std::uint8_t> data);
    void HandleNotionDataSync(std::span<const std::uint8_t> data, const platform::UdpEndpoint& sender);
    void ParseTestMsg(std::span<const std::uint8_t> data);
    // Called with serverLock held.
    void ArmReceiveLocked();
    void SendToClient(std::span<const std::uint8_t> packet);
    // Stores and applies an envelope that reads back as a reminder set.
    static void ApplyNotionData(const std::vector<std::uint8_t>& envelope);

    std::unique_ptr<platform::UdpService> service_;
    mutable std::mutex serverLock;
    std::shared_ptr<platform::UdpSocket> server;
    bool listening_ = false;  // under serverLock
    // Written on the socket thread only.
    platform::UdpEndpoint listenEndPoint;
    // The endpoint whose Connect was answered last: the one phone whose
    // reminder sets are taken. Socket thread only.
    platform::UdpEndpoint acceptedPhone;

    std::atomic<bool> isPaused_{false};
    std::mutex slotLock;
    std::vector<std::uint8_t> curNotionDataByte;
    bool syncCompletedNotionData = false;  // under slotLock
    AnsweredConnects answered_;            // under slotLock
    bool firstStart = false;
};

}  // namespace app
