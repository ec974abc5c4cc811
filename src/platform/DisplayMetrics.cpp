/*
 * Answers screen and folder questions from one shared device profile, with SDL's display size
 * standing in when the profile gives none. A size flows from GetScreenBounds through the width
 * table to the game's drawing area, and a desktop's phone-or-tablet answer comes down the same
 * path. Nothing is cached, so a new profile shows in the next call.
 */
#include "platform/DisplayMetrics.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// Screen widths in points that name a device family, with the drawing area
// the game uses on it and whether the phone layout applies.
struct ScreenWidthRule {
    int pointWidth;
    int width;      // 0: twice the point width
    int height;     // 0: twice the point height
    int phoneLayout;
};

// Rows match on the exact width, so the screen is taken in landscape: 568 x 320 gives 1136 x 640
// with the phone layout, while 320 x 568 matches no row and keeps its size.
constexpr ScreenWidthRule kScreenWidthRules[] = {
    {480, 0, 0, 1},
    {568, 0, 0, 1},
    {667, 0, 0, 1},
    {812, 0, 0, 1},
    {736, 1333, 750, 1},
    {1194, 1099, 768, 0},
    {1366, 1024, 768, 0},
};

constexpr int kMainDisplay = 0;
constexpr std::size_t kUserRecordBufferSize = 16384;

// The XDG base-directory rule: a relative value is invalid and ignored.
std::string DataHomeFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return dataHome;
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share";
    // No HOME in the environment: the account's home from the user database.
    passwd entry{};
    passwd* found = nullptr;
    std::string scratch(kUserRecordBufferSize, '\0');
    // An unknown account is reported as success with a null found, so both are tested. pw_dir
    // points into scratch, so its text is copied into the result before scratch goes away.
    if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found &&
        found->pw_dir)
        return std::string(found->pw_dir) + "/.local/share";
    return "/.local/share";
}

} // namespace

namespace Zel {

namespace {

DeviceProfile g_profile;

} // namespace

const DeviceProfile& GetDeviceProfile()
{
    return g_profile;
}

void SetDeviceProfile(const DeviceProfile& profile)
{
    g_profile = profile;
}

void ResetDeviceProfile()
{
    g_profile = DeviceProfile{};
}

std::int32_t GetPhoneModelNumber()
{
    // A desktop's modelNumber is not read; its screen size decides, so exactly one of the phone
    // and tablet queries answers 0 and the other -1.
    if (g_profile.kind == DeviceKind::Desktop) {
        return IsPhoneSizeScreen() ? 0 : -1;
    }
    return g_profile.kind == DeviceKind::Phone ? g_profile.modelNumber : -1;
}

std::int32_t GetTabletModelNumber()
{
    if (g_profile.kind == DeviceKind::Desktop) {
        return IsPhoneSizeScreen() ? -1 : 0;
    }
    return g_profile.kind == DeviceKind::Tablet ? g_profile.modelNumber : -1;
}

ScreenRect GetScreenBounds()
{
    // Both sides must be positive; a profile with only one of them set falls through to SDL's
    // display.
    if (g_profile.pointWidth > 0 && g_profile.pointHeight > 0)
        return ScreenRect{0, 0, static_cast<double>(g_profile.pointWidth),
                          static_cast<double>(g_profile.pointHeight)};
    SDL_Rect bounds{};
    // The subsystem test comes first, so the display is only asked for its bounds while SDL video
    // is running.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayBounds(kMainDisplay, &bounds) != 0)
        return ScreenRect{0, 0, kFallbackScreenWidth, kFallbackScreenHeight};
    return ScreenRect{static_cast<double>(bounds.x), static_cast<double>(bounds.y),
                      static_cast<double>(bounds.w), static_cast<double>(bounds.h)};
}

int GameScreenSizeForPoints(int pointWidth, int pointHeight, int* width, int* height)
{
    int resultWidth = pointWidth;
    int resultHeight = pointHeight;
    int phoneLayout = 0;
    const auto rule = std::find_if(std::begin(kScreenWidthRules), std::end(kScreenWidthRules),
                                   [pointWidth](const ScreenWidthRule& candidate) {
                                       return candidate.pointWidth == pointWidth;
                                   });
    // Without a matching row the size passes through unchanged: 1024 x 768 stays 1024 x 768 with
    // layout 0.
    if (rule != std::end(kScreenWidthRules)) {
        resultWidth = rule->width ? rule->width : 2 * pointWidth;
        resultHeight = rule->height ? rule->height : 2 * pointHeight;
        phoneLayout = rule->phoneLayout;
    }
    if (width)
        *width = resultWidth;
    if (height)
        *height = resultHeight;
    return phoneLayout;
}

int GetGameScreenSize(int* width, int* height)
{
    const ScreenRect bounds = GetScreenBounds();
    return GameScreenSizeForPoints(static_cast<int>(bounds.width), static_cast<int>(bounds.height),
                                   width, height);
}

bool IsPhoneSizeScreen()
{
    int width = 0;
    int height = 0;
    return GetGameScreenSize(&width, &height) == 1;
}

bool IsNotchedScreen(bool phoneIdiom, std::int32_t nativeHeight)
{
    constexpr std::int32_t kNotchedNativeHeights[] = {1624, 1792, 2436, 2688};
    return phoneIdiom && std::find(std::begin(kNotchedNativeHeights), std::end(kNotchedNativeHeights),
                                   nativeHeight) != std::end(kNotchedNativeHeights);
}

bool IsNotchedIPhone()
{
    const DeviceProfile& profile = GetDeviceProfile();
    // The longer side is used so that orientation does not matter: 812 points at scale 3 give
    // 2436, a listed height. The 0.5 added at the cast below rounds to the nearest pixel, which
    // the exact match needs.
    const double longSide = std::max(profile.pointWidth, profile.pointHeight) * profile.scale;
    return IsNotchedScreen(profile.kind == DeviceKind::Phone, static_cast<std::int32_t>(longSide + 0.5));
}

bool IsHighResolutionScreen()
{
    // Only a scale of exactly 2 counts; a scale of 3 answers false.
    return g_profile.scale == 2.0 && GetScreenBounds().height > 480;
}

void GetDocumentsFolderPath(char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    const std::string folder = DataHomeFolder();
    // size is at least 1 here, so size - 1 cannot wrap.
    const std::size_t length = std::min(folder.size(), size - 1);
    std::memcpy(buffer, folder.data(), length);
    buffer[length] = '\0';
}

std::uint32_t getPrivateVariable_viewFramebuffer()
{
    return 0;
}

std::uint32_t getPrivateVariable_viewRenderbuffer()
{
    return 0;
}

} // namespace Zel
