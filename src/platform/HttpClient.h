#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class HttpClient;

// How a request ended, in the classes the upload channel tells apart.
enum class HttpResult {
    InProgress,
    Success,
    // The service could not be reached, or the transfer broke off or stalled.
    ConnectionError,
    // The service answered with a status of 400 or above.
    ProtocolError,
};

// One POST in flight or finished. A task waits for it with co_await (Done()).
// Releasing it before it is done cancels the transfer.
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool Done() const { return result_ != HttpResult::InProgress; }
    HttpResult result() const { return result_; }
    bool Failed() const { return result_ == HttpResult::ConnectionError || result_ == HttpResult::ProtocolError; }
    // The answer's status; 0 when none came.
    long StatusCode() const { return statusCode_; }
    // The answer's body as received.
    const std::string& Body() const { return responseBody_; }
    // Why it failed; empty on success.
    const std::string& Error() const { return error_; }

private:
    friend class HttpClient;
    struct Transfer;

    HttpRequest() = default;

    HttpClient* client_ = nullptr;
    std::unique_ptr<Transfer> transfer_;
    HttpResult result_ = HttpResult::InProgress;
    long statusCode_ = 0;
    std::string responseBody_;
    std::string error_;
};

// POSTs of raw bodies over libcurl's multi interface. Nothing blocks: Poll(),
// called once per frame on the main thread, moves every transfer on and
// completes the finished ones. Not thread-safe; use it from one thread.
class HttpClient {
public:
    struct Header {
        std::string name;
        std::string value;
    };

    HttpClient();
    // Requests still in flight end as connection errors.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a POST of body as it is: no form encoding and no Content-Type of
    // our own. A URL curl refuses completes the request at once as failed.
    std::shared_ptr<HttpRequest> Post(const std::string& url, std::vector<std::uint8_t> body,
                                      const std::vector<Header>& headers = {});

    // Moves the transfers on and completes those that ended.
    void Poll();
    // Requests started and not yet completed.
    std::size_t ActiveCount() const { return active_.size(); }

    // Failing a request that gets no connection within this time.
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(10)};
    // Failing a request whose bytes stopped moving for this long (whole seconds, at least 1).
    std::chrono::seconds stallTimeout{30};
    // Longest a Poll() keeps moving bytes before it returns to the frame.
    std::chrono::microseconds pollBudget{std::chrono::milliseconds(8)};

private:
    friend class HttpRequest;
    struct Multi;

    void Complete(HttpRequest& request, int curlCode);
    void Detach(HttpRequest& request);

    std::unique_ptr<Multi> multi_;
    std::vector<HttpRequest*> active_;
};

}  // namespace platform
