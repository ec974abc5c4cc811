/*
 * Answers questions about the device, such as elapsed ticks, free space, model and language, from
 * SDL, POSIX calls and environment variables. The resource folder and the disk figure sit behind
 * mutexes. The folder is settled on first use and then kept, so a replacement has to be set before
 * paths are built from it. The raw machine name is parsed into a cached model that the generation
 * getters read.
 */
#include "platform/DeviceServices.h"
#include "platform/Alerts.h"
#include "platform/FreeDiskSpace.h"

#include <SDL.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/BundleInfo.h"
#include "platform/DisplayMetrics.h"
#include "platform/WinRuntime.h"

#ifndef ZEL_DEFAULT_RESOURCE_FOLDER
#define ZEL_DEFAULT_RESOURCE_FOLDER "."
#endif

namespace {

// Device families in the order a model name is tested for them.
constexpr std::string_view kPhoneFamily = "iPhone";
constexpr std::string_view kTabletFamily = "iPad";
constexpr std::string_view kMediaPlayerFamily = "iPod";
// Keeps a model name with a run of digits from overflowing the number.
constexpr int kMaxGeneration = INT_MAX / 10 - 9;

// The environment variables that name the user's languages, most specific
// first; LANGUAGE holds a ':'-separated list.
constexpr const char* kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
constexpr char kLanguageListSeparator = ':';

struct LanguageCode {
    std::string_view code;
    int language;
};
constexpr LanguageCode kLanguageCodes[] = {
    {"en", Zel::kPreferredLanguageEnglish}, {"fr", Zel::kPreferredLanguageFrench},
    {"it", Zel::kPreferredLanguageItalian}, {"de", Zel::kPreferredLanguageGerman},
    {"es", Zel::kPreferredLanguageSpanish}, {"mx", Zel::kPreferredLanguageSpanish},
};

constexpr const char* kDiskSpaceErrorDomain = "POSIX";

std::mutex g_bundleLock;
std::string g_bundleFolder;
int g_idleTimerRequests = 0;
std::atomic<int> g_controllerKind{Zel::kGameControllerNone};
std::atomic<bool> g_textInputStarted{false};
std::atomic<bool> g_onScreenKeyboardShown{false};

// SDL's tick counter starts itself on first use, so the count is valid
// before SDL_Init.
DWORD MillisecondsSinceStart()
{
    // The cast drops the high bits: with a 32-bit DWORD the count wraps to 0 after about 49.7
    // days, so elapsed time is best taken as an unsigned difference.
    return static_cast<DWORD>(SDL_GetTicks64());
}

// The model is parsed on the first call and shared afterwards; initialisation of the local static
// is thread-safe, and the reference stays valid until the program exits.
const Zel::DeviceModel& CachedDeviceModel()
{
    static const Zel::DeviceModel model = [] {
        char machine[sizeof(utsname::machine)] = {};
        Zel::GetHardwareModel(machine, sizeof machine);
        return Zel::ParseDeviceModel(machine);
    }();
    return model;
}

} // namespace

DWORD GetTickCount()
{
    return MillisecondsSinceStart();
}

DWORD timeGetTime()
{
    return MillisecondsSinceStart();
}

namespace Zel {

const char* GetBundleIdentifier()
{
    return kBundleIdentifier;
}

std::string GetBundleResourceFolder()
{
    std::lock_guard lock(g_bundleLock);
    if (g_bundleFolder.empty()) {
        // A variable that is set but empty counts as unset, so the compiled-in folder is used.
        const char* fromEnvironment = std::getenv("ZERUN_DATA");
        g_bundleFolder = (fromEnvironment && *fromEnvironment) ? fromEnvironment
                                                               : ZEL_DEFAULT_RESOURCE_FOLDER;
    }
    return g_bundleFolder;
}

// Setting an empty string makes the next read resolve the folder afresh from the environment.
void SetBundleResourceFolder(const std::string& folder)
{
    std::lock_guard lock(g_bundleLock);
    g_bundleFolder = folder;
}

// Lower-cases the whole file name, including any subfolders in it, but leaves the resource folder
// as it is: "Data/Map.TXT" under "/res" gives "/res/data/map.txt".
std::string GetBundleFilePath(std::string_view fileName)
{
    std::string name(fileName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return GetBundleResourceFolder() + "/" + name;
}

bool ChangeToResourceFolder()
{
    return chdir(GetBundleResourceFolder().c_str()) == 0;
}

void SetStatusBarVisible(bool) {}

// Requests are counted and just the first reaches SDL: after two disables, one enable leaves the
// count at 1 and the screen saver off, and the second enable turns it back on.
void DisableIdleTimer()
{
    if (g_idleTimerRequests == 0)
        SDL_DisableScreenSaver();
    ++g_idleTimerRequests;
}

void EnableIdleTimer()
{
    if (g_idleTimerRequests <= 1) {
        SDL_EnableScreenSaver();
        g_idleTimerRequests = 0;
        return;
    }
    --g_idleTimerRequests;
}

namespace {

std::mutex g_diskFigureLock;
std::optional<std::uint64_t> g_diskFigure;

} // namespace

void SetFreeDiskSpaceFigure(std::optional<std::uint64_t> freeSpace)
{
    const std::lock_guard<std::mutex> hold(g_diskFigureLock);
    g_diskFigure = freeSpace;
}

bool QueryFreeDiskSpace(std::uint64_t& freeSpace)
{
    {
        const std::lock_guard<std::mutex> hold(g_diskFigureLock);
        if (g_diskFigure) {
            freeSpace = *g_diskFigure;
            return true;
        }
    }
    char folder[kMaxPathBuffer] = {};
    GetDocumentsFolderPath(folder, sizeof folder);
    struct statvfs figures {};
    if (statvfs(folder, &figures) != 0) {
        SDL_Log("Error Obtaining System Memory Info: Domain = %s, Code = %d",
                kDiskSpaceErrorDomain, errno);
        return false;
    }
    // f_bavail counts the blocks open to unprivileged processes, in units of f_frsize; widening
    // before the multiplication keeps the product from overflowing a narrower type.
    freeSpace = static_cast<std::uint64_t>(figures.f_bavail) * figures.f_frsize;
    return true;
}

// A failed query and a full disk both give 0; QueryFreeDiskSpace tells them apart.
std::uint64_t GetFreeDiskSpace()
{
    std::uint64_t freeSpace = 0;
    return QueryFreeDiskSpace(freeSpace) ? freeSpace : 0;
}

void ShowAlert(const char* title, const char* message)
{
    // Failure (no display) leaves nothing to report to a caller that does
    // not wait for the answer.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title ? title : "",
                             message ? message : "", nullptr);
}

std::uint64_t GetFreeMemory()
{
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot supply, which the casts below would turn into a huge
    // number.
    if (pages < 0 || pageSize < 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

void GetHardwareModel(char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    utsname system{};
    // The view points into system, so system has to live until the copy below is done; a failed
    // uname gives an empty name.
    const std::string_view machine = uname(&system) == 0 ? system.machine : "";
    const std::size_t length = std::min(machine.size(), size - 1);
    std::memcpy(buffer, machine.data(), length);
    buffer[length] = '\0';
}

// Joins the digits after the family name into one number, so "iPhone10,3" gives 103. Without a
// digit after a comma the number is multiplied by ten, so "iPad7" gives 70 and stays on the same
// scale as names that have one.
DeviceModel ParseDeviceModel(std::string_view model)
{
    DeviceModel result;
    std::string_view family;
    if (model.find(kPhoneFamily) != std::string_view::npos) {
        result.phone = true;
        family = kPhoneFamily;
    } else if (model.find(kTabletFamily) != std::string_view::npos) {
        result.tablet = true;
        family = kTabletFamily;
    } else if (model.find(kMediaPlayerFamily) != std::string_view::npos) {
        result.mediaPlayer = true;
        family = kMediaPlayerFamily;
    } else {
        return result;
    }

    bool sawComma = false;
    bool digitAfterComma = false;
    for (const char c : model.substr(model.find(family) + family.size())) {
        if (c == ',') {
            sawComma = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Past the limit further digits are dropped; at the limit, times ten plus 9 still fits
            // an int.
            if (result.generation <= kMaxGeneration)
                result.generation = result.generation * 10 + (c - '0');
            digitAfterComma = digitAfterComma || sawComma;
        }
    }
    if (!digitAfterComma && result.generation <= kMaxGeneration)
        result.generation *= 10;
    return result;
}

int GetPhoneGeneration()
{
    const DeviceModel& model = CachedDeviceModel();
    return model.phone ? model.generation : -1;
}

int GetTabletGeneration()
{
    const DeviceModel& model = CachedDeviceModel();
    return model.tablet ? model.generation : -1;
}

// Takes the first entry of a list: "de:fr" adds "de". Unset variables and those with an empty
// first entry are skipped, so the result may be empty.
std::vector<std::string> GetEnvironmentLanguages()
{
    std::vector<std::string> languages;
    for (const char* variable : kLanguageVariables) {
        const char* value = std::getenv(variable);
        if (!value)
            continue;
        const std::string_view list = value;
        const std::string_view first = list.substr(0, list.find(kLanguageListSeparator));
        if (!first.empty())
            languages.emplace_back(first);
    }
    return languages;
}

// Decides by the first two letters of the first language found, ignoring case: "DE_at.UTF-8" gives
// German. Later variables are not tried when that one is unknown, so "pt_BR" in LC_ALL gives the
// other-language value even if LANG names French.
int GetPreferredLanguage()
{
    const std::vector<std::string> languages = GetEnvironmentLanguages();
    const std::string_view language = languages.empty() ? std::string_view() : languages.front();
    if (language.size() < 2)
        return kPreferredLanguageOther;
    const char code[] = {static_cast<char>(std::tolower(static_cast<unsigned char>(language[0]))),
                         static_cast<char>(std::tolower(static_cast<unsigned char>(language[1])))};
    const std::string_view prefix(code, sizeof code);
    for (const LanguageCode& entry : kLanguageCodes) {
        if (entry.code == prefix)
            return entry.language;
    }
    return kPreferredLanguageOther;
}

int GetGameControllerType()
{
    return g_controllerKind.load();
}

void SetGameControllerType(int kind)
{
    g_controllerKind.store(kind);
}

bool IsGameControllerConnected()
{
    return GetGameControllerType() != kGameControllerNone;
}

void StartTextInput()
{
    SDL_StartTextInput();
    g_textInputStarted = true;
}

bool WasTextInputStarted()
{
    return g_textInputStarted;
}

void ShowOnScreenKeyboard()
{
    StartTextInput();
    g_onScreenKeyboardShown = true;
}

bool IsOnScreenKeyboardShown()
{
    return g_onScreenKeyboardShown;
}

// Clears just the keyboard flag; text input stays started.
void OnScreenKeyboardHidden()
{
    g_onScreenKeyboardShown = false;
}

} // namespace Zel
