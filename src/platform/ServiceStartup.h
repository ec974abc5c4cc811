// Start-up of the device services that the game's main calls before the
// runner: push notifications, usage reports and analytics, the second
// report service and cloud saves. Each start-up records what it was given
// and starts its service.
//
// The identifiers, keys and addresses are settings read from environment
// variables. None is built in: a service whose setting is empty stays off
// and sends nothing. They are secrets of the services and are never written
// to any output.
#pragma once

#include <string>

// No identifier or key is built in; the names stay so that the start-up
// reads every setting the same way.
inline constexpr char kDefaultPushApplicationId[] = "";
inline constexpr char kDefaultAnalyticsTrackingId[] = "";
inline constexpr char kDefaultAnalyticsKey[] = "";
inline constexpr char kDefaultAnalyticsApiKey[] = "";
inline constexpr char kDefaultNoOpApplicationId[] = "";
inline constexpr char kDefaultNoOpSignature[] = "";

// Push application identifier (a UUID).
inline constexpr char kPushApplicationIdVariable[] = "ZERUN_PUSH_APP_ID";
// The push service's address that the device registers with, and the
// comma-separated hosts whose https addresses a notification may open.
inline constexpr char kPushEndpointVariable[] = "ZERUN_PUSH_ENDPOINT";
inline constexpr char kPushUrlHostsVariable[] = "ZERUN_PUSH_URL_HOSTS";
// Usage-report tracking identifier, the social-network client's token and
// the analytics API key.
inline constexpr char kAnalyticsTrackingIdVariable[] = "ZERUN_ANALYTICS_TRACKING_ID";
inline constexpr char kAnalyticsKeyVariable[] = "ZERUN_ANALYTICS_KEY";
inline constexpr char kAnalyticsApiKeyVariable[] = "ZERUN_ANALYTICS_API_KEY";
// Application identifier and signature of the second report service.
inline constexpr char kNoOpApplicationIdVariable[] = "ZERUN_NOOP_APP_ID";
inline constexpr char kNoOpSignatureVariable[] = "ZERUN_NOOP_SIGNATURE";
// The folder that stands in for the cloud container; by default a folder
// in the application's folder.
inline constexpr char kCloudContainerVariable[] = "ZERUN_CLOUD_CONTAINER";
inline constexpr char kDefaultCloudContainer[] = "{kApplicationSupportFolderType}\\cloud";
// Where the cloud archive is kept on the device.
inline constexpr char kCloudLocalArchive[] = "{kApplicationSupportFolderType}\\cloud.zip";

// What the start-ups were given.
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
// The second report service does nothing with what it is given.
void StartNoOpService(const char* applicationId, const char* signature);
// The folder, relative to the documents folder, that a cloud archive is
// unpacked into, and whether that folder is deleted first.
void IosCloudInit(const char* unzipFolder, bool deleteBeforeUnzip = false);

const ServiceConfiguration& GetServiceConfiguration();
