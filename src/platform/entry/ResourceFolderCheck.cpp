/*
 * Judges a folder by asking the system in turn: stat, the directory test, opendir, then a scan for
 * a first real entry. The first step that fails fills in the report and returns, so a folder that
 * passes them all keeps the default state and an empty message. The start-up check works out which
 * source to name, prints the message if there is one and reduces the state to go on or stop.
 */
#include "platform/entry/ResourceFolderCheck.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/DeviceServices.h"
#include "platform/StrConv.h"

namespace Zel {

namespace {

const char* SourceText(ResourceFolderSource source)
{
    switch (source) {
    case ResourceFolderSource::CommandLine:
        return "named on the command line";
    case ResourceFolderSource::Environment:
        return "named by ZERUN_DATA";
    case ResourceFolderSource::BuiltDemoData:
        return "the demo data built with the engine";
    }
    return "";
}

constexpr const char* kErrorPrefix = "zerun: ";
constexpr const char* kWarningPrefix = "zerun: warning: ";

// For "/data" from the command line with the problem "is not a folder" this gives: zerun: the
// resource folder "/data" (named on the command line) is not a folder.
std::string Describe(const char* prefix, const std::string& folder, ResourceFolderSource source,
                     const std::string& problem)
{
    return StrFormat("%sthe resource folder \"%s\" (%s) %s", prefix, folder.c_str(),
                     SourceText(source), problem.c_str());
}

} // namespace

ResourceFolderReport CheckResourceFolder(const std::string& folder, ResourceFolderSource source)
{
    ResourceFolderReport report;
    struct stat information {};
    if (folder.empty() || ::stat(folder.c_str(), &information) != 0) {
        // An empty path skips stat, so errno would be a leftover value and ENOENT is used instead.
        // The code is saved before the message is built, since later calls may overwrite errno.
        const int error = folder.empty() ? ENOENT : errno;
        report.state = ResourceFolderState::Unusable;
        report.message = Describe(kErrorPrefix, folder, source,
                                  StrFormat("cannot be used: %s", std::strerror(error)));
        if (source == ResourceFolderSource::BuiltDemoData)
            report.message += " (build it with \"make demo\")";
        return report;
    }
    if (!S_ISDIR(information.st_mode)) {
        report.state = ResourceFolderState::Unusable;
        report.message = Describe(kErrorPrefix, folder, source, "is not a folder");
        return report;
    }
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) {
        const int error = errno;
        report.state = ResourceFolderState::Unusable;
        report.message = Describe(kErrorPrefix, folder, source,
                                  StrFormat("cannot be read: %s", std::strerror(error)));
        return report;
    }
    // Every directory lists "." and "..", so they don't count; the first other name, even a hidden
    // one, settles it and ends the scan.
    bool empty = true;
    while (const dirent* entry = ::readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(directory);
    if (empty) {
        report.state = ResourceFolderState::Empty;
        report.message = Describe(kWarningPrefix, folder, source, "is empty");
    }
    return report;
}

bool CheckStartupResourceFolder(bool namedOnCommandLine)
{
    ResourceFolderSource source = ResourceFolderSource::BuiltDemoData;
    // Only the label is chosen here, the path comes from GetBundleResourceFolder, so both must
    // keep the same precedence. A ZERUN_DATA set to an empty string counts as not set.
    const char* environment = std::getenv("ZERUN_DATA");
    if (namedOnCommandLine)
        source = ResourceFolderSource::CommandLine;
    else if (environment && *environment)
        source = ResourceFolderSource::Environment;
    const ResourceFolderReport report = CheckResourceFolder(GetBundleResourceFolder(), source);
    if (!report.message.empty())
        std::fprintf(stderr, "%s\n", report.message.c_str());
    return report.state != ResourceFolderState::Unusable;
}

} // namespace Zel
