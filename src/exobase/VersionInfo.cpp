/*
 * Fills one program-wide set of version texts from constants and the bundle's display name; texts
 * read before SetVersionInfo has run are still empty.
 */
#include "exobase/VersionInfo.h"

#include "platform/BundleInfo.h"

namespace {

constexpr const char* kBuildNumber = "514078";
constexpr const char* kVersion = "1, 0, 3, 0";
constexpr const char* kNotice = "Zerun engine";

} // namespace

VersionInfo& GetVersionInfo()
{
    // Built on the first call, so code running during static initialisation can already ask for
    // it.
    static VersionInfo info;
    return info;
}

void SetVersionInfo()
{
    VersionInfo& info = GetVersionInfo();
    info.buildNumber = kBuildNumber;
    info.version = kVersion;
    info.productTitle = Zel::kBundleDisplayName;
    info.notice = kNotice;
}
