#include "platform/win32/DisplaySettings.h"

#include <optional>
#include <vector>

#include "platform/PlatformCore.h"
#include "platform/win32/WindowModes.h"
#include "platform/win32/Windows.h"

namespace {

constexpr int kDisplayZero = 0;
constexpr DWORD kReportedFields =
    DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY | DM_DISPLAYFIXEDOUTPUT;

// Display 0's modes that fit in its desktop mode, in the reverse of SDL's
// order; read on first use and kept for the process.
std::optional<std::vector<SDL_DisplayMode>>& ModeList()
{
    static std::optional<std::vector<SDL_DisplayMode>> modes;
    return modes;
}

// Modes set in place of SDL's (SetDisplayModeList).
std::optional<std::vector<SDL_DisplayMode>>& SetModes()
{
    static std::optional<std::vector<SDL_DisplayMode>> modes;
    return modes;
}

const std::vector<SDL_DisplayMode>* ReadModeList()
{
    if (SetModes())
        return &*SetModes();
    auto& modes = ModeList();
    if (modes)
        return &*modes;
    SDL_DisplayMode desktop{};
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(kDisplayZero, &desktop) != 0)
        return nullptr;
    std::vector<SDL_DisplayMode> kept;
    const int count = SDL_GetNumDisplayModes(kDisplayZero);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(kDisplayZero, index, &mode) == 0 && mode.w <= desktop.w &&
            mode.h <= desktop.h)
            kept.insert(kept.begin(), mode);
    }
    modes = std::move(kept);
    return &*modes;
}

// The colour depth a mode reports: a format of four bytes a pixel is a
// 32-bit mode whether or not its fourth byte holds alpha (SDL counts the
// desktop's usual XRGB format as 24 bits).
DWORD ColourDepth(Uint32 format)
{
    constexpr DWORD kFourByteDepth = 32;
    return SDL_BYTESPERPIXEL(format) == 4 ? kFourByteDepth : SDL_BITSPERPIXEL(format);
}

void FillMode(DEVMODEA& record, const SDL_DisplayMode& mode, int width, int height)
{
    record.dmFields = kReportedFields;
    record.dmBitsPerPel = ColourDepth(mode.format);
    record.dmPelsWidth = static_cast<DWORD>(width);
    record.dmPelsHeight = static_cast<DWORD>(height);
    record.dmDisplayFlags = 0;
    record.dmDisplayFrequency = static_cast<DWORD>(mode.refresh_rate);
    record.dmDisplayFixedOutput = 0;
}

// The window a display change acts on: the one on the current GL window,
// else on the keyboard-focus window, else on the window that grabbed input.
HWND_Mac* DisplayChangeWindow()
{
    for (SDL_Window* sdlWindow : {SDL_GL_GetCurrentWindow(), SDL_GetKeyboardFocus(),
                                  SDL_GetGrabbedWindow()}) {
        if (!sdlWindow)
            continue;
        if (HWND_Mac* window = Zel::WindowOfSdlWindow(sdlWindow))
            return window;
    }
    return nullptr;
}

} // namespace

BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeIndex, DEVMODEA* mode)
{
    const std::vector<SDL_DisplayMode>* modes = ReadModeList();
    if (!modes || deviceName || !mode)
        return FALSE;
    if (modeIndex == ENUM_CURRENT_SETTINGS || modeIndex == ENUM_REGISTRY_SETTINGS) {
        SDL_DisplayMode current{};
        SDL_Rect area{};
        if (SDL_GetCurrentDisplayMode(kDisplayZero, &current) != 0 ||
            !Zel::GetDisplayZeroArea(&area))
            return FALSE;
        FillMode(*mode, current, area.w, area.h);
        return TRUE;
    }
    if (modeIndex >= modes->size())
        return FALSE;
    const SDL_DisplayMode& listed = (*modes)[modeIndex];
    FillMode(*mode, listed, listed.w, listed.h);
    return TRUE;
}

LONG ChangeDisplaySettingsA(const DEVMODEA* mode, DWORD flags)
{
    HWND_Mac* window = DisplayChangeWindow();
    if (!window)
        return DISP_CHANGE_FAILED;
    if (flags == CDS_FULLSCREEN) {
        if (!mode)
            return DISP_CHANGE_FAILED;
        Zel::ApplyWindowMode(*window, true, static_cast<int>(mode->dmPelsWidth),
                             static_cast<int>(mode->dmPelsHeight), Zel::kCurrentDisplay);
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (flags == 0) {
        Zel::ApplyWindowMode(*window, false, 0, 0, Zel::kCurrentDisplay);
        return DISP_CHANGE_SUCCESSFUL;
    }
    return DISP_CHANGE_FAILED;
}

namespace Zel {

void SetDisplayModeList(const std::vector<SDL_DisplayMode>* modes)
{
    if (modes)
        SetModes() = *modes;
    else
        SetModes().reset();
}

bool GetDisplayZeroArea(SDL_Rect* area)
{
    if (!area || !SDL_WasInit(SDL_INIT_VIDEO) || SdlGetDisplayBounds(kDisplayZero, area) != 0)
        return false;
    if (const HWND_Mac* window = FullScreenWindowOnDisplay(kDisplayZero)) {
        area->w = window->width;
        area->h = window->height;
    }
    return true;
}

} // namespace Zel
