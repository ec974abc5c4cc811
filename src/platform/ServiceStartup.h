// Start-up of the device services that the game's main calls before the
// runner: push notifications, usage reports and analytics, the second
// report service and cloud saves. On this platform none of them has a
// service to talk to yet: each start-up records the configuration it was
// given and sends nothing. The identifiers and keys are settings: the
// defaults below, each replaceable by an environment variable. They are
// secrets of the services and are never written to any output.
#pragma once

#include <string>

// Push application identifier (a UUID).
inline constexpr char kDefaultPushApplicationId[] = "3e7c91b4-5a06-4d1e-b3c8-70a2e4c9d153";
// Usage-report tracking identifier: the service's account prefix, a hyphen
// and the account and property numbers.
inline constexpr char kDefaultAnalyticsTrackingId[] = "UR-4719160-27";
// Client token of the social-network report client.
inline constexpr char kDefaultAnalyticsKey[] = "7b3c0e95a1d4f2687c0b9e3a5d1f4c28";
inline constexpr char kDefaultAnalyticsApiKey[] = "Q4JW7VCX3PLD9FYB6HSE";
// Application identifier and signature of the second report service.
inline constexpr char kDefaultNoOpApplicationId[] = "a3c9f0e2b71d48e6c05b9a13";
inline constexpr char kDefaultNoOpSignature[] = "0f3a7e52c9b18d46a0e7f3c25b9d81a6e40c7f13";

inline constexpr char kPushApplicationIdVariable[] = "ZERUN_PUSH_APP_ID";
inline constexpr char kAnalyticsTrackingIdVariable[] = "ZERUN_ANALYTICS_TRACKING_ID";
inline constexpr char kAnalyticsKeyVariable[] = "ZERUN_ANALYTICS_KEY";
inline constexpr char kAnalyticsApiKeyVariable[] = "ZERUN_ANALYTICS_API_KEY";
inline constexpr char kNoOpApplicationIdVariable[] = "ZERUN_NOOP_APP_ID";
inline constexpr char kNoOpSignatureVariable[] = "ZERUN_NOOP_SIGNATURE";

// What the start-ups were given, for the services to use once they exist.
struct ServiceConfiguration {
    bool pushStarted = false;
    std::string pushApplicationId;
    bool pushRegistered = false;

    bool analyticsStarted = false;
    std::string analyticsTrackingId;
    std::string analyticsClientToken;
    std::string analyticsApiKey;

    bool noOpStarted = false;
    std::string noOpApplicationId;
    std::string noOpSignature;

    bool cloudStarted = false;
    std::string cloudUnzipFolder;
    bool cloudDeleteBeforeUnzip = false;
};

// The environment variable's value when it is set and not empty, else the
// default.
std::string GetServiceSetting(const char* variable, const char* defaultValue);

void StartPushService(const char* applicationId);
void RegisterForPushNotifications();
void StartAnalytics(const char* trackingId, const char* clientToken, const char* apiKey);
void StartNoOpService(const char* applicationId, const char* signature);
// The folder, relative to the documents folder, that a cloud archive is
// unpacked into, and whether that folder is deleted first.
void IosCloudInit(const char* unzipFolder, bool deleteBeforeUnzip = false);

const ServiceConfiguration& GetServiceConfiguration();
