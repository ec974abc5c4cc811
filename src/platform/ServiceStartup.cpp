#include "platform/ServiceStartup.h"

#include <cstdlib>

namespace {

ServiceConfiguration g_configuration;

std::string TextOrEmpty(const char* text)
{
    return text ? std::string(text) : std::string();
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
}

void RegisterForPushNotifications()
{
    g_configuration.pushRegistered = true;
}

void StartAnalytics(const char* trackingId, const char* clientToken, const char* apiKey)
{
    g_configuration.analyticsStarted = true;
    g_configuration.analyticsTrackingId = TextOrEmpty(trackingId);
    g_configuration.analyticsClientToken = TextOrEmpty(clientToken);
    g_configuration.analyticsApiKey = TextOrEmpty(apiKey);
}

void StartNoOpService(const char* applicationId, const char* signature)
{
    g_configuration.noOpStarted = true;
    g_configuration.noOpApplicationId = TextOrEmpty(applicationId);
    g_configuration.noOpSignature = TextOrEmpty(signature);
}

void IosCloudInit(const char* unzipFolder, bool deleteBeforeUnzip)
{
    g_configuration.cloudStarted = true;
    g_configuration.cloudUnzipFolder = TextOrEmpty(unzipFolder);
    g_configuration.cloudDeleteBeforeUnzip = deleteBeforeUnzip;
}

const ServiceConfiguration& GetServiceConfiguration()
{
    return g_configuration;
}
