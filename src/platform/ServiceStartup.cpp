/*
 * Copies what the game's main hands over into one shared configuration record, then passes it on
 * to the service's own start function. Push and cloud saves also read settings from environment
 * variables; the second report service is only recorded. Null texts become empty strings on the
 * way in, so the later code handles only real strings. The record has no lock around it.
 */
#include "platform/ServiceStartup.h"

#include <cstdlib>

#include "platform/CloudSaves.h"
#include "platform/DisplayMetrics.h"
#include "platform/PushNotifications.h"
#include "platform/UsageReports.h"
#include "platform/WinRuntime.h"

namespace {

ServiceConfiguration g_configuration;

std::string TextOrEmpty(const char* text)
{
    return text ? std::string(text) : std::string();
}

// The device path of a name in the application's folder.
std::string DevicePath(const char* name)
{
    char path[Zel::kMaxPathBuffer];
    return Zel::TranslateWindowsPathChecked(name, path, sizeof(path)) ? std::string(path)
                                                                       : std::string();
}

std::string CloudContainerFolder()
{
    // The two sources differ in form: a folder from the environment is used exactly as written,
    // while the built-in default is a Windows-style pattern that must go through DevicePath. That
    // is why the default is not passed to GetServiceSetting here.
    const std::string folder = GetServiceSetting(kCloudContainerVariable, "");
    return folder.empty() ? DevicePath(kDefaultCloudContainer) : folder;
}

} // namespace

std::string GetServiceSetting(const char* variable, const char* defaultValue)
{
    const char* const value = variable ? std::getenv(variable) : nullptr;
    return value && *value ? std::string(value) : TextOrEmpty(defaultValue);
}

void StartPushService(const char* applicationId)
{
    g_configuration.pushStarted = true;
    g_configuration.pushApplicationId = TextOrEmpty(applicationId);

    Zel::PushSettings settings;
    settings.applicationId = g_configuration.pushApplicationId;
    settings.endpoint = GetServiceSetting(kPushEndpointVariable, "");
    settings.urlHosts = Zel::ParsePushUrlHosts(GetServiceSetting(kPushUrlHostsVariable, ""));
    Zel::StartPushClient(settings);
}

// Call this after StartPushService: the platform request depends on the endpoint that
// StartPushClient kept.
void RegisterForPushNotifications()
{
    g_configuration.pushRegistered = true;
    Zel::RegisterWithPlatformForPush();
}

void StartAnalytics(const char* trackingId, const char* clientToken, const char* apiKey)
{
    g_configuration.analyticsStarted = true;
    g_configuration.analyticsTrackingId = TextOrEmpty(trackingId);
    g_configuration.analyticsClientToken = TextOrEmpty(clientToken);
    g_configuration.analyticsApiKey = TextOrEmpty(apiKey);
    Zel::StartUsageReports(g_configuration.analyticsTrackingId,
                           g_configuration.analyticsClientToken, g_configuration.analyticsApiKey);
}

void StartNoOpService(const char* applicationId, const char* signature)
{
    g_configuration.noOpStarted = true;
    g_configuration.noOpApplicationId = TextOrEmpty(applicationId);
    g_configuration.noOpSignature = TextOrEmpty(signature);
}

void IosCloudInit(const char* unzipFolder, bool deleteBeforeUnzip)
{
    // The recorded folder name must be set before settings.unzipRoot is built, because
    // CloudUnzipFolder reads it from the record.
    g_configuration.cloudStarted = true;
    g_configuration.cloudUnzipFolder = TextOrEmpty(unzipFolder);
    g_configuration.cloudDeleteBeforeUnzip = deleteBeforeUnzip;

    char documents[Zel::kMaxPathBuffer];
    Zel::GetDocumentsFolderPath(documents, sizeof(documents));
    Zel::CloudSaveSettings settings;
    settings.container = CloudContainerFolder();
    settings.localArchive = DevicePath(kCloudLocalArchive);
    settings.unzipRoot = Zel::CloudUnzipFolder(documents, g_configuration.cloudUnzipFolder);
    settings.unzipDeleteRoot = deleteBeforeUnzip;
    Zel::StartCloudSaves(settings);
}

// Hands out the live record, so a reference taken early shows later start-ups too.
const ServiceConfiguration& GetServiceConfiguration()
{
    return g_configuration;
}
