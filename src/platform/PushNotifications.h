// Push notifications: the push client's start-up, the registration of the
// device with the game's push service (one JSON POST over HTTP), and what
// happens when the player opens a notification. The service start-up of the
// game's main starts it. A desktop has no remote-notification service, so
// the platform never hands over a device token; registration then fails and
// says so. Everything stays off until the push service's address is set.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zel {

// The notification types asked for at registration: badge 1, sound 2,
// alert 4.
constexpr unsigned kPushNotificationTypes = 7;
// The registration's path, taken relative to the push service's address.
inline constexpr char kPushRegisterPath[] = "api/register";

struct PushSettings {
    // The push client's application identifier; empty leaves the client off.
    std::string applicationId;
    // The push service's address: https, or http to the loopback address
    // (a local relay); empty leaves registration off.
    std::string endpoint;
    // The only hosts whose https addresses a notification may open.
    std::vector<std::string> urlHosts;
};

// The hosts of a comma-separated list, spaces trimmed, empty items dropped.
std::vector<std::string> ParsePushUrlHosts(std::string_view list);

// Keeps the settings for the later calls and starts the push client when
// it has an application identifier. A new call replaces the settings.
void StartPushClient(const PushSettings& settings);
// Asks the platform for remote notifications when registration is on (the
// endpoint is set). This platform has no remote-notification service, so
// the answer is always ApplicationDidFailToRegisterForRemoteNotifications.
void RegisterWithPlatformForPush();

// What the device tells the push service; members without a value are left
// out of the JSON text.
struct PushRegistrationRecord {
    long secondsFromGmt = 0;
    unsigned enabledTypes = 0;
    std::optional<std::string> machine;
    std::optional<std::string> systemVersion;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> bundleVersion;
    std::optional<std::string> bundleBuild;
    std::optional<std::string> preferredLanguage;
    std::optional<std::string> apsEnvironment;
    std::string deviceToken;
};

// Two lower-case hexadecimal digits per byte, no separators.
std::string PushTokenText(std::span<const std::uint8_t> token);
// The record of this device for the token. The running program carries no
// signed entitlements here, so "aps_environment" is never filled; the build
// has no version, so neither are the bundle version and build.
PushRegistrationRecord MakePushRegistrationRecord(std::span<const std::uint8_t> token);
// The record as compact JSON, members in the record's order.
std::string PushRegistrationJson(const PushRegistrationRecord& record);

// The registration's address: kPushRegisterPath resolved against the
// endpoint; empty when the endpoint is not an address registration may go
// to.
std::string PushRegistrationUrl(const std::string& endpoint);

// Logs the answer to a registration: a connection error, the errors a 200
// answer lists, or any other status with its body.
void HandlePushRegistrationResponse(const std::optional<std::string>& connectionError, long status,
                                    const std::string& body);

// What the platform calls with the device token: posts the device's record
// to the push service on a thread of its own, where the answer is logged.
// False when nothing was sent: no endpoint, or one registration may not go
// to.
bool RegisterPushDevice(std::span<const std::uint8_t> token);
// Waits for every posted registration to be answered.
void WaitForPushRegistrations();

// The platform's answer when registration failed.
void ApplicationDidFailToRegisterForRemoteNotifications(const std::string& error);

// A notification's payload: its top-level text members.
using PushPayload = std::map<std::string, std::string>;

// Opens what a notification names: its "url", when that is an https address
// on one of the configured hosts, or else its "apple_id" store product,
// which this platform has no store to show.
void HandlePushPayload(const PushPayload& payload);
// A notification the player opened (the game was not in front) is handled;
// one that arrives while the game is in front is not.
void ApplicationDidReceiveRemoteNotification(const PushPayload& payload, bool applicationActive);

// Opens an address with the system; returns 0 on success. The default is
// SDL_OpenURL. Returns the previous opener.
using UrlOpener = int (*)(const char* url);
UrlOpener SetPushUrlOpener(UrlOpener opener);

} // namespace Zel
