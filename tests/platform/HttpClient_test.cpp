/*
 * Tests the polled HTTP client against real sockets on the loopback address. Post hands back a
 * shared request, and its transfer moves on as the test calls Poll, so nearly every test goes
 * through PollUntilDone before it reads the result. The recording server shows what arrived on the
 * other side and can set a status or stay silent. The remaining tests cover failures to connect,
 * stalls, and the lifetimes of requests and client.
 */
#include "platform/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RecordingHttpServer.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Polls the way the frame loop does, until the request is done or limit passed.
// longestPoll: the longest single Poll, which must stay a small part of a frame.
bool PollUntilDone(HttpClient& client, const HttpRequest& request, std::chrono::milliseconds limit = 10s,
                   Clock::duration* longestPoll = nullptr) {
    const auto end = Clock::now() + limit;
    while (!request.Done() && Clock::now() < end) {
        const auto start = Clock::now();
        client.Poll();
        if (longestPoll) *longestPoll = std::max(*longestPoll, Clock::now() - start);
        std::this_thread::sleep_for(1ms);
    }
    // Asked once more, so a request finished by the last Poll counts even when the limit has
    // passed.
    return request.Done();
}

// A port on 127.0.0.1 where nothing listens any more.
int ClosedPort() {
    testing::RecordingHttpServer server;
    const int port = server.port();
    server.Stop();
    return port;
}

TEST(HttpClientTest, PostsTheBodyUnchangedWithItsHeadersAndNoContentType) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> body;
    };
    std::vector<std::uint8_t> large(3 * 1024 * 1024 + 7);
    // The first term alone repeats every 256 bytes; the second shifts the pattern every 4099, so a
    // lost or doubled block shows. Bytes 0 and 256 are both 0, but byte 4352 is 1.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 31 + i / 4099);
    const std::vector<Case> cases{
        {"empty", {}},
        {"text", BytesOf("a=1&b=2")},
        {"bytes with zeros", {0, 0, 255, 1, 0}},
        {"over the expect-continue size", large},
    };
    testing::RecordingHttpServer server;
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = client.Post(server.Url("/uploadmedia"), c.body, {{"filename", "a.jpg"}});
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_EQ(request->result(), HttpResult::Success) << request->Error();
        // Each case is awaited before the next one starts, so the last recorded request belongs to
        // this case.
        const testing::RecordingHttpServer::Received got = server.Requests().back();
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.path, "/uploadmedia");
        EXPECT_EQ(got.Header("filename"), "a.jpg");
        // curl adds a form content type to a POST by default, so its absence has to be brought
        // about by the client.
        EXPECT_FALSE(got.HasHeader("Content-Type")) << got.Header("Content-Type");
        EXPECT_EQ(got.body, std::string(c.body.begin(), c.body.end()));
        EXPECT_EQ(request->Body(), "ok /uploadmedia");
    }
    EXPECT_EQ(server.Requests().size(), cases.size());
}

TEST(HttpClientTest, StatusesOf400AndAboveAreFailuresAndOthersSuccesses) {
    struct Case {
        int status;
        HttpResult result;
    };
    // 399 and 400 mark the two sides of the border. A 302 is a success whose own status is
    // reported.
    const Case cases[] = {
        {200, HttpResult::Success},       {201, HttpResult::Success},       {302, HttpResult::Success},
        {399, HttpResult::Success},       {400, HttpResult::ProtocolError}, {404, HttpResult::ProtocolError},
        {500, HttpResult::ProtocolError},
    };
    testing::RecordingHttpServer server;
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Set before the request is sent; it replaces the status the previous case left for the
        // same path.
        server.AnswerWith("/clearmedia", c.status);
        auto request = client.Post(server.Url("/clearmedia"), {});
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->StatusCode(), c.status);
        EXPECT_EQ(request->Failed(), c.status >= 400);
        EXPECT_EQ(request->Error().empty(), c.status < 400) << request->Error();
    }
}

TEST(HttpClientTest, NoServiceIsAConnectionError) {
    HttpClient client;
    auto request = client.Post("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/uploadmode", BytesOf("x"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_TRUE(request->Failed());
    // No HTTP answer came, so there is no status to report.
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_FALSE(request->Error().empty());
    // A finished request no longer counts as active, even while the caller still holds it.
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(HttpClientTest, AnUnusableUrlFailsWithoutAConnection) {
    HttpClient client;
    // A scheme without a host. Post still returns a request, so the caller finds this failure the
    // same way as any other.
    auto request = client.Post("http://", BytesOf("x"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_FALSE(request->Error().empty());
}

TEST(HttpClientTest, AServiceThatTakesTheBodyAndNeverAnswersStallsIntoAFailure) {
    testing::RecordingHttpServer server;
    server.NeverAnswer();
    HttpClient client;
    // Set before Post, so that it holds for this request.
    client.stallTimeout = 1s;
    const auto start = Clock::now();
    auto request = client.Post(server.Url("/uploadmode"), BytesOf("design"));
    // curl judges the speed over its last few seconds: the stall shows a few seconds late.
    Clock::duration longestPoll{};
    ASSERT_TRUE(PollUntilDone(client, *request, 15s, &longestPoll));
    // Waiting for an answer never holds the frame for longer than the poll budget.
    EXPECT_LT(longestPoll, client.pollBudget + 50ms);
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    // Shows that the failure came from waiting and not at once; the bound is a little under the 1
    // s timeout to allow for coarse timing.
    EXPECT_GE(Clock::now() - start, 900ms);
    // The request reached the server once and was not sent again after the stall.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpClientTest, AConnectionThatIsNeverAcceptedTimesOut) {
    // A listener with a full accept queue leaves further connection attempts unanswered.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The smallest backlog, and nothing here calls accept, so a few connections are enough to fill
    // the queue.
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t length = sizeof address;
    // The port was left at 0 for the system to pick; this writes the real one into address, which
    // the fillers and the URL need.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect the full queue leaves unanswered would otherwise hold up
        // the test. The results of connect are ignored for the same reason.
        const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    // Gives the loopback handshakes time to fill the queue before the client tries.
    std::this_thread::sleep_for(50ms);

    HttpClient client;
    client.connectTimeout = 300ms;
    // Far above the 8 s polling limit, so only the connect timeout can end the request in time.
    client.stallTimeout = 30s;
    auto request = client.Post("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/uploadmode", {});
    // Kept until the sockets are closed, since a failing ASSERT leaves the function at once.
    const bool done = PollUntilDone(client, *request, 8s);
    for (int filler : fillers) close(filler);
    close(listener);
    ASSERT_TRUE(done);
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    // Matches both "Connect" and "connect".
    EXPECT_NE(request->Error().find("onnect"), std::string::npos) << request->Error();
}

TEST(HttpClientTest, ARequestReleasedInFlightIsCancelledAndTheClientGoesOn) {
    testing::RecordingHttpServer server;
    HttpClient client;
    server.NeverAnswer();
    auto abandoned = client.Post(server.Url("/uploadmedia"), BytesOf("first"));
    const auto end = Clock::now() + 5s;
    // Polls until the server has the request, so that it is truly in flight when it is released.
    while (server.Requests().empty() && Clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(client.ActiveCount(), 1u);
    // Dropping the caller's handle ends the transfer right away: the active count is 0 before the
    // next Poll.
    abandoned.reset();
    EXPECT_EQ(client.ActiveCount(), 0u);
    client.Poll();

    // A second server, because the first one stays silent for every later request.
    testing::RecordingHttpServer other;
    auto next = client.Post(other.Url("/restart"), {});
    ASSERT_TRUE(PollUntilDone(client, *next));
    EXPECT_EQ(next->result(), HttpResult::Success);
}

TEST(HttpClientTest, RequestsOutlivingTheirClientEndAsFailures) {
    testing::RecordingHttpServer server;
    server.NeverAnswer();
    std::shared_ptr<HttpRequest> orphan;
    {
        // The inner block destroys the client while the request is still unanswered and held
        // outside.
        HttpClient client;
        orphan = client.Post(server.Url("/uploadchara"), BytesOf("record"));
        client.Poll();
    }
    // Nobody can poll any more, so the client's end must itself have finished the request.
    EXPECT_TRUE(orphan->Done());
    EXPECT_EQ(orphan->result(), HttpResult::ConnectionError);
}

}  // namespace
}  // namespace platform
