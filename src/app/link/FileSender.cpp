/*
 * Broadcasts a Connect message until the device answers, then turns the answer into the addresses
 * that the rest of the link uses. Start opens the socket, arms a receive and prepares the packet;
 * Update repeats the broadcast by timer; OnReceive runs on the socket thread and ends the search
 * through HandleAcceptConnect. Each armed receive delivers one datagram, so listening goes on only
 * while something arms it again. Main thread and socket thread meet in the atomics and in client,
 * which is touched under clientLock.
 */
#include "app/link/FileSender.h"

#include <exception>
#include <string>

#include "app/link/MsgCode.h"
#include "app/link/NetUtility.h"
#include "app/shell/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/UdpService.h"

namespace app {

using engine::Log;

FileSender::FileSender() = default;

// The socket is closed before the service it was opened on is stopped. service_ is null when Start
// never ran or returned early for lack of a port.
FileSender::~FileSender() {
    CloseClient();
    if (service_) service_->Stop();
}

void FileSender::ApplySettings(const AppSettings::NetworkSettings& network) {
    ServerPort = network.DevicePort;
    ListenPort = network.PhonePort;
    UploadPort = network.UploadPort;
    BroadcastAddress = network.Addresses().BroadcastAddress;
    // A profile without an announced address sets an empty string, replacing the loopback default,
    // so that Start asks the host for its address.
    AnnounceAddress = network.Addresses().AnnouncedAddress.value_or("");
}

void FileSender::Start() {
    // A scene without link settings (most scene tests) has no device to find.
    if (ServerPort <= 0) return;
    try {
        service_ = std::make_unique<platform::UdpService>();
        {
            std::lock_guard guard(clientLock);
            OpenClientLocked();
        }
        // Both endpoints are filled in before the receive is armed, because from then on the
        // socket thread may write clientEndPoint.
        clientEndPoint = {"0.0.0.0", static_cast<std::uint16_t>(ListenPort)};
        BroadCastPoint = {BroadcastAddress, static_cast<std::uint16_t>(ServerPort)};
        {
            std::lock_guard guard(clientLock);
            ArmReceiveLocked();
        }
        // MineIp must be set before PrepareBroadCast packs it. GetLocalIp throws when no address
        // qualifies; the catch then shows the tip and isBroad stays false, so no broadcast leaves.
        MineIp = AnnounceAddress.empty() ? NetUtility::GetLocalIp() : AnnounceAddress;
        PrepareBroadCast();
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
        UIManager::Instance().ShowConfirmTip("网络连接失败，请检查Wifi设置，并重启应用", "好 的");
    }
}

void FileSender::PrepareBroadCast() {
    broadCastPacket = NetUtility::PackPacket(MsgCode::Connect, MineIp);
    // Starting at the full interval makes the next Update cross the threshold: 2 + 0.016 is
    // already at least 2. isBroad is stored last, after the packet and timer it makes Update use.
    broadAccTime.store(broadInterval, std::memory_order_release);
    isBroad.store(true, std::memory_order_release);
}

void FileSender::Update() {
    if (isBroad.load(std::memory_order_acquire)) {
        const float accumulated = broadAccTime.load(std::memory_order_acquire) + engine::Time::deltaTime();
        if (broadInterval <= accumulated) {
            broadAccTime.store(0, std::memory_order_release);
            // The timer has already been reset here, so a broadcast that falls due during a pause
            // is dropped and the next one waits a full interval.
            if (IsPaused()) return;
            BroadMsg(broadCastPacket);
        } else {
            broadAccTime.store(accumulated, std::memory_order_release);
        }
    }
    // The socket thread only raises this flag; the UI call is made here on the main thread.
    // exchange clears it in the same step, so one answer toggles the UI once.
    if (ShowConnectUI.exchange(false, std::memory_order_acq_rel)) UIManager::Instance().ToggleConnect();
}

void FileSender::BroadMsg(std::span<const std::uint8_t> data) {
    std::lock_guard guard(clientLock);
    if (!client) return;
    try {
        client->SendTo(data, BroadCastPoint);
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
        // A separate reference, so that the argument is not an alias of client, which
        // ReplaceClientLocked resets.
        const std::shared_ptr<platform::UdpSocket> failed = client;
        ReplaceClientLocked(failed);
    }
}

bool FileSender::SendNotionData(std::span<const std::uint8_t> data) {
    if (!IsConnect()) {
        Log::Error("Tobrin未连接，提醒事项没有发送");
        return false;
    }
    // A payload of 65503 bytes plus the 4-byte code just fills the 65507 bytes of a datagram;
    // 65504 is refused before packing.
    if (data.size() > MaxNotionDataSize) {
        Log::Error("提醒事项数据有{}字节，超过一个UDP数据报能装下的{}字节，没有发送", data.size(), MaxNotionDataSize);
        return false;
    }
    const std::vector<std::uint8_t> packet = NetUtility::PackPacket(MsgCode::NotionData, data);
    std::lock_guard guard(clientLock);
    if (!client) {
        Log::Error("UDP连接已关闭，提醒事项没有发送");
        return false;
    }
    try {
        client->SendTo(packet, {ServerIP, static_cast<std::uint16_t>(ServerPort)});
    } catch (const std::exception& failure) {
        // Unlike BroadMsg, a failed send leaves the socket in place. True means only that SendTo
        // did not throw, since no reply is awaited.
        Log::Error("提醒事项没有发送: {}", failure.what());
        return false;
    }
    return true;
}

std::uint16_t FileSender::BoundPort() const {
    std::lock_guard guard(clientLock);
    return client ? client->LocalPort() : 0;
}

void FileSender::OnReceive(const std::shared_ptr<platform::UdpSocket>& socket, const std::error_code& error,
                           std::span<const std::uint8_t> datagram, const platform::UdpEndpoint& sender) {
    {
        std::lock_guard guard(clientLock);
        // Drops callbacks of a socket that was closed or replaced in the meantime. A callback
        // during a pause returns without arming again; OnApplicationPause does that on resume.
        if (socket != client || !socket->IsOpen() || IsPaused()) return;
    }
    try {
        // Receive errors and messages too short for ReadCode both reach the catch, which swaps the
        // socket and arms a new receive.
        if (error) throw std::system_error(error, "UDP receive");
        clientEndPoint = sender;
        switch (static_cast<MsgCode>(NetUtility::ReadCode(datagram))) {
            case MsgCode::AcceptConnect: HandleAcceptConnect(datagram); break;
            case MsgCode::Test: ParseTestMsg(datagram); break;
            default: break;
        }
        // Once connected, no further receive is armed. Otherwise, after an unknown code, a Test or
        // a refused address, listening continues.
        if (IsConnect()) return;
        std::lock_guard guard(clientLock);
        if (socket == client) ArmReceiveLocked();
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
        std::lock_guard guard(clientLock);
        ReplaceClientLocked(socket);
    }
}

void FileSender::HandleAcceptConnect(std::span<const std::uint8_t> data) {
    const std::string address = NetUtility::ReadPayloadText(data);
    // The address ends up in every upload URL: only a plain IPv4 address may.
    if (!NetUtility::IsIPv4Text(address)) {
        Log::Error("忽略地址无效的AcceptConnect: '{}'", address);
        return;
    }
    ServerIP = address;
    const std::string base = "http://" + ServerIP + ":" + std::to_string(UploadPort);
    uploadModeUrl = base + "/uploadmode";
    uploadMediaUrl = base + "/uploadmedia";
    uploadCharaUrl = base + "/uploadchara";
    uploadCharaMediaUrl = base + "/uploadcharamedia";
    clearMediaUrl = base + "/clearmedia";
    restartUrl = base + "/restart";

    isBroad.store(false, std::memory_order_release);
    broadAccTime.store(0, std::memory_order_release);
    isConnect_.store(true, std::memory_order_release);
    ShowConnectUI.store(true, std::memory_order_release);
}

void FileSender::ParseTestMsg(std::span<const std::uint8_t> data) {
    Log::Error("收到服务器消息 {}", NetUtility::ReadPayloadText(data));
}

void FileSender::OpenClientLocked() {
    client = platform::UdpSocket::Open(*service_, static_cast<std::uint16_t>(ListenPort), true);
}

void FileSender::ArmReceiveLocked() {
    std::weak_ptr<platform::UdpSocket> weak = client;
    client->ArmReceive([this, weak](const std::error_code& error, std::span<const std::uint8_t> datagram,
                                    const platform::UdpEndpoint& sender) {
        // The weak reference keeps the handler from prolonging the socket's life; a callback after
        // the socket is gone does nothing.
        if (std::shared_ptr<platform::UdpSocket> socket = weak.lock()) OnReceive(socket, error, datagram, sender);
    });
}

void FileSender::ReplaceClientLocked(const std::shared_ptr<platform::UdpSocket>& failed) {
    if (!client || client != failed) return;
    // The old socket is closed first because the new one asks for the same ListenPort. If opening
    // throws, client stays null, which the senders and BoundPort check for.
    client->Close();
    client.reset();
    try {
        OpenClientLocked();
        ArmReceiveLocked();
    } catch (const std::exception& failure) {
        Log::Error("UDP连接无法重新打开: {}", failure.what());
    }
}

void FileSender::CloseClient() {
    std::lock_guard guard(clientLock);
    if (client) client->Close();
    client.reset();
}

void FileSender::OnDisable() {
    CloseClient();
    isConnect_.store(false, std::memory_order_release);
}

void FileSender::OnApplicationPause(bool paused) {
    // Stored before arming, so that the new receive's handler does not see the link as still
    // paused.
    isPaused_.store(paused, std::memory_order_release);
    if (paused) return;
    std::lock_guard guard(clientLock);
    if (client && !IsConnect()) ArmReceiveLocked();
}

}  // namespace app
