#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/shell/SingletonMono.h"
#include "engine/tasks/Task.h"
#include "platform/HttpClient.h"
#include "platform/UdpSocket.h"

namespace nrbf {
template <typename T>
class List;
}  // namespace nrbf

namespace platform {
class HttpRequest;
class UdpService;
}  // namespace platform

namespace app {

struct AlbumModeGroup;
struct PhotoData;
enum class SyncState : std::int32_t;

// The phone's end of the device link: finds the device by UDP broadcast,
// sends it the reminder set over UDP, and posts designs, photos and the
// character over HTTP (FileSenderUpload.cpp).
//
// Threads: the receive handler runs on the socket thread. It writes ServerIP
// and the upload addresses before it publishes isBroad, broadAccTime,
// IsConnect and ShowConnectUI (release); the main thread reads the addresses
// only after it has seen IsConnect (acquire). clientLock guards the socket
// reference, which either thread may replace after an error.
class FileSender : public SingletonMono<FileSender> {
public:
    FileSender();
    ~FileSender() override;

    // The device's address, from its AcceptConnect; empty before.
    std::string ServerIP;
    // The device's UDP port: where the broadcast and NotionData go.
    int ServerPort = 0;
    // The phone's own UDP port.
    int ListenPort = 0;
    // The phone's own address, announced in the broadcast.
    std::string MineIp;

    // Where the broadcast goes: "255.255.255.255" on a LAN. The defaults keep
    // an unconfigured link on this machine; the settings choose the LAN.
    std::string BroadcastAddress = "127.255.255.255";
    // The address announced; empty takes NetUtility::GetLocalIp().
    std::string AnnounceAddress = "127.0.0.1";
    // The device's upload service port, part of every upload address.
    int UploadPort = 8080;

    // Ports and addresses of the settings' profile; call before the first frame.
    void ApplySettings(const AppSettings::NetworkSettings& network);

    bool IsConnect() const { return isConnect_.load(std::memory_order_acquire); }
    bool IsPaused() const { return isPaused_.load(std::memory_order_acquire); }

    // Builds the Connect message and arms the broadcast timer so that the
    // first broadcast leaves on the next frame.
    void PrepareBroadCast();
    // Sends data to the broadcast address; a failed send replaces the socket.
    void BroadMsg(std::span<const std::uint8_t> data);
    // Sends the reminder set's envelope to the device in one datagram. False,
    // with the reason logged, when it was not sent (not connected, larger
    // than one datagram takes, or the send failed).
    bool SendNotionData(std::span<const std::uint8_t> data);

    // Largest NotionData payload: one IPv4 datagram less the code field.
    static constexpr std::size_t MaxNotionDataSize = 65507 - 4;

    // The upload addresses, built on AcceptConnect; read them only once
    // IsConnect() is true.
    const std::string& UploadModeUrl() const { return uploadModeUrl; }
    const std::string& UploadMediaUrl() const { return uploadMediaUrl; }
    const std::string& UploadCharaUrl() const { return uploadCharaUrl; }
    const std::string& UploadCharaMediaUrl() const { return uploadCharaMediaUrl; }
    const std::string& ClearMediaUrl() const { return clearMediaUrl; }
    const std::string& RestartUrl() const { return restartUrl; }

    // The phone's bound UDP port (ListenPort, or the one picked for 0); 0
    // without a socket.
    std::uint16_t BoundPort() const;

    // HTTP half (FileSenderUpload.cpp).
    SyncState CurSyncState{};
    void UploadMode(std::vector<std::uint8_t> data);
    engine::Task UploadAlbumData(std::vector<std::uint8_t> data);
    int CalcProgress(const AlbumModeGroup& mode) const;
    engine::Task ReadMediaAndSync(std::shared_ptr<nrbf::List<std::shared_ptr<PhotoData>>> photos,
                                  int totalPhotoCount, int curPhotoIndex);
    void SendL2dData(std::vector<std::uint8_t> data);
    engine::Task UploadCharaData(std::vector<std::uint8_t> data);
    void SendClearMediaData();
    engine::Task UploadClearMedia();
    void SendRestartAlbum();
    engine::Task UploadRestart();
    void ShowAlbumUrl();

    // A design envelope this large or larger is not sent (500 MiB).
    static constexpr std::size_t MaxModeDataSize = 524'288'000;
    static bool IsModeDataTooLarge(std::size_t size) { return size >= MaxModeDataSize; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnReceive(const std::shared_ptr<platform::UdpSocket>& socket, const std::error_code& error,
                   std::span<const std::uint8_t> datagram, const platform::UdpEndpoint& sender);
    void HandleAcceptConnect(std::span<const std::uint8_t> data);
    void ParseTestMsg(std::span<const std::uint8_t> data);

    // The ...Locked ones are called with clientLock held.
    void OpenClientLocked();
    void ArmReceiveLocked();
    // Closes the socket and opens a fresh one in its place with a receive
    // armed; failed is the socket that failed, so a socket already replaced
    // is not replaced twice.
    void ReplaceClientLocked(const std::shared_ptr<platform::UdpSocket>& failed);
    void CloseClient();

    std::unique_ptr<platform::UdpService> service_;
    mutable std::mutex clientLock;
    std::shared_ptr<platform::UdpSocket> client;
    // Written on the socket thread only.
    platform::UdpEndpoint clientEndPoint;
    platform::UdpEndpoint BroadCastPoint;

    float broadInterval = 2;
    std::atomic<bool> isBroad{false};
    std::atomic<float> broadAccTime{0};
    std::vector<std::uint8_t> broadCastPacket;
    std::atomic<bool> isConnect_{false};
    std::atomic<bool> isPaused_{false};
    std::atomic<bool> ShowConnectUI{false};

    // HTTP half: the latest request, kept until its outcome is read.
    std::shared_ptr<platform::HttpRequest> webReq;
    std::string uploadModeUrl;
    std::string uploadMediaUrl;
    std::string uploadCharaUrl;
    std::string uploadCharaMediaUrl;
    std::string clearMediaUrl;
    std::string restartUrl;

    // HTTP half: every POST goes through webClient; webPollTask moves its
    // transfers on once per frame while any is in flight.
    std::shared_ptr<platform::HttpRequest> PostRequest(const std::string& url, std::vector<std::uint8_t> body,
                                                       const std::vector<platform::HttpClient::Header>& headers = {});
    engine::Task PollWebClient();
    void ShowRequestFailure(const platform::HttpRequest& request);
    // What to send for one photo: none when there is nothing; throws when its file cannot be read.
    std::optional<std::vector<std::uint8_t>> ReadMedia(const PhotoData& photo) const;
    platform::HttpClient webClient;
    engine::TaskId webPollTask = 0;
};

}  // namespace app
