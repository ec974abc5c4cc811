/*
 * Registers a device token with an HTTP endpoint and acts on the payloads of received
 * notifications. StartPushClient must store the settings first, since registration takes its
 * endpoint from them and payload handling its permitted hosts. A registration is turned into a URL
 * and a JSON text on the calling thread, then posted on a thread of its own, whose outcome is only
 * logged. A payload's address is opened only after it passes the scheme, credential and host
 * checks. One mutex guards the settings, the opener and the list of request threads, and is
 * released before slow work such as joining or opening.
 */
#include "platform/PushNotifications.h"

#include <SDL.h>
#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <sys/utsname.h>
#include <thread>
#include <utility>

#include "platform/BundleInfo.h"
#include "platform/DeviceServices.h"

namespace Zel {

namespace {

constexpr char kPlatformHasNoPushService[] =
    "remote notifications are not available on this platform";
constexpr char kPlatformHasNoStore[] = "no store on this platform";

// A registration's answer is a short JSON object; a longer one is cut off
// and counts as a connection error.
constexpr std::size_t kMaxResponseBytes = 64 * 1024;
// Limits the whole transfer, not just the connection, and so also bounds how long joining a
// request thread waits on the network.
constexpr long kRequestTimeoutSeconds = 30;
constexpr long kHttpOk = 200;
// Loopback addresses never leave the machine, so a plain-http endpoint is
// accepted there (a local relay) and never sent through a proxy.
constexpr const char* kLoopbackHosts[] = {"127.0.0.1", "localhost", "[::1]"};
// The IPv6 address has no brackets here, unlike in the host list above, which is compared with
// hosts as the URL parser returns them.
constexpr char kLoopbackNoProxy[] = "127.0.0.1,localhost,::1";
// The JSON nesting a registration answer is read to; deeper is refused.
constexpr int kMaxJsonDepth = 64;
constexpr std::string_view kJsonSpace = " \t\r\n";
// The characters of numbers, true, false and null.
constexpr std::string_view kJsonScalarCharacters = "0123456789+-.eEtrufalsn";

// Shared by every caller; lock must be held for access to any other member. A request thread works
// on its own copies and never takes the lock, so joining it cannot wait on the state.
struct PushState {
    std::mutex lock;
    PushSettings settings;
    UrlOpener opener = &SDL_OpenURL;
    // Joined by WaitForPushRegistrations, or at exit.
    std::vector<std::jthread> requests;
};

PushState& State()
{
    static PushState state;
    return state;
}

// Returns a copy, so callers can use the settings at length without holding the lock.
PushSettings CurrentSettings()
{
    PushState& state = State();
    std::lock_guard guard(state.lock);
    return state.settings;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Gives no value when the part is absent, which OpenableUrl relies on to detect a user name or
// password. libcurl allocates the text, so it is copied and then released with curl_free.
std::optional<std::string> UrlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return std::nullopt;
    std::string result = text;
    curl_free(text);
    return result;
}

UrlHandle ParseUrl(const std::string& text)
{
    UrlHandle url(curl_url());
    if (!url || text.empty() ||
        curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return nullptr;
    return url;
}

bool SameHost(const std::string& host, const std::string& other)
{
    return strcasecmp(host.c_str(), other.c_str()) == 0;
}

bool IsLoopbackHost(const std::string& host)
{
    return std::any_of(std::begin(kLoopbackHosts), std::end(kLoopbackHosts),
                       [&](const char* loopback) { return SameHost(host, loopback); });
}

void AppendJsonString(std::string& json, const std::string& text)
{
    json += '"';
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the test for
        // control characters below; the cast keeps it as 195, so it is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            std::array<char, 7> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", byte);
            json += escaped.data();
        } else {
            json += c;
        }
    }
    json += '"';
}

// Walks a JSON text to find the top-level object's "errors" member; the text
// must be JSON throughout, as an answer that is not JSON lists no errors.
class JsonErrorsFinder {
public:
    // Only a view is kept, so the text must outlive both the finder and the view that Find
    // returns, which points into that same text.
    explicit JsonErrorsFinder(std::string_view text) : m_text(text) {}

    // The "errors" member's text when it is a non-empty list.
    std::optional<std::string_view> Find()
    {
        SkipSpace();
        // The top level must be an object; a bare list or scalar lists no errors even when it is
        // well formed.
        if (!Peek('{') || !SkipValue(0))
            return std::nullopt;
        SkipSpace();
        // Anything but white space after the closing brace makes the whole text invalid, even if
        // an errors member was already seen.
        if (m_position != m_text.size() || !IsNonEmptyList(m_errors))
            return std::nullopt;
        return m_errors;
    }

private:
    // A list already read whole, so '[' then anything but ']' means a member.
    static bool IsNonEmptyList(std::string_view value)
    {
        // m_errors stays empty when the member was absent, so that case ends here too.
        if (value.empty() || value.front() != '[')
            return false;
        // For "[ ]" the search from index 1 stops at the bracket at index 2, so the list is empty;
        // for "[ 1]" it stops at the digit.
        const std::size_t next = value.find_first_not_of(kJsonSpace, 1);
        return next != std::string_view::npos && value[next] != ']';
    }

    bool Peek(char c) const { return m_position < m_text.size() && m_text[m_position] == c; }

    // Skips white space and consumes c only if it comes next. On a mismatch the space stays
    // skipped but c's place is untouched, so another character can be tried.
    bool Take(char c)
    {
        SkipSpace();
        if (!Peek(c))
            return false;
        ++m_position;
        return true;
    }

    void SkipSpace()
    {
        while (m_position < m_text.size() &&
               kJsonSpace.find(m_text[m_position]) != std::string_view::npos)
            ++m_position;
    }

    // Reads one value of any kind and leaves m_position just after it. The top-level object has
    // depth 0 and each nested value one more; the limit bounds the recursion, so a hostile run of
    // brackets cannot exhaust the stack.
    bool SkipValue(int depth)
    {
        SkipSpace();
        if (m_position >= m_text.size() || depth > kMaxJsonDepth)
            return false;
        switch (m_text[m_position]) {
        case '{':
            return SkipObject(depth);
        case '[':
            return SkipList(depth);
        case '"':
            return SkipString();
        default:
            return SkipScalar();
        }
    }

    bool SkipObject(int depth)
    {
        // Steps over the opening brace that SkipValue saw. The empty object is handled first
        // because the loop below demands a key, which also refuses a trailing comma as in
        // {"a":1,}.
        ++m_position;
        if (Take('}'))
            return true;
        do {
            SkipSpace();
            const std::size_t keyStart = m_position;
            if (!Peek('"') || !SkipString())
                return false;
            // The comparison includes the quotes and uses the raw text. Depth 0 keeps a nested
            // member, as in {"a":{"errors":[1]}}, from counting.
            const bool isErrors =
                depth == 0 && m_text.substr(keyStart, m_position - keyStart) == "\"errors\"";
            if (!Take(':'))
                return false;
            SkipSpace();
            const std::size_t valueStart = m_position;
            if (!SkipValue(depth + 1))
                return false;
            // If the key is repeated, the last value replaces the earlier ones.
            if (isErrors)
                m_errors = m_text.substr(valueStart, m_position - valueStart);
        } while (Take(','));
        return Take('}');
    }

    bool SkipList(int depth)
    {
        // As with objects, "[]" is accepted before the loop, and "[1,]" fails because a value must
        // follow the comma.
        ++m_position;
        if (Take(']'))
            return true;
        do {
            if (!SkipValue(depth + 1))
                return false;
        } while (Take(','));
        return Take(']');
    }

    bool SkipString()
    {
        ++m_position;
        while (m_position < m_text.size()) {
            const char c = m_text[m_position++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            // Steps over the escaped character so that an escaped quote does not end the string. A
            // backslash at the very end puts m_position one past the text; the loop then stops,
            // and the false result ends the whole walk before the position is used again.
            if (c == '\\')
                ++m_position;
        }
        return false;
    }

    // Numbers, true, false and null: a run of the characters they use, which
    // must then be one of the words or a number as JSON writes it.
    bool SkipScalar()
    {
        // If no scalar character is found, the word is empty and is refused, so a missing value as
        // in {"a":} fails and the walk cannot stall.
        const std::size_t start = m_position;
        while (m_position < m_text.size() &&
               kJsonScalarCharacters.find(m_text[m_position]) != std::string_view::npos)
            ++m_position;
        const std::string_view word = m_text.substr(start, m_position - start);
        return word == "true" || word == "false" || word == "null" || IsJsonNumber(word);
    }

    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    static bool IsJsonNumber(std::string_view word)
    {
        std::size_t at = 0;
        // Advances over a run of digits and returns its length, so that each caller can demand at
        // least one.
        const auto digits = [&] {
            const std::size_t first = at;
            while (at < word.size() && word[at] >= '0' && word[at] <= '9')
                ++at;
            return at - first;
        };
        if (at < word.size() && word[at] == '-')
            ++at;
        // Noted before the digits are consumed: "0" and "0.5" pass, but "01" has two whole digits
        // starting with zero and is refused.
        const bool leadingZero = at < word.size() && word[at] == '0';
        const std::size_t whole = digits();
        if (whole == 0 || (leadingZero && whole > 1))
            return false;
        if (at < word.size() && word[at] == '.') {
            ++at;
            if (digits() == 0)
                return false;
        }
        if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
            ++at;
            if (at < word.size() && (word[at] == '+' || word[at] == '-'))
                ++at;
            if (digits() == 0)
                return false;
        }
        // Leftover characters mean it was no number: "1-2" stops at index 1 of 3. For "-0.5e+3"
        // the parts end at 2, 4 and 7, the full length.
        return at == word.size();
    }

    std::string_view m_text;
    std::size_t m_position = 0;
    std::string_view m_errors;
};

// The first language the user named, in the platform's form ("en-US"): the
// locale's language and region without its encoding or modifier. The C and
// POSIX locales name no language.
std::optional<std::string> PreferredLanguageTag()
{
    // Takes a copy of each entry since it is cut and rewritten: "de_DE.UTF-8" becomes "de_DE" and
    // then "de-DE". An entry that names no language is passed over in favour of the next.
    for (std::string language : GetEnvironmentLanguages()) {
        language = language.substr(0, language.find_first_of(".@"));
        if (language.empty() || language == "C" || language == "POSIX")
            continue;
        std::replace(language.begin(), language.end(), '_', '-');
        return language;
    }
    return std::nullopt;
}

// Positive east of Greenwich and including daylight saving in force now, so two hours ahead gives
// 7200. Zero also stands for a failed conversion.
long SecondsFromGmt()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

// libcurl's write callback, called once per received piece. Returning fewer bytes than were
// offered makes the transfer fail with a write error: with 60000 bytes held, a piece of 6000 would
// pass 65536, so 0 is returned and nothing is added.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* target)
{
    auto& body = *static_cast<std::string*>(target);
    const std::size_t length = size * count;
    if (body.size() + length > kMaxResponseBytes)
        return 0;
    body.append(data, length);
    return length;
}

// Runs on the caller's thread before a request thread starts, so the global set-up is complete
// before any transfer here uses libcurl. Concurrent first callers wait for the one that does the
// work.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Body of a request thread. It blocks until the transfer ends and reports exactly one outcome
// through HandlePushRegistrationResponse: an error text, or a status with the body.
void PostRegistration(const std::string& url, const std::string& json)
{
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    std::unique_ptr<curl_slist, HeaderListDeleter> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"));
    // A header with no value removes it from the request, so libcurl does not send "Expect:
    // 100-continue" and wait for an interim reply before a larger body.
    if (headers)
        headers.reset(curl_slist_append(headers.release(), "Expect:"));
    if (!curl || !headers) {
        HandlePushRegistrationResponse("cannot make the request", 0, std::string());
        return;
    }
    // The body and the error buffer are written during the transfer, so they must live until it
    // has finished.
    std::string body;
    std::array<char, CURL_ERROR_SIZE> error{};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // Keeps the transfer to the two schemes that PushRegistrationUrl can let through, whatever
    // else libcurl was built to speak.
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, kLoopbackNoProxy);
    // Stops libcurl from using signals for time-outs, which is necessary when transfers run on
    // several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, kRequestTimeoutSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    // libcurl keeps the pointer and does not copy the text, so json must stay unchanged until the
    // transfer is done. Setting this option also makes the request a POST.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, json.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json.size()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error.data());

    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        // The buffer's text is more specific but can be empty for some failures; the general text
        // for the code then takes its place.
        HandlePushRegistrationResponse(error[0] ? error.data() : curl_easy_strerror(result), 0,
                                       std::string());
        return;
    }
    // A completed transfer can still carry an HTTP error, so the status is passed on to be judged.
    // Redirects are not followed by default and arrive here as their own status.
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    HandlePushRegistrationResponse(std::nullopt, status, body);
}

// Whether a notification may open this address, and if so the address as
// the URL parser reads it, so that the system opens what was checked.
std::optional<std::string> OpenableUrl(const std::string& text, const PushSettings& settings)
{
    const UrlHandle url = ParseUrl(text);
    if (!url)
        return std::nullopt;
    const std::optional<std::string> scheme = UrlPart(url.get(), CURLUPART_SCHEME);
    const std::optional<std::string> host = UrlPart(url.get(), CURLUPART_HOST);
    // Credentials in an address are a known way to make it read as another
    // host.
    if (!scheme || *scheme != "https" || !host || UrlPart(url.get(), CURLUPART_USER) ||
        UrlPart(url.get(), CURLUPART_PASSWORD))
        return std::nullopt;
    const bool allowed =
        std::any_of(settings.urlHosts.begin(), settings.urlHosts.end(),
                    [&](const std::string& allowedHost) { return SameHost(*host, allowedHost); });
    if (!allowed)
        return std::nullopt;
    return UrlPart(url.get(), CURLUPART_URL);
}

} // namespace

// Splits at commas, trims spaces and drops empty entries, so "one, ,two" gives "one" and "two".
// Other white space is kept as part of the name.
std::vector<std::string> ParsePushUrlHosts(std::string_view list)
{
    std::vector<std::string> hosts;
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        std::string_view host = list.substr(0, comma);
        // Removes the entry and its comma, clamped for the last entry, which has none: "one, two"
        // first loses 4 characters, then " two" has length 4 and the clamp turns 5 into 4, ending
        // the loop.
        list.remove_prefix(std::min(comma + 1, list.size()));
        while (!host.empty() && host.front() == ' ')
            host.remove_prefix(1);
        while (!host.empty() && host.back() == ' ')
            host.remove_suffix(1);
        if (!host.empty())
            hosts.emplace_back(host);
    }
    return hosts;
}

void StartPushClient(const PushSettings& settings)
{
    {
        // The inner scope releases the lock before the logging below. A second call replaces the
        // settings for later calls, while a request already started keeps the URL it was given.
        PushState& state = State();
        std::lock_guard guard(state.lock);
        state.settings = settings;
    }
    // The client's permission prompt: a desktop shows remote notifications
    // to nobody, so the answer is no.
    if (!settings.applicationId.empty())
        SDL_Log("User accepted notifications: %d", 0);
}

// Reports failure at once through the callback when an endpoint is configured; with none,
// registration is not in use and nothing is reported.
void RegisterWithPlatformForPush()
{
    if (!CurrentSettings().endpoint.empty())
        ApplicationDidFailToRegisterForRemoteNotifications(kPlatformHasNoPushService);
}

// Two lower-case digits per byte, high half first, so the bytes 0x1A 0x05 become "1a05". An empty
// token gives an empty text.
std::string PushTokenText(std::span<const std::uint8_t> token)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(token.size() * 2);
    for (const std::uint8_t byte : token) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

PushRegistrationRecord MakePushRegistrationRecord(std::span<const std::uint8_t> token)
{
    PushRegistrationRecord record;
    record.secondsFromGmt = SecondsFromGmt();
    // No permission prompt stands between the request and the types.
    record.enabledTypes = kPushNotificationTypes;
    utsname system{};
    // If uname fails, neither member is set here, and PushRegistrationJson omits members without a
    // value.
    if (uname(&system) == 0) {
        std::array<char, sizeof(system.machine)> machine{};
        GetHardwareModel(machine.data(), machine.size());
        record.machine = machine.data();
        record.systemVersion = system.release;
    }
    record.bundleIdentifier = kBundleIdentifier;
    record.preferredLanguage = PreferredLanguageTag();
    record.deviceToken = PushTokenText(token);
    return record;
}

// Numbers come first, unquoted, so every later member can begin with a comma. Optional members
// without a value are left out instead of being written as null; the device token is written even
// when empty.
std::string PushRegistrationJson(const PushRegistrationRecord& record)
{
    std::string json = "{\"seconds_from_gmt\":" + std::to_string(record.secondsFromGmt) +
                       ",\"enabled_types\":" + std::to_string(record.enabledTypes);
    // Points at the record's own members to avoid copying them, which is valid because the record
    // outlives the loop.
    const std::pair<const char*, const std::optional<std::string>*> members[] = {
        {"machine", &record.machine},
        {"system_version", &record.systemVersion},
        {"bundle_identifier", &record.bundleIdentifier},
        {"bundle_version", &record.bundleVersion},
        {"bundle_build", &record.bundleBuild},
        {"preferred_language", &record.preferredLanguage},
        {"aps_environment", &record.apsEnvironment},
    };
    for (const auto& [key, value] : members) {
        if (!*value)
            continue;
        json += ",\"";
        json += key;
        json += "\":";
        AppendJsonString(json, **value);
    }
    json += ",\"device_token\":";
    AppendJsonString(json, record.deviceToken);
    json += '}';
    return json;
}

std::string PushRegistrationUrl(const std::string& endpoint)
{
    const UrlHandle url = ParseUrl(endpoint);
    if (!url)
        return std::string();
    const std::optional<std::string> scheme = UrlPart(url.get(), CURLUPART_SCHEME);
    const std::optional<std::string> host = UrlPart(url.get(), CURLUPART_HOST);
    const bool allowed =
        scheme && host && (*scheme == "https" || (*scheme == "http" && IsLoopbackHost(*host)));
    // The handle already holds the endpoint, and libcurl resolves a relative reference set on it
    // against that URL, keeping the scheme, host and port just checked.
    if (!allowed || curl_url_set(url.get(), CURLUPART_URL, kPushRegisterPath, 0) != CURLUE_OK)
        return std::string();
    return UrlPart(url.get(), CURLUPART_URL).value_or(std::string());
}

// Called from request threads, and touches no shared state. A connection error takes precedence
// over the other arguments; any status but 200, including other successes such as 201, is logged
// with its body.
void HandlePushRegistrationResponse(const std::optional<std::string>& connectionError, long status,
                                    const std::string& body)
{
    if (connectionError) {
        SDL_Log("[ZelPush] Connection error: %s", connectionError->c_str());
        return;
    }
    if (status != kHttpOk) {
        SDL_Log("[ZelPush] HTTP status code: %ld response: %s", status, body.c_str());
        return;
    }
    if (const std::optional<std::string_view> errors = JsonErrorsFinder(body).Find()) {
        // The view points into body and has no terminator at its end, so it is copied before being
        // printed with %s.
        const std::string text(*errors);
        SDL_Log("[ZelPush] Response errors: %s", text.c_str());
    }
}

// True means that a request was started, not that the server accepted it. False means the endpoint
// was empty or refused, and no thread was made.
bool RegisterPushDevice(std::span<const std::uint8_t> token)
{
    const std::string url = PushRegistrationUrl(CurrentSettings().endpoint);
    if (url.empty())
        return false;
    std::string json = PushRegistrationJson(MakePushRegistrationRecord(token));
    InitCurlOnce();
    PushState& state = State();
    std::lock_guard guard(state.lock);
    // The thread owns copies of both texts because it can outlive this call. Finished threads stay
    // in the list until WaitForPushRegistrations or exit joins them.
    state.requests.emplace_back(
        [url, json = std::move(json)] { PostRegistration(url, json); });
    return true;
}

void WaitForPushRegistrations()
{
    std::vector<std::jthread> requests;
    {
        PushState& state = State();
        std::lock_guard guard(state.lock);
        // Moves the threads out under the lock; the local list joins them when it is destroyed,
        // after the guard is gone. Other calls are thus not held up by a slow request, and one
        // started meanwhile is left for the next wait.
        requests.swap(state.requests);
    }
}

void ApplicationDidFailToRegisterForRemoteNotifications(const std::string& error)
{
    SDL_Log("Failed to register for remote notifications: %s", error.c_str());
}

// An address takes precedence over a product: once "url" is present, "apple_id" is not looked at,
// even if the address is refused.
void HandlePushPayload(const PushPayload& payload)
{
    const PushSettings settings = CurrentSettings();
    if (const auto url = payload.find("url"); url != payload.end()) {
        const std::optional<std::string> openable = OpenableUrl(url->second, settings);
        if (!openable) {
            SDL_Log("[ZelPush] Refused to open %s", url->second.c_str());
            return;
        }
        UrlOpener opener = nullptr;
        {
            PushState& state = State();
            std::lock_guard guard(state.lock);
            // Copied so that the opener runs without the lock and may itself call functions that
            // take it.
            opener = state.opener;
        }
        // Passes the parser's form of the address, not the payload's text, so what is opened is
        // what was checked.
        opener(openable->c_str());
        return;
    }
    if (const auto product = payload.find("apple_id"); product != payload.end())
        SDL_Log("[ZelPush] Failed to load product %s: %s", product->second.c_str(),
                kPlatformHasNoStore);
}

void ApplicationDidReceiveRemoteNotification(const PushPayload& payload, bool applicationActive)
{
    // A payload that arrives while the application is active is dropped, so it does not open an
    // address over a running game.
    if (!applicationActive)
        HandlePushPayload(payload);
}

// Returns the previous opener so the caller can restore it. A payload that has already copied the
// old opener still uses it.
UrlOpener SetPushUrlOpener(UrlOpener opener)
{
    PushState& state = State();
    std::lock_guard guard(state.lock);
    return std::exchange(state.opener, opener);
}

} // namespace Zel
