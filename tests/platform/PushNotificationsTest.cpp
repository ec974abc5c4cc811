/*
 * Tests push registration and the handling of received notifications. Registration is followed
 * from token and device record to JSON, over HTTP to a small local server, and on to the lines
 * logged for the answer. Notification payloads are checked by the addresses they cause to be
 * opened. The client's settings are process-wide, so each test that needs them calls
 * StartPushClient() first. Requests finish in the background, and WaitForPushRegistrations() must
 * come before the server's record or the log is examined.
 */
#include "platform/PushNotifications.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SdlLogCapture.h"
#include "platform/BundleInfo.h"
#include "support/ScopedEnvironment.h"

namespace {

using Zel::PushSettings;
using Zel::Test::SdlLogCapture;
using Zel::Test::ScopedEnvironment;

// Answers one HTTP request on a port of the loopback address with a fixed
// status and body, and keeps the request it read.
class OneRequestServer {
public:
    OneRequestServer(int status, std::string body)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which lets the system choose a free one.
        // getsockname then reads the chosen port back for Endpoint().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(m_socket, 1) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no loopback socket";
        m_port = ntohs(address.sin_port);
        // The socket is already listening here, so a client that connects before the thread
        // reaches accept waits in the queue. The body is moved into the thread's own function
        // object because the constructor's parameter is gone by the time it is used.
        m_thread = std::thread([this, status, body = std::move(body)] { Serve(status, body); });
    }
    ~OneRequestServer()
    {
        // Wakes the accept when no request came.
        shutdown(m_socket, SHUT_RDWR);
        // The thread must end before the socket is closed. Otherwise it could still be using a
        // descriptor number that the system has given to something else.
        m_thread.join();
        close(m_socket);
    }
    OneRequestServer(const OneRequestServer&) = delete;
    OneRequestServer& operator=(const OneRequestServer&) = delete;

    // The address ends in a slash, so the registration path is added below /push/ and does not
    // replace it.
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/push/"; }
    // Only once the request was answered.
    const std::string& Request() const { return m_request; }

private:
    void Serve(int status, const std::string& body)
    {
        const int connection = accept(m_socket, nullptr, nullptr);
        // The accept fails when the destructor shuts the socket down, and the thread then ends
        // without an answer.
        if (connection < 0)
            return;
        ReadRequest(connection);
        const std::string answer = "HTTP/1.1 " + std::to_string(status) +
                                   " Answer\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body;
        // Without MSG_NOSIGNAL, a client that has already hung up would raise SIGPIPE and end the
        // whole test program.
        send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(connection);
    }

    void ReadRequest(int connection)
    {
        char buffer[4096];
        // The request's length is unknown until its header is complete, so the loop starts with
        // the largest possible value. With the header's end at 120 and a Content-Length of 50, the
        // target becomes 120 + 4 + 50 = 174 bytes.
        std::size_t wanted = std::string::npos;
        while (m_request.size() < wanted) {
            const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
            // A closed or failed connection ends the reading early, leaving whatever has arrived
            // in m_request.
            if (count <= 0)
                return;
            m_request.append(buffer, static_cast<std::size_t>(count));
            const std::size_t headerEnd = m_request.find("\r\n\r\n");
            const std::size_t lengthAt = m_request.find("Content-Length: ");
            // The 16 skips "Content-Length: ", and std::stoul stops at the line end that follows
            // the digits. Waiting for the header's end makes sure that the number isn't read half
            // received.
            if (headerEnd != std::string::npos && lengthAt != std::string::npos)
                wanted = headerEnd + 4 + std::stoul(m_request.substr(lengthAt + 16));
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    std::string m_request;
};

PushSettings RegistrationTo(const std::string& endpoint)
{
    PushSettings settings;
    settings.endpoint = endpoint;
    return settings;
}

// 0x00 and 0x0f would each lose a digit if the bytes were written without padding to two digits.
const std::vector<std::uint8_t> kToken = {0x00, 0x0f, 0x10, 0xa5, 0xff};

TEST(PushRegistration, TheTokenIsLowerCaseHexWithLeadingZeros)
{
    EXPECT_EQ(Zel::PushTokenText(kToken), "000f10a5ff");
    EXPECT_EQ(Zel::PushTokenText({}), "");
}

TEST(PushRegistration, TheRecordIsCompactJsonWithoutMissingMembers)
{
    Zel::PushRegistrationRecord record;
    record.secondsFromGmt = -18000;
    record.enabledTypes = 7;
    record.machine = "x86_64";
    record.bundleIdentifier = "org.example.\"quoted\"\\\n";
    record.deviceToken = "00ff";
    EXPECT_EQ(Zel::PushRegistrationJson(record),
              "{\"seconds_from_gmt\":-18000,\"enabled_types\":7,\"machine\":\"x86_64\","
              "\"bundle_identifier\":\"org.example.\\\"quoted\\\"\\\\\\u000a\","
              "\"device_token\":\"00ff\"}");
}

TEST(PushRegistration, TheRecordDescribesThisDevice)
{
    struct Case {
        const char* language;
        std::optional<std::string> expected;
    };
    // The first entry of the list counts. Its encoding or modifier is cut off and the underscore
    // becomes a hyphen, so "fr_CA.UTF-8:en_US" gives "fr-CA". "C" names no language, so the member
    // stays unset.
    const Case cases[] = {
        {"fr_CA.UTF-8:en_US", "fr-CA"},
        {"de_DE@euro", "de-DE"},
        {"C", std::nullopt},
    };
    const ScopedEnvironment noLcAll("LC_ALL", nullptr);
    const ScopedEnvironment noLcMessages("LC_MESSAGES", nullptr);
    const ScopedEnvironment noLang("LANG", nullptr);
    for (const Case& c : cases) {
        const ScopedEnvironment language("LANGUAGE", c.language);
        const Zel::PushRegistrationRecord record = Zel::MakePushRegistrationRecord(kToken);
        EXPECT_EQ(record.preferredLanguage, c.expected) << c.language;
        EXPECT_EQ(record.deviceToken, "000f10a5ff");
        EXPECT_EQ(record.bundleIdentifier, Zel::kBundleIdentifier);
        EXPECT_EQ(record.enabledTypes, Zel::kPushNotificationTypes);
        EXPECT_TRUE(record.machine && record.systemVersion);
        EXPECT_FALSE(record.apsEnvironment || record.bundleVersion || record.bundleBuild);
    }
}

TEST(PushRegistration, OnlyHttpsOrLoopbackEndpointsAreUsed)
{
    struct Case {
        std::string endpoint;
        std::string url;
    };
    // The path is resolved like a relative link: "/v1/" keeps its last part, while "/v1" has it
    // replaced by "api/register". Plain http is accepted for the loopback hosts but not for
    // another machine.
    const Case cases[] = {
        {"https://push.example.org/v1/", "https://push.example.org/v1/api/register"},
        {"https://push.example.org/v1", "https://push.example.org/api/register"},
        {"https://push.example.org", "https://push.example.org/api/register"},
        {"http://127.0.0.1:8080/relay/", "http://127.0.0.1:8080/relay/api/register"},
        {"http://localhost/", "http://localhost/api/register"},
        {"http://push.example.org/", ""},
        {"ftp://push.example.org/", ""},
        {"push.example.org", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zel::PushRegistrationUrl(c.endpoint), c.url) << c.endpoint;
}

TEST(PushRegistration, NothingIsSentOrLoggedUntilAnEndpointIsSet)
{
    const SdlLogCapture log;
    Zel::StartPushClient(PushSettings{});
    Zel::RegisterWithPlatformForPush();
    EXPECT_FALSE(Zel::RegisterPushDevice(kToken));
    // This endpoint is set but not usable, so the device registration is refused without a log
    // line. It still counts as set for RegisterWithPlatformForPush(), which logs the platform's
    // refusal below.
    Zel::StartPushClient(RegistrationTo("http://push.example.org/"));
    EXPECT_FALSE(Zel::RegisterPushDevice(kToken)) << "plain http off the machine";
    EXPECT_TRUE(log.Lines().empty());

    // With an endpoint, the platform's refusal is logged.
    Zel::RegisterWithPlatformForPush();
    EXPECT_TRUE(log.Contains("Failed to register for remote notifications: "));
}

TEST(PushRegistration, TheRecordIsPostedAndTheAnswerLogged)
{
    struct Case {
        int status;
        std::string body;
        std::optional<std::string> logged;
    };
    const Case cases[] = {
        {200, "{\"errors\":[]}", std::nullopt},
        {200, "{\"errors\":[\"bad token\"]}", "[ZelPush] Response errors: [\"bad token\"]"},
        {500, "oops", "[ZelPush] HTTP status code: 500 response: oops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const SdlLogCapture log;
        OneRequestServer server(c.status, c.body);
        Zel::StartPushClient(RegistrationTo(server.Endpoint()));
        ASSERT_TRUE(Zel::RegisterPushDevice(kToken));
        // The server's thread fills the request text without a lock. It answers only after
        // reading, so once the registration is finished the text no longer changes.
        Zel::WaitForPushRegistrations();

        const std::string& request = server.Request();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(request.rfind("POST /push/api/register HTTP/1.1\r\n", 0), 0u) << request;
        EXPECT_NE(request.find("\r\nContent-Type: application/json\r\n"), std::string::npos);
        const std::string body = request.substr(request.find("\r\n\r\n") + 4);
        // The record is built again for the comparison, so it must come out the same for the same
        // token and device.
        EXPECT_EQ(body, Zel::PushRegistrationJson(Zel::MakePushRegistrationRecord(kToken)));
        if (c.logged)
            EXPECT_EQ(log.Lines(), std::vector<std::string>{*c.logged});
        else
            EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(PushRegistration, AnEndpointNobodyAnswersIsAConnectionError)
{
    std::string endpoint;
    {
        // The server lives just long enough to obtain a port. Its destructor closes the socket at
        // the end of the block, so nobody is listening when the client connects.
        OneRequestServer closed(200, "");
        endpoint = closed.Endpoint();
    }
    const SdlLogCapture log;
    Zel::StartPushClient(RegistrationTo(endpoint));
    ASSERT_TRUE(Zel::RegisterPushDevice(kToken));
    Zel::WaitForPushRegistrations();
    EXPECT_TRUE(log.Contains("[ZelPush] Connection error: "))
        << testing::PrintToString(log.Lines());
}

TEST(PushRegistration, OnlyANonEmptyErrorsListOfAJsonAnswerIsLogged)
{
    struct Case {
        std::string body;
        bool logged;
    };
    // The answer must be valid JSON as a whole: a trailing comma or trailing text rejects it even
    // when the list itself is well formed. Numbers follow JSON's grammar, so 01, 1. and nan fail,
    // while -0.5E+2 passes. An "errors" member inside another object doesn't count. The last case
    // nests 1000 arrays to check that deep input is coped with too.
    const Case cases[] = {
        {"{\"errors\": [ {\"code\": 3} ] }", true},
        {"{\"ok\":true,\"errors\":[1, 2.5e3, null, \"a\\\"b\"]}", true},
        {"{\"errors\":[-0.5E+2, 0, 10]}", true},
        {"{\"errors\": [ ] }", false},
        {"{\"errors\":[nan]}", false},
        {"{\"errors\":[01]}", false},
        {"{\"errors\":[1.]}", false},
        {"{\"errors\":\"text\"}", false},
        {"{\"data\":{\"errors\":[1]}}", false},
        {"{\"errors\":[1],}", false},
        {"{\"errors\":[1]} trailing", false},
        {"[\"errors\"]", false},
        {"not json", false},
        {"", false},
        {std::string(1000, '[') + std::string(1000, ']'), false},
    };
    for (const Case& c : cases) {
        const SdlLogCapture log;
        // The handler is called directly, so the cases need neither a server nor a wait.
        Zel::HandlePushRegistrationResponse(std::nullopt, 200, c.body);
        EXPECT_EQ(log.Contains("[ZelPush] Response errors: "), c.logged) << c.body;
    }
}

std::vector<std::string> g_opened;

int RecordOpenedUrl(const char* url)
{
    // The address is copied into the list, which leaves nothing depending on the caller's pointer,
    // and no browser is started.
    g_opened.emplace_back(url);
    return 0;
}

TEST(PushPayload, OnlyHttpsAddressesOnConfiguredHostsAreOpened)
{
    struct Case {
        Zel::PushPayload payload;
        std::vector<std::string> opened;
        const char* logged;
    };
    // Hosts are compared without regard to letter case, but the address is opened exactly as
    // received. Text before an @ is user information, not the host, and its presence is refused
    // even when the host is a configured one. When both members are present, "url" is used and
    // "apple_id" is left alone.
    const Case cases[] = {
        {{{"url", "https://News.Example.org/page?a=1"}}, {"https://News.Example.org/page?a=1"}, ""},
        {{{"url", "https://news.example.org/"}, {"apple_id", "123"}},
         {"https://news.example.org/"},
         ""},
        {{{"url", "http://news.example.org/"}}, {}, "[ZelPush] Refused to open"},
        {{{"url", "https://evil.example.org/"}}, {}, "[ZelPush] Refused to open"},
        {{{"url", "https://news.example.org@evil.example.org/"}}, {}, "[ZelPush] Refused to open"},
        {{{"url", "https://user@news.example.org/"}}, {}, "[ZelPush] Refused to open"},
        {{{"url", "javascript:alert(1)"}}, {}, "[ZelPush] Refused to open"},
        {{{"apple_id", "123"}}, {}, "[ZelPush] Failed to load product 123: "},
        {{{"other", "x"}}, {}, ""},
    };
    PushSettings settings;
    // Blanks around the names and the empty item between the commas must not spoil the list.
    settings.urlHosts = Zel::ParsePushUrlHosts(" news.example.org , ,other.example.org");
    Zel::StartPushClient(settings);
    const Zel::UrlOpener previous = Zel::SetPushUrlOpener(&RecordOpenedUrl);
    for (const Case& c : cases) {
        g_opened.clear();
        // One capture spans both calls, so a case that expects no line also proves that the call
        // with the game in front logs nothing.
        const SdlLogCapture log;
        Zel::ApplicationDidReceiveRemoteNotification(c.payload, true);
        EXPECT_TRUE(g_opened.empty()) << "the game is in front";
        Zel::ApplicationDidReceiveRemoteNotification(c.payload, false);
        EXPECT_EQ(g_opened, c.opened);
        if (*c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        else
            EXPECT_TRUE(log.Lines().empty());
    }
    // The opener is process-wide, so the earlier one is put back for whatever runs next.
    Zel::SetPushUrlOpener(previous);
}

} // namespace
