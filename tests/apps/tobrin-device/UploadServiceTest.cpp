/*
 * Drives the upload service over real loopback connections and checks answers, stored files and
 * reported records together. The fixture starts the service on a free port, points an HTTP client
 * at it and collects the records its callback delivers. Ordinary requests go through that client,
 * while requests with odd or missing lengths are written by hand to a raw socket. Refusals must
 * leave neither a record nor a file behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <httplib.h>

#include "../../app/storage/TempFolder.h"
#include "UploadService.h"

namespace app {
namespace {

using app::testing::ReadBytes;
using app::testing::TempFolder;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Every byte value, NUL and CR LF among them, so nothing is read as text on the way.
std::string AllBytes(std::size_t repeat) {
    // Gives 256 bytes per round, so a repeat of 40 makes 10240 bytes.
    std::string bytes;
    for (std::size_t round = 0; round < repeat; ++round)
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    return bytes;
}

std::string FileText(const std::filesystem::path& path) {
    // ReadBytes throws for a missing file, so absence cannot pass for an empty upload.
    const auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// What a raw connection got back: the status line and everything after it.
std::string RawExchange(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {};
    // Applies to each receive: five silent seconds end the wait.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Stays empty if connecting fails or the request is not sent whole, which then fails the
    // caller's check of the status line. MSG_NOSIGNAL turns a send to a closed connection into an
    // error instead of a signal that would end the test program.
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        // Bounded: the service closes after a refusal, and the timeout ends a silent one.
        for (int reads = 0; reads < 64; ++reads) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero means the peer closed and a negative value means a timeout or an error. Both
            // end the exchange and keep what has arrived.
            if (n <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return answer;
}

// A running service over a scratch data folder, with the records it reported.
class UploadServiceTest : public ::testing::Test {
protected:
    void StartService(std::size_t maxBodyBytes = UploadService::MaxBodyBytes) {
        service.emplace(
            scratch.Path(),
            [this](const UploadRecord& record) {
                // The lock lets the callback run on another thread than the one that reads the
                // records.
                const std::lock_guard lock(recordsMutex);
                records.push_back(record);
            },
            maxBodyBytes);
        // Port 0 asks for any free port. The client can be built only afterwards, because Start
        // returns the port really in use.
        port = service->Start("127.0.0.1", 0);
        client.emplace("127.0.0.1", port);
        client->set_connection_timeout(2);
        client->set_read_timeout(5);
    }

    void SetUp() override { StartService(); }

    httplib::Result Post(const std::string& path, const std::string& body, const httplib::Headers& headers = {}) {
        return client->Post(path, headers, body, "application/octet-stream");
    }

    // Returns a copy, so the lock is released before a matcher looks at the records.
    std::vector<UploadRecord> Records() {
        const std::lock_guard lock(recordsMutex);
        return records;
    }

    TempFolder scratch;
    std::optional<UploadService> service;
    std::optional<httplib::Client> client;
    int port = 0;
    std::mutex recordsMutex;
    std::vector<UploadRecord> records;
};

// An empty optional means the header is not sent at all, which differs from sending an empty one.
struct StoreCase {
    std::string path;
    std::optional<std::string> fileNameHeader;
    std::string storedAt;  // relative to the data folder
    std::string recordName;
};

void PrintTo(const StoreCase& upload, std::ostream* out) { *out << upload.path << " " << upload.storedAt; }

// The fixture already derives from the GoogleTest base, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class UploadServiceStores : public UploadServiceTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(UploadServiceStores, TheExactBodyUnderItsName) {
    const StoreCase& upload = GetParam();
    httplib::Headers headers;
    if (upload.fileNameHeader) headers.emplace(UploadService::FileNameHeader, *upload.fileNameHeader);
    const std::string body = AllBytes(40);

    const auto result = Post(upload.path, body, headers);

    // A failed transfer has no response, so the test must stop before reading the status.
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    EXPECT_THAT(result->body, StartsWith("ok"));
    EXPECT_EQ(FileText(scratch / upload.storedAt), body);
    // ElementsAre also fixes the number of records at one. The record's path is the request path,
    // not the place on disk.
    EXPECT_THAT(Records(), ElementsAre(AllOf(Field(&UploadRecord::Path, upload.path),
                                             Field(&UploadRecord::Name, upload.recordName),
                                             Field(&UploadRecord::Bytes, body.size()))));
}

// The first two paths have fixed file names and need no header. For the others "../../etc/passwd"
// shrinks to "passwd" inside the media folder, and the backslash counts as a separator too. A name
// of 255 characters is still accepted, while 256 is refused in a later table.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, UploadServiceStores,
    ::testing::Values(
        StoreCase{"/uploadmode", std::nullopt, "AlbumModeGroupData.data", "AlbumModeGroupData.data"},
        StoreCase{"/uploadchara", std::nullopt, "L2dSyncData.data", "L2dSyncData.data"},
        StoreCase{"/uploadmedia", "a.jpg", "media/a.jpg", "a.jpg"},
        StoreCase{"/uploadcharamedia", "face_custom.png", "CharaTexture/face_custom.png", "face_custom.png"},
        // Only the last path component counts, whichever separator the phone uses.
        StoreCase{"/uploadmedia", "/storage/emulated/0/DCIM/照片 1.jpg", "media/照片 1.jpg", "照片 1.jpg"},
        StoreCase{"/uploadmedia", "../../etc/passwd", "media/passwd", "passwd"},
        StoreCase{"/uploadcharamedia", "C:\\photos\\eye.png", "CharaTexture/eye.png", "eye.png"},
        StoreCase{"/uploadmedia", std::string(255, 'n'), "media/" + std::string(255, 'n'), std::string(255, 'n')}));

TEST_F(UploadServiceTest, CommandsAnswerWithoutStoring) {
    for (const char* path : {"/clearmedia", "/restart"}) {
        const auto result = Post(path, "");
        ASSERT_TRUE(result) << path << ": " << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200) << path;
    }
    EXPECT_THAT(Records(), ElementsAre(Field(&UploadRecord::Path, "/clearmedia"), Field(&UploadRecord::Path, "/restart")));
    // The folder must be wholly empty, so clearing media that was never uploaded may not create
    // the media folder either.
    EXPECT_THAT(scratch.Names(), IsEmpty());
}

TEST_F(UploadServiceTest, ClearMediaEmptiesTheMediaFolderOnly) {
    for (const char* name : {"a.jpg", "b.mp4"}) ASSERT_TRUE(Post("/uploadmedia", "photo", {{"filename", name}}));
    ASSERT_TRUE(Post("/uploadcharamedia", "texture", {{"filename", "eye.png"}}));
    ASSERT_TRUE(Post("/uploadmode", "design"));

    const auto result = Post("/clearmedia", "");

    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // is_empty throws if the path is missing, so the folder itself has to survive the clearing.
    EXPECT_TRUE(std::filesystem::is_empty(scratch / "media"));
    EXPECT_EQ(FileText(scratch / "CharaTexture/eye.png"), "texture");
    EXPECT_EQ(FileText(scratch / "AlbumModeGroupData.data"), "design");
}

TEST_F(UploadServiceTest, ALaterUploadReplacesTheFileWhole) {
    // The second body is much shorter, so writing over the old file without cutting it would leave
    // 4995 stray bytes.
    ASSERT_TRUE(Post("/uploadmedia", std::string(5000, 'a'), {{"filename", "a.jpg"}}));
    ASSERT_TRUE(Post("/uploadmedia", "short", {{"filename", "a.jpg"}}));

    EXPECT_EQ(FileText(scratch / "media/a.jpg"), "short");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch / "media"), {}), 1);
}

// The order a design sync and then a character sync put on the wire is the order recorded.
TEST_F(UploadServiceTest, RecordsFollowTheOrderOfTheRequests) {
    ASSERT_TRUE(Post("/uploadmode", "design"));
    ASSERT_TRUE(Post("/uploadmedia", "bg1", {{"filename", "bg1.jpg"}}));
    ASSERT_TRUE(Post("/uploadmedia", "bg22", {{"filename", "bg2.jpg"}}));
    ASSERT_TRUE(Post("/uploadmedia", "slot0", {{"filename", "slot0.jpg"}}));
    ASSERT_TRUE(Post("/uploadchara", "chara"));
    ASSERT_TRUE(Post("/uploadcharamedia", "tex", {{"filename", "hair.png"}}));

    // The sizes are body lengths: "design" has 6 bytes, "bg22" has 4.
    const auto entry = [](const char* path, const char* name, std::size_t bytes) {
        return AllOf(Field(&UploadRecord::Path, path), Field(&UploadRecord::Name, name),
                     Field(&UploadRecord::Bytes, bytes));
    };
    // Each Post waits for its answer before the next one starts, so the expected order is exact
    // and needs no sorting.
    EXPECT_THAT(Records(), ElementsAre(entry("/uploadmode", "AlbumModeGroupData.data", 6),
                                       entry("/uploadmedia", "bg1.jpg", 3), entry("/uploadmedia", "bg2.jpg", 4),
                                       entry("/uploadmedia", "slot0.jpg", 5),
                                       entry("/uploadchara", "L2dSyncData.data", 5),
                                       entry("/uploadcharamedia", "hair.png", 3)));
}

struct RefusedName {
    const char* what;
    std::optional<std::string> header;  // none: no header at all
};

void PrintTo(const RefusedName& name, std::ostream* out) { *out << name.what; }

// One more fixture with its own parameter type, so its table stays separate from the accepted
// names.
class UploadServiceRefusesName : public UploadServiceTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(UploadServiceRefusesName, WithBadRequestAndStoresNothing) {
    httplib::Headers headers;
    // Spells the header name out, which also ties the test to the name used on the wire.
    if (GetParam().header) headers.emplace("filename", *GetParam().header);

    // Both endpoints that take a name must apply the same rule, so each bad name is tried on both.
    for (const char* path : {"/uploadmedia", "/uploadcharamedia"}) {
        const auto result = Post(path, "body", headers);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 400) << path;
    }
    EXPECT_THAT(Records(), IsEmpty());
    // Stricter than checking for the file: the refusal has to come before a target folder is
    // created.
    EXPECT_THAT(scratch.Names(), IsEmpty());
}

// "photos/" ends in an empty component and "photos/.." in a parent reference, so both are refused
// although a folder name comes first. 256 characters is one more than the longest accepted name.
INSTANTIATE_TEST_SUITE_P(Headers, UploadServiceRefusesName,
                         ::testing::Values(RefusedName{"Missing", std::nullopt}, RefusedName{"Empty", ""},
                                           RefusedName{"Dot", "."}, RefusedName{"DotDot", ".."},
                                           RefusedName{"EndsInDotDot", "photos/.."},
                                           RefusedName{"EndsInSlash", "photos/"},
                                           RefusedName{"Tab", "a\tb.jpg"},
                                           RefusedName{"Delete", "a\x7f.jpg"},
                                           RefusedName{"TooLong", std::string(256, 'n')}),
                         [](const auto& info) { return std::string(info.param.what); });

// Control characters cannot travel in a header over httplib's client, so they are checked here.
TEST(UploadServiceSafeFileName, RefusesControlCharactersAnywhereInTheHeader) {
    // In "dir\x1f/a.jpg" the control character sits in the part that would be cut off, yet the
    // whole header is refused. The last string needs its length of 3, or it would end at the NUL
    // and become plain "a".
    for (const std::string& header : {std::string("a\x01.jpg"), std::string("a\nb.jpg"), std::string("dir\x1f/a.jpg"),
                                     std::string("a.jpg\x7f"), std::string("a\0b", 3)})
        EXPECT_EQ(UploadService::SafeFileName(header), std::nullopt) << header;
    // The accepted case shows that the refusals above are not caused by the separator or by the
    // function always returning nothing.
    EXPECT_EQ(UploadService::SafeFileName("dir/a.jpg"), "a.jpg");
}

// Lengths are judged from the request head, against a small limit so the edge is cheap to reach.
struct LengthCase {
    const char* what;
    std::string head;  // the request head after the request line, without the blank line
    std::string body;
    int status;
};

void PrintTo(const LengthCase& request, std::ostream* out) { *out << request.what; }

// SetUp is overridden without calling the base version, so the service starts once and with the
// small limit.
class UploadServiceLengths : public UploadServiceTest, public ::testing::WithParamInterface<LengthCase> {
protected:
    static constexpr std::size_t Limit = 64;
    void SetUp() override { StartService(Limit); }
};

TEST_P(UploadServiceLengths, AreCheckedBeforeTheBodyIsRead) {
    const LengthCase& request = GetParam();
    // The first line break ends the case's last header and the second makes the blank line that
    // closes the head. Whatever follows is sent as the body, even if it does not match the stated
    // length.
    const std::string answer = RawExchange(port, "POST /uploadmedia HTTP/1.1\r\nHost: device\r\nfilename: a.jpg\r\n" +
                                                     request.head + "\r\n\r\n" + request.body);
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 " + std::to_string(request.status))) << answer;
    // Ties the file to the status: it must exist after 200 and must not exist after any refusal.
    EXPECT_EQ(std::filesystem::exists(scratch / "media/a.jpg"), request.status == 200);
}

// 64 bytes pass and 65 do not. The twenty-digit length does not fit in 64 bits, so it counts as
// malformed with 400 and not as too large with 413. A chunked body states no length and gets 411
// like an absent one. With Expect, the first status line must already be 413, with no 100 before
// it.
INSTANTIATE_TEST_SUITE_P(
    Heads, UploadServiceLengths,
    ::testing::Values(LengthCase{"AtTheLimit", "Content-Length: 64", std::string(64, 'x'), 200},
                      // The body is never sent: the answer must not wait for it.
                      LengthCase{"OverTheLimit", "Content-Length: 65", "", 413},
                      LengthCase{"Huge", "Content-Length: 99999999999999999999", "", 400},
                      LengthCase{"NotANumber", "Content-Length: 12abc", "", 400},
                      LengthCase{"Absent", "Accept: */*", "", 411},
                      LengthCase{"Chunked", "Transfer-Encoding: chunked", "5\r\nhello\r\n0\r\n\r\n", 411},
                      LengthCase{"OverTheLimitWithExpect", "Content-Length: 65\r\nExpect: 100-continue", "", 413}),
    [](const auto& info) { return std::string(info.param.what); });

// 500 * 1024 * 1024 is 524288000, so the stated length is one byte over. This runs against the
// default limit, and no body follows the head.
TEST_F(UploadServiceTest, RefusesABodyOverFiveHundredMebibytesUnread) {
    const std::string answer =
        RawExchange(port, "POST /uploadmode HTTP/1.1\r\nHost: device\r\nContent-Length: 524288001\r\n\r\n");
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 413")) << answer;
    // The announced body is never read, so the connection cannot be reused: later bytes on it
    // would be taken for a new request.
    EXPECT_THAT(answer, HasSubstr("Connection: close"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "AlbumModeGroupData.data"));
}

TEST_F(UploadServiceTest, UnknownPathsAreNotFound) {
    const auto result = Post("/uploadsomething", "x");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    // An unknown path must not reach the callback, so a 404 leaves no trace in the records.
    EXPECT_THAT(Records(), IsEmpty());
}

TEST_F(UploadServiceTest, ATakenPortIsAnError) {
    // The fixture's service holds the port for the whole test. Construction stands outside the
    // check because the error has to come from Start.
    UploadService second(scratch.Path(), nullptr);
    EXPECT_THROW(second.Start("127.0.0.1", port), UploadServiceError);
}

}  // namespace
}  // namespace app
