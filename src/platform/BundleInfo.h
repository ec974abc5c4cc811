// The application bundle's fixed values. On this platform there is no bundle
// property list, so the identifier and names the runner and the preferences
// read are build constants kept here.
#pragma once

namespace Zel {

inline constexpr const char* kBundleIdentifier = "org.zerun.engine";
inline constexpr const char* kBundleDisplayName = "Zerun";
inline constexpr const char* kBundleAppNameForFiles = "Zerun";

} // namespace Zel
