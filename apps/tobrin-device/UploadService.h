#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace app {

// The service could not take its port.
class UploadServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One POST the service took in. Name is the stored file's name; empty for the commands.
struct UploadRecord {
    std::string Path;
    std::string Name;
    std::size_t Bytes = 0;
};

// The device's upload service: the phone posts designs, photos, the character record and its
// textures here as raw bodies, and two commands. Everything received lands in the data folder,
// each file replaced atomically. Requests are handled one at a time, so the records come in the
// order the phone's requests completed.
class UploadService {
public:
    static constexpr int DefaultPort = 8080;
    // Bodies above 500 MiB are refused before they are read.
    static constexpr std::size_t MaxBodyBytes = 524'288'000;
    // The longest name a Linux folder holds.
    static constexpr std::size_t MaxFileNameBytes = 255;

    static constexpr const char* ModeFileName = "AlbumModeGroupData.data";
    static constexpr const char* CharaFileName = "L2dSyncData.data";
    static constexpr const char* MediaFolder = "media";
    static constexpr const char* CharaTextureFolder = "CharaTexture";
    static constexpr const char* FileNameHeader = "filename";

    // Called on a service thread after each request has been taken in.
    using ReceivedHandler = std::function<void(const UploadRecord&)>;

    UploadService(std::filesystem::path dataDir, ReceivedHandler onReceived, std::size_t maxBodyBytes = MaxBodyBytes);
    ~UploadService();
    UploadService(const UploadService&) = delete;
    UploadService& operator=(const UploadService&) = delete;

    // Binds host:port (port 0: any free one) and serves on a thread of its own until Stop.
    // Returns the bound port. Throws UploadServiceError when the port cannot be had.
    int Start(const std::string& host, int port);
    // Waits for the request in hand to finish; idempotent.
    void Stop();

    // The last path component of a "filename" header when it can name a file in our folders:
    // not empty, not "." or "..", no control characters, at most MaxFileNameBytes.
    static std::optional<std::string> SafeFileName(std::string_view header);

private:
    void Route();
    void Refuse(const httplib::Request& request, httplib::Response& response, int status, std::string_view why);
    bool IsTooLong(const httplib::Request& request) const;

    void StoreMode(const httplib::Request& request, httplib::Response& response);
    void StoreMedia(const httplib::Request& request, httplib::Response& response);
    void StoreChara(const httplib::Request& request, httplib::Response& response);
    void StoreCharaMedia(const httplib::Request& request, httplib::Response& response);
    void ClearMedia(const httplib::Request& request, httplib::Response& response);
    void Restart(const httplib::Request& request, httplib::Response& response);

    // Writes the body under folder/name (folder relative to the data folder, may be empty).
    void StoreFile(const httplib::Request& request, httplib::Response& response, const std::filesystem::path& folder,
                   const std::string& name);
    void StoreNamedFile(const httplib::Request& request, httplib::Response& response, const char* folder);
    void Received(httplib::Response& response, UploadRecord record);

    std::filesystem::path dataDir_;
    ReceivedHandler onReceived_;
    std::size_t maxBodyBytes_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    // One request at a time touches the folders.
    std::mutex storeMutex_;
};

}  // namespace app
