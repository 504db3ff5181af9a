// The photo phase of a design sync: each cached 12-megapixel photo encoded to
// PNG and posted to an upload service on loopback through the app's HTTP
// client, polled once per 1/30 s frame as the app's frame loop does. Beside
// every post, the same PNG bytes go out with the curl command
// (curl -s -X POST --data-binary @file), and once more through our client
// polled without frame pacing, so the ratios come from one run.
// --photos=N sets the design's photo count (default 3; a full design has 20).

#include "BenchPhoto.h"

#include "engine/media/Texture2D.h"
#include "platform/HttpClient.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using bench::PhotoHeight;
using bench::PhotoPixels;
using bench::PhotoWidth;

int photoCount = 3;
constexpr auto FrameInterval = std::chrono::microseconds(33'333);
// A photo that has not arrived in this many frames (two minutes) ends the run.
constexpr int MaxFramesPerPhoto = 30 * 120;

// An upload service that reads every body and keeps none of it.
class DiscardingService {
public:
    DiscardingService() {
        server_.Post(".*", [this](const httplib::Request&, httplib::Response& response,
                                  const httplib::ContentReader& read) {
            read([this](const char*, std::size_t length) {
                received_ += length;
                return true;
            });
            response.set_content("ok", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DiscardingService() {
        server_.stop();
        thread_.join();
    }

    bool ok() const { return port_ > 0 && server_.is_running(); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/uploadmedia"; }
    std::uint64_t received() const { return received_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<std::uint64_t> received_{0};
};

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// As the app waits: one Poll per frame, the rest of the frame left to the loop.
bool PostFramed(platform::HttpClient& client, const std::string& url, std::vector<std::uint8_t> body) {
    auto request = client.Post(url, std::move(body), {{"filename", "photo.png"}});
    auto nextFrame = Clock::now() + FrameInterval;
    for (int frame = 0; frame < MaxFramesPerPhoto && !request->Done(); ++frame) {
        std::this_thread::sleep_until(nextFrame);
        nextFrame += FrameInterval;
        client.Poll();
    }
    return request->result() == platform::HttpResult::Success;
}

bool PostUnpaced(platform::HttpClient& client, const std::string& url, std::vector<std::uint8_t> body) {
    auto request = client.Post(url, std::move(body), {{"filename", "photo.png"}});
    const auto end = Clock::now() + std::chrono::minutes(2);
    while (!request->Done() && Clock::now() < end) client.Poll();
    return request->result() == platform::HttpResult::Success;
}

bool PostWithCurlCommand(const std::filesystem::path& file, const std::string& url) {
    std::vector<std::string> args{"curl", "-s", "-o", "/dev/null", "-X", "POST", "--data-binary", "@" + file.string(), url};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void DesignSyncPhotos(benchmark::State& state) {
    DiscardingService service;
    if (!service.ok()) {
        state.SkipWithError("the upload service did not start");
        return;
    }
    const engine::Texture2D cached(PhotoWidth, PhotoHeight, PhotoPixels());
    const std::filesystem::path file = std::filesystem::path(TOBRIN_BINARY_DIR) / "bench-design-sync-photo.png";
    platform::HttpClient client;
    double encode = 0, transfer = 0, unpaced = 0, command = 0, megabytes = 0;
    for (auto _ : state) {
        encode = transfer = unpaced = command = megabytes = 0;
        for (int photo = 0; photo < photoCount; ++photo) {
            Clock::time_point start = Clock::now();
            std::vector<std::uint8_t> png = cached.EncodeToPNG();
            encode += SecondsSince(start);
            megabytes += static_cast<double>(png.size()) / 1e6;
            WriteFile(file, png);

            start = Clock::now();
            const bool sentUnpaced = PostUnpaced(client, service.Url(), png);
            unpaced += SecondsSince(start);
            start = Clock::now();
            const bool sentByCommand = PostWithCurlCommand(file, service.Url());
            command += SecondsSince(start);
            start = Clock::now();
            const bool sent = PostFramed(client, service.Url(), std::move(png));
            transfer += SecondsSince(start);
            if (!sent || !sentUnpaced || !sentByCommand) {
                state.SkipWithError("a post failed (is curl installed?)");
                return;
            }
        }
        // The sync's own time: encoding, then the framed transfer.
        state.SetIterationTime(encode + transfer);
    }
    std::filesystem::remove(file);
    state.counters["photos"] = photoCount;
    state.counters["MB"] = megabytes;
    state.counters["encode_s"] = encode;
    state.counters["transfer_s"] = transfer;
    state.counters["curl_cmd_s"] = command;
    state.counters["unpaced_s"] = unpaced;
    state.counters["transfer/curl"] = transfer / command;
    state.counters["unpaced/curl"] = unpaced / command;
    state.counters["sync/curl"] = (encode + transfer) / command;
}
BENCHMARK(DesignSyncPhotos)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--photos="))
            photoCount = std::max(1, std::atoi(argv[i] + 9));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
