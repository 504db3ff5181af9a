/*
 * Listens for UDP datagrams from a phone, answers its connect and test messages, and takes over
 * the reminders it sends. Each arming of the socket covers one datagram, so OnReceive has to arm
 * it again after handling. Reminder data is only put aside there; Update picks it up later and
 * applies it. serverLock guards the socket and listening_, slotLock the data handed over, and the
 * two are never held together. Start comes first: until then pause events are ignored.
 */
#include "app/link/FileReceiver.h"

#include <exception>
#include <utility>

#include "app/character/Live2dController.h"
#include "app/link/MsgCode.h"
#include "app/link/NetUtility.h"
#include "app/reminders/NotionDataGroup.h"
#include "app/shell/UIManager.h"
#include "app/storage/DataUtility.h"
#include "engine/core/Log.h"
#include "nrbf/SerializationError.h"
#include "platform/UdpService.h"

namespace app {

using engine::Log;

FileReceiver::FileReceiver() = default;

FileReceiver::~FileReceiver() {
    {
        std::lock_guard guard(serverLock);
        if (server) server->Close();
        server.reset();
    }
    // Stopped after serverLock is released, so a receive callback still waiting for that lock can
    // finish.
    if (service_) service_->Stop();
}

void FileReceiver::Start() {
    firstStart = true;
    OpenServer();
}

void FileReceiver::OpenServer() {
    try {
        MineIp = AnnounceAddress.empty() ? NetUtility::GetLocalIp() : AnnounceAddress;
        // With no local address nothing is opened and no tip appears; the next return from a pause
        // tries again, as there is still no server.
        if (MineIp.empty()) return;
        std::lock_guard guard(serverLock);
        // Makes a repeated call harmless: an open server is kept.
        if (server) return;
        if (!service_) service_ = std::make_unique<platform::UdpService>();
        server = platform::UdpSocket::Open(*service_, static_cast<std::uint16_t>(ListenPort), false);
        listenEndPoint = {"0.0.0.0", static_cast<std::uint16_t>(ListenPort)};
        ArmReceiveLocked();
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
        UIManager::Instance().ShowConfirmTip("网络连接异常，请检查wifi设置。", "好 的", [this](UI_TipItem&) { OpenWifi(); });
    }
}

void FileReceiver::OpenWifi() {}

bool FileReceiver::IsListening() const {
    std::lock_guard guard(serverLock);
    return listening_;
}

std::uint16_t FileReceiver::BoundPort() const {
    std::lock_guard guard(serverLock);
    return server ? server->LocalPort() : 0;
}

void FileReceiver::ArmReceiveLocked() {
    // The pending callback holds the socket weakly, so it does not keep it alive once server is
    // reset; a callback that comes after that finds nothing and does nothing.
    std::weak_ptr<platform::UdpSocket> weak = server;
    server->ArmReceive([this, weak](const std::error_code& error, std::span<const std::uint8_t> datagram,
                                    const platform::UdpEndpoint& sender) {
        if (std::shared_ptr<platform::UdpSocket> socket = weak.lock()) OnReceive(socket, error, datagram, sender);
    });
    listening_ = true;
}

void FileReceiver::OnReceive(const std::shared_ptr<platform::UdpSocket>& socket, const std::error_code& error,
                             std::span<const std::uint8_t> datagram, const platform::UdpEndpoint& sender) {
    {
        std::lock_guard guard(serverLock);
        // A late callback from a replaced socket must not clear listening_, which by then
        // describes the new one.
        if (socket != server) return;
        listening_ = false;
        // While paused the datagram is dropped and the socket stays unarmed; OnApplicationPause
        // sees listening_ false and arms it on return.
        if (!socket->IsOpen() || IsPaused()) return;
    }
    try {
        if (error) throw std::system_error(error, "UDP receive");
        listenEndPoint = sender;
        // The handlers run without serverLock because SendToClient takes it itself. An unknown
        // code is ignored and listening goes on.
        switch (static_cast<MsgCode>(NetUtility::ReadCode(datagram))) {
            case MsgCode::Connect: ReplyConnect(datagram); break;
            case MsgCode::NotionData: HandleNotionDataSync(datagram, sender); break;
            case MsgCode::Test: ParseTestMsg(datagram); break;
            default: break;
        }
        std::lock_guard guard(serverLock);
        // Checked again because OnDisable may have dropped or replaced the server while the
        // handler ran.
        if (socket == server) ArmReceiveLocked();
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
        // A device nobody pauses would stay deaf after one stray datagram: listen on.
        std::lock_guard guard(serverLock);
        if (socket == server && server->IsOpen() && !IsPaused()) ArmReceiveLocked();
    }
}

void FileReceiver::ReplyConnect(std::span<const std::uint8_t> data) {
    // Set before the reply, since SendToClient addresses its packet to ClientIp.
    ClientIp = NetUtility::ReadPayloadText(data);
    SendToClient(NetUtility::PackPacket(MsgCode::AcceptConnect, MineIp));
    // Set only after the send: if that throws, the phone accepted before stays the accepted one.
    acceptedPhone = {ClientIp, static_cast<std::uint16_t>(ClientPort)};
    Log::Info("已回应{}的连接，本机地址{}", ClientIp, MineIp);
    std::lock_guard guard(slotLock);
    ++answered_.count;
    answered_.lastPhone = ClientIp;
}

FileReceiver::AnsweredConnects FileReceiver::TakeAnsweredConnects() {
    std::lock_guard guard(slotLock);
    // Reading also resets: after three connects, one call returns count 3 with the last phone's
    // address, and the next returns count 0.
    return std::exchange(answered_, {});
}

void FileReceiver::HandleNotionDataSync(std::span<const std::uint8_t> data, const platform::UdpEndpoint& sender) {
    // Only the phone this device answered may replace its reminders.
    if (acceptedPhone.address.empty() || sender.address != acceptedPhone.address ||
        sender.port != acceptedPhone.port) {
        Log::Error("忽略来自{}:{}的提醒事项，它不是已连接的手机", sender.address, sender.port);
        return;
    }
    std::vector<std::uint8_t> envelope(data.size() - NetUtility::CodeSize);
    Log::Error("收到提醒事项的同步{}", envelope.size());
    std::copy(data.begin() + NetUtility::CodeSize, data.end(), envelope.begin());
    // There is one slot, not a queue: of two syncs arriving before an Update, only the second is
    // applied.
    std::lock_guard guard(slotLock);
    curNotionDataByte = std::move(envelope);
    syncCompletedNotionData = true;
}

void FileReceiver::ParseTestMsg(std::span<const std::uint8_t> data) {
    Log::Error("收到客户端消息 {}", NetUtility::ReadPayloadText(data));
    SendToClient(NetUtility::PackPacket(MsgCode::Test, std::string("你好")));
}

void FileReceiver::SendToClient(std::span<const std::uint8_t> packet) {
    std::lock_guard guard(serverLock);
    if (!server) throw std::runtime_error("UDP连接已关闭");
    server->SendTo(packet, {ClientIp, static_cast<std::uint16_t>(ClientPort)});
}

void FileReceiver::Update() {
    std::vector<std::uint8_t> envelope;
    {
        std::lock_guard guard(slotLock);
        if (!syncCompletedNotionData) return;
        // Moved out under the lock and applied after it, so parsing and saving do not hold up a
        // receive.
        envelope = std::move(curNotionDataByte);
        curNotionDataByte.clear();
        syncCompletedNotionData = false;
    }
    ApplyNotionData(envelope);
}

void FileReceiver::ApplyNotionData(const std::vector<std::uint8_t>& envelope) {
    try {
        // Parsed here only as a test. Data that is empty, damaged or of another type returns
        // before the save, so the stored reminders survive it.
        if (!NotionDataGroup::FromEnvelope(envelope)) {
            Log::Error("收到的提醒事项为空，已丢弃");
            return;
        }
    } catch (const DecompressError& damage) {
        Log::Error("收到的提醒事项无法读取，已丢弃: {}", damage.what());
        return;
    } catch (const nrbf::SerializationError&) {
        return;  // the record store has logged it
    } catch (const nrbf::InvalidCastError& other) {
        Log::Error("收到的数据不是提醒事项，已丢弃: {}", other.what());
        return;
    }
    NotionDataGroup::SaveToPersistentDataPath(envelope);
    Live2dController::Instance().LoadSyncNotionDataAndApply(envelope);
}

void FileReceiver::OnDisable() {
    std::lock_guard guard(serverLock);
    if (server) server->Close();
    // service_ is kept, unlike in the destructor, so a later OpenServer reuses it.
    server.reset();
    listening_ = false;
}

void FileReceiver::OnApplicationPause(bool paused) {
    if (!firstStart) return;
    isPaused_.store(paused, std::memory_order_release);
    if (paused) return;
    Log::Error("暂停回来！");
    bool hasServer = false;
    {
        std::lock_guard guard(serverLock);
        hasServer = static_cast<bool>(server);
        // A receive still pending from before the pause has listening_ true and must not be armed
        // a second time.
        if (hasServer && !listening_) ArmReceiveLocked();
    }
    // Called outside the block above because OpenServer takes serverLock itself.
    if (!hasServer) OpenServer();
}

}  // namespace app
