#pragma once

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing {

// An HTTP service on 127.0.0.1 at a port the system picks, recording every
// request in arrival order. Answers 200 "ok" unless told otherwise per path.
class RecordingHttpServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string, httplib::detail::ci> headers;
        std::string body;

        bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
        std::string Header(const std::string& name) const {
            auto found = headers.find(name);
            return found == headers.end() ? std::string() : found->second;
        }
    };

    RecordingHttpServer() {
        server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        });
        // One request per connection, so stopping never waits out a client's idle connection.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no port for the test HTTP server");
        // Bound means listening: connections wait in the queue until the thread accepts them.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() does nothing until the accept loop runs.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RecordingHttpServer() { Stop(); }
    RecordingHttpServer(const RecordingHttpServer&) = delete;
    RecordingHttpServer& operator=(const RecordingHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Later requests to path get this status.
    void AnswerWith(const std::string& path, int status) {
        std::lock_guard lock(mutex_);
        statusByPath_[path] = status;
    }
    // Later requests are read and then never answered until Stop.
    void NeverAnswer() {
        std::lock_guard lock(mutex_);
        silent_ = true;
    }

    // Later answers leave this long after their request arrived.
    void DelayAnswers(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        delay_ = delay;
    }
    // The most requests that were ever being answered at once.
    int MaxInFlight() const {
        std::lock_guard lock(mutex_);
        return maxInFlight_;
    }

    std::vector<Received> Requests() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const Received& request : Requests()) paths.push_back(request.path);
        return paths;
    }

    // Stops listening; the port then refuses connections.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Answer(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        received_.push_back(Received{request.method, request.path, {request.headers.begin(), request.headers.end()},
                                     request.body});
        maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
        if (silent_) {
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
            --inFlight_;
            return;
        }
        const std::chrono::milliseconds delay = delay_;
        lock.unlock();
        std::this_thread::sleep_for(delay);
        lock.lock();
        --inFlight_;
        auto status = statusByPath_.find(request.path);
        response.status = status == statusByPath_.end() ? 200 : status->second;
        response.set_content("ok " + request.path, "text/plain");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<Received> received_;
    std::map<std::string, int> statusByPath_;
    bool silent_ = false;
    std::chrono::milliseconds delay_{0};
    int inFlight_ = 0;
    int maxInFlight_ = 0;
    bool stopping_ = false;
};

}  // namespace testing
