/*
 * Takes HTTP posts and turns them into files under the data folder. Start installs the checks and
 * handlers through Route, binds the port and runs the listener on its own thread. A post passes
 * the length checks, then its handler runs under storeMutex_; on success it ends in Received,
 * which answers 200 and calls the callback. Refused posts are answered by Refuse and do not reach
 * the callback. Stop ends the listener, joins the thread and drops the server, after which Start
 * may be called again.
 */
#include "UploadService.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <span>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <httplib.h>
#include <sys/socket.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace app {

namespace {

constexpr const char* TextType = "text/plain; charset=utf-8";

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// pass for a control character.
bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Accepts only a whole decimal number: "12" gives 12, while "12a", "+5", "-1" and values beyond 64
// bits give nullopt.
std::optional<std::uint64_t> ParseLength(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A view, not a copy: it is valid only as long as the request.
std::span<const std::uint8_t> BodyBytes(const httplib::Request& request) {
    return {reinterpret_cast<const std::uint8_t*>(request.body.data()), request.body.size()};
}

}  // namespace

UploadService::UploadService(std::filesystem::path dataDir, ReceivedHandler onReceived, std::size_t maxBodyBytes)
    : dataDir_(std::move(dataDir)), onReceived_(std::move(onReceived)), maxBodyBytes_(maxBodyBytes) {}

UploadService::~UploadService() { Stop(); }

int UploadService::Start(const std::string& host, int port) {
    // A non-null server_ is what marks the service as running.
    if (server_) throw UploadServiceError("the upload service is already running");
    server_ = std::make_unique<httplib::Server>();
    // Must precede the bind, because httplib applies the socket options when it creates the
    // listening socket.
    Route();
    const int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        // Without the reset, a retry after a failed bind would be rejected as already running.
        server_.reset();
        throw UploadServiceError(fmt::format("cannot serve uploads on {}:{}", host, port));
    }
    // The thread borrows the server by raw pointer, so Stop has to join it before the reset. The
    // wait that follows gives up after 1000 rounds of 2 ms, about 2 seconds.
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // Stop only reaches a server that has begun listening.
    for (int attempt = 0; attempt < 1000 && !server_->is_running(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return bound;
}

// Must not be called from the received handler: it would wait for the very request it is running
// in.
void UploadService::Stop() {
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

// Both separators count, so "../../a.jpg" and "C:\photos\a.jpg" each become "a.jpg", while
// "photos/" leaves nothing and gives nullopt. Control characters are looked for in the whole
// header, including the part cut off. The limit counts bytes: 100 characters of three bytes each
// make 300 and are too long.
std::optional<std::string> UploadService::SafeFileName(std::string_view header) {
    if (std::any_of(header.begin(), header.end(), IsControl)) return std::nullopt;
    const auto slash = header.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? header : header.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.size() > MaxFileNameBytes) return std::nullopt;
    return std::string(name);
}

void UploadService::Route() {
    // httplib's default also sets SO_REUSEPORT, which would let a second device program share the port unnoticed.
    server_->set_socket_options([](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // One request per connection: after a refusal the unread body can never be taken for a request.
    server_->set_keep_alive_max_count(1);
    server_->set_payload_max_length(maxBodyBytes_);
    // Lengths are judged before the body is read: a refused body never reaches memory.
    server_->set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
        // Answers a client that sent "Expect: 100-continue" and waits before sending its body; 100
        // invites the body. A missing or malformed length also gets 100 here, as the pre-routing
        // handler judges it next.
        if (!IsTooLong(request)) return 100;
        Refuse(request, response, 413, "body too large");
        return 413;
    });
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // Only POST has routes, so other methods go on to httplib's own error answer.
        if (request.method != "POST") return httplib::Server::HandlerResponse::Unhandled;
        if (!request.has_header("Content-Length")) {
            Refuse(request, response, 411, "Content-Length required");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!ParseLength(request.get_header_value("Content-Length"))) {
            Refuse(request, response, 400, "bad Content-Length");
            return httplib::Server::HandlerResponse::Handled;
        }
        // The limit itself is allowed: with the default, 524288000 bytes pass and 524288001 are
        // refused.
        if (IsTooLong(request)) {
            Refuse(request, response, 413, "body too large");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Gives errors raised by httplib a text, such as "error 404" for an unknown path. Answers from
    // Refuse already have a body and keep it.
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) response.set_content(fmt::format("error {}\n", response.status), TextType);
    });

    // Turns a member function into a route handler that holds the lock throughout, including the
    // received callback. That callback must therefore not wait for another upload to finish.
    const auto bind = [this](void (UploadService::*store)(const httplib::Request&, httplib::Response&)) {
        return [this, store](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(storeMutex_);
            (this->*store)(request, response);
        };
    };
    server_->Post("/uploadmode", bind(&UploadService::StoreMode));
    server_->Post("/uploadmedia", bind(&UploadService::StoreMedia));
    server_->Post("/uploadchara", bind(&UploadService::StoreChara));
    server_->Post("/uploadcharamedia", bind(&UploadService::StoreCharaMedia));
    server_->Post("/clearmedia", bind(&UploadService::ClearMedia));
    server_->Post("/restart", bind(&UploadService::Restart));
}

// A missing or malformed length counts as not too long; the pre-routing handler has to reject
// those cases before it asks.
bool UploadService::IsTooLong(const httplib::Request& request) const {
    if (!request.has_header("Content-Length")) return false;
    const auto length = ParseLength(request.get_header_value("Content-Length"));
    return length && *length > maxBodyBytes_;
}

// Only logs and fills in the response, so the caller must return right after it.
void UploadService::Refuse(const httplib::Request& request, httplib::Response& response, int status,
                           std::string_view why) {
    engine::Log::Error("Upload {} refused ({}): {}", request.path, status, why);
    response.status = status;
    response.set_content(fmt::format("refused: {}\n", why), TextType);
}

// The name is fixed, so each upload replaces the one before.
void UploadService::StoreMode(const httplib::Request& request, httplib::Response& response) {
    StoreFile(request, response, {}, ModeFileName);
}

void UploadService::StoreMedia(const httplib::Request& request, httplib::Response& response) {
    StoreNamedFile(request, response, MediaFolder);
}

void UploadService::StoreChara(const httplib::Request& request, httplib::Response& response) {
    StoreFile(request, response, {}, CharaFileName);
}

void UploadService::StoreCharaMedia(const httplib::Request& request, httplib::Response& response) {
    StoreNamedFile(request, response, CharaTextureFolder);
}

// Removes what the media folder holds but keeps the folder. If the folder does not exist yet, the
// loop does not run and the command is still acknowledged. An entry that cannot be removed is
// logged and the loop goes on.
void UploadService::ClearMedia(const httplib::Request& request, httplib::Response& response) {
    std::error_code error;
    std::size_t removed = 0;
    for (std::filesystem::directory_iterator entry(dataDir_ / MediaFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code removeError;
        if (std::filesystem::remove_all(entry->path(), removeError) > 0) ++removed;
        if (removeError) engine::Log::Error("Cannot remove {}: {}", entry->path().string(), removeError.message());
    }
    engine::Log::Info("Cleared {} media files", removed);
    Received(response, {request.path, {}, request.body.size()});
}

// Touches no files: the command is logged, acknowledged and passed to the callback with an empty
// name.
void UploadService::Restart(const httplib::Request& request, httplib::Response& response) {
    engine::Log::Info("Restart of the album asked for");
    Received(response, {request.path, {}, request.body.size()});
}

void UploadService::StoreNamedFile(const httplib::Request& request, httplib::Response& response, const char* folder) {
    if (!request.has_header(FileNameHeader)) {
        Refuse(request, response, 400, "no filename header");
        return;
    }
    // Only the checked name is used to build the path, never the raw header.
    const auto name = SafeFileName(request.get_header_value(FileNameHeader));
    if (!name) {
        Refuse(request, response, 400, "unusable filename");
        return;
    }
    StoreFile(request, response, folder, *name);
}

void UploadService::StoreFile(const httplib::Request& request, httplib::Response& response,
                              const std::filesystem::path& folder, const std::string& name) {
    const auto dir = dataDir_ / folder;
    try {
        // Runs for each upload, so a folder deleted while the service runs is created again.
        std::filesystem::create_directories(dir);
        engine::AtomicFile::Write(dir / name, BodyBytes(request));
    } catch (const std::exception& failure) {
        // A failed write is answered with 500 and returns before Received, so no record is
        // reported for it.
        engine::Log::Error("Cannot store upload {} as {}: {}", request.path, name, failure.what());
        response.status = 500;
        response.set_content("cannot store\n", TextType);
        return;
    }
    Received(response, {request.path, name, request.body.size()});
}

// The callback runs before the handler returns, hence before httplib sends the answer. A 1200-byte
// post to /uploadmode is answered "ok /uploadmode 1200". The handler may be empty.
void UploadService::Received(httplib::Response& response, UploadRecord record) {
    response.status = 200;
    response.set_content(fmt::format("ok {} {}\n", record.Path, record.Bytes), TextType);
    if (onReceived_) onReceived_(record);
}

}  // namespace app
