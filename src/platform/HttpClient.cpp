/*
 * Sends POST requests through one curl multi handle. Post sets up a transfer and returns its
 * request, Poll moves the bytes and hands finished transfers to Complete, and Complete stores the
 * outcome and calls Detach. Transfers advance only inside Poll, so it has to be called repeatedly.
 * The caller owns the request while the client keeps a plain pointer to it; whichever is destroyed
 * first breaks the link through Detach.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

namespace platform {

namespace {

// curl's global setup is process-wide, so later clients reuse the first one's.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl takes a return other than the full byte count as a write error and aborts the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

struct HttpRequest::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // curl reads the body from here while it sends; it must outlive the transfer.
    std::vector<std::uint8_t> body;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still points at the header list.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

struct HttpClient::Multi {
    CURLM* handle = nullptr;
    Multi() : handle(curl_multi_init()) {}
    ~Multi() {
        if (handle) curl_multi_cleanup(handle);
    }
};

HttpRequest::~HttpRequest() {
    if (client_) client_->Detach(*this);
}

HttpClient::HttpClient() {
    InitCurlOnce();
    multi_ = std::make_unique<Multi>();
}

HttpClient::~HttpClient() {
    // Walks a copy, since Detach erases from active_. Detaching also clears client_, so a request
    // that outlives the client does not call back into it.
    for (HttpRequest* request : std::vector<HttpRequest*>(active_)) {
        Detach(*request);
        request->result_ = HttpResult::ConnectionError;
        request->error_ = "the HTTP client was closed";
    }
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::vector<std::uint8_t> body,
                                              const std::vector<Header>& headers) {
    std::shared_ptr<HttpRequest> request(new HttpRequest());
    auto transfer = std::make_unique<HttpRequest::Transfer>();
    transfer->body = std::move(body);
    transfer->easy = curl_easy_init();
    if (!multi_->handle || !transfer->easy) {
        request->result_ = HttpResult::ConnectionError;
        request->error_ = "the HTTP client could not be set up";
        return request;
    }
    CURL* easy = transfer->easy;
    // An empty header line removes what curl would add: no Content-Type for a raw body.
    transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
    // curl_slist_append copies the line, so the temporary string may go at once.
    for (const Header& header : headers)
        transfer->headers = curl_slist_append(transfer->headers, fmt::format("{}: {}", header.name, header.value).c_str());

    static const char emptyBody[] = "";
    // An empty vector's data may be null, and with null POSTFIELDS curl would ask a read callback
    // for the body.
    const char* bodyData =
        transfer->body.empty() ? emptyBody : reinterpret_cast<const char*>(transfer->body.data());
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, bodyData);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    // This pointer and the private one below lead into the request, which must stay alive while
    // curl holds them; its destructor detaches first.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->responseBody_);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, 2L * 1024 * 1024);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    // A transfer is never cut off for taking long, only for bytes no longer moving.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // At least 1, because 0 would switch the stall check off.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max<std::int64_t>(1, stallTimeout.count())));

    request->transfer_ = std::move(transfer);
    if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) {
        request->transfer_.reset();
        request->result_ = HttpResult::ConnectionError;
        request->error_ = "the request could not be started";
        return request;
    }
    request->client_ = this;
    // Holding no ownership here means that when the caller drops the request, its destructor
    // cancels the transfer.
    active_.push_back(request.get());
    return request;
}

void HttpClient::Poll() {
    if (active_.empty()) return;
    // Each perform moves at most one upload buffer: keep going while the
    // sockets are ready again within the budget, a few milliseconds of the frame.
    const auto end = std::chrono::steady_clock::now() + pollBudget;
    int running = 0;
    curl_multi_perform(multi_->handle, &running);
    while (running > 0) {
        // Cut down to whole milliseconds: 0.9 ms left counts as 0 and ends the loop.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        int ready = 0;
        // Nothing ready means that the wait ran out or there was no socket to wait on; the rest is
        // left for the next Poll.
        if (left.count() <= 0 || curl_multi_wait(multi_->handle, nullptr, 0, static_cast<int>(left.count()), &ready) != CURLM_OK ||
            ready == 0)
            break;
        curl_multi_perform(multi_->handle, &running);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_->handle, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // The result is passed by value, because message is no longer valid once Complete removes
        // the handle.
        if (request) Complete(*request, message->data.result);
    }
}

void HttpClient::Complete(HttpRequest& request, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        curl_easy_getinfo(request.transfer_->easy, CURLINFO_RESPONSE_CODE, &request.statusCode_);
        // A 404 ends as ProtocolError with its received body kept. Redirects are not followed, so
        // a 302 ends as Success.
        if (request.statusCode_ >= 400) {
            request.result_ = HttpResult::ProtocolError;
            request.error_ = fmt::format("HTTP/1.1 {}", request.statusCode_);
        } else {
            request.result_ = HttpResult::Success;
        }
    } else {
        request.result_ = HttpResult::ConnectionError;
        // This text lives in the transfer, so it has to be used before Detach frees it.
        const char* detail = request.transfer_->errorText;
        request.error_ = detail[0] ? detail : curl_easy_strerror(code);
    }
    Detach(request);
}

void HttpClient::Detach(HttpRequest& request) {
    // The handle must leave the multi before the transfer's destructor cleans it up.
    if (request.transfer_ && request.transfer_->easy) curl_multi_remove_handle(multi_->handle, request.transfer_->easy);
    request.transfer_.reset();
    request.client_ = nullptr;
    active_.erase(std::remove(active_.begin(), active_.end(), &request), active_.end());
}

}  // namespace platform
