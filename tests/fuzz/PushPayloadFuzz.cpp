// Fuzzes what happens when the player opens a push notification: the
// payload's members and the address it names. An input is the list of hosts
// notifications may open (a part with its length) and then the payload's
// members, each a name and a text (parts with their lengths). Whatever
// address is opened must be an https address, without credentials, whose
// host, as the URL parser reads it, is one of the hosts listed.
#include <SDL.h>
#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "platform/PushNotifications.h"

namespace {

std::vector<std::string> g_hosts;
int g_opened = 0;

void DropLogLine(void*, int, SDL_LogPriority, const char*)
{
}

std::string UrlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) {
        return {};
    }
    std::string value = text;
    curl_free(text);
    return value;
}

// Checks the opened address with a parser of its own.
int CheckOpenedUrl(const char* text)
{
    ++g_opened;
    CURLU* const url = curl_url();
    FuzzRequire(url != nullptr && curl_url_set(url, CURLUPART_URL, text, 0) == CURLUE_OK);
    const std::string host = UrlPart(url, CURLUPART_HOST);
    FuzzRequire(UrlPart(url, CURLUPART_SCHEME) == "https");
    FuzzRequire(UrlPart(url, CURLUPART_USER).empty() && UrlPart(url, CURLUPART_PASSWORD).empty());
    FuzzRequire(std::any_of(g_hosts.begin(), g_hosts.end(), [&](const std::string& allowed) {
        return strcasecmp(allowed.c_str(), host.c_str()) == 0;
    }));
    curl_url_cleanup(url);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SDL_LogSetOutputFunction(&DropLogLine, nullptr);
    Zel::SetPushUrlOpener(&CheckOpenedUrl);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    g_hosts = Zel::ParsePushUrlHosts(input.TakePart());
    Zel::StartPushClient({.urlHosts = g_hosts});
    Zel::PushPayload payload;
    while (!input.IsEmpty()) {
        std::string name = input.TakePart();
        payload[std::move(name)] = input.TakePart();
    }
    Zel::ApplicationDidReceiveRemoteNotification(payload, true);
    Zel::ApplicationDidReceiveRemoteNotification(payload, false);
    return 0;
}
