// What the engine and the porting layer ask about the screen and the user's
// folders: the main screen's bounds, the size of the game's drawing area, the
// high-resolution test of the renderer, the documents folder that path
// translation roots its folder tokens in, and the GL view's buffer names.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zel {

// Bounds used while SDL video is not running, so that callers asking before
// the window exists get the engine's base resolution.
constexpr int kFallbackScreenWidth = 1024;
constexpr int kFallbackScreenHeight = 768;

struct ScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// What kind of device the engine runs on, as the device-class tests read
// it: the hardware kind with its model number, and the main screen in points
// with its scale. The platform's own profile is a desktop (neither phone nor
// tablet) at SDL's display size and scale 1; tests set another.
enum class DeviceKind { Desktop, Phone, Tablet };

struct DeviceProfile {
    DeviceKind kind = DeviceKind::Desktop;
    // The hardware model number of a phone or tablet (0 when its name has
    // no digits).
    std::int32_t modelNumber = 0;
    // The main screen in points; 0 takes SDL's display size.
    int pointWidth = 0;
    int pointHeight = 0;
    double scale = 1.0;
};

const DeviceProfile& GetDeviceProfile();
void SetDeviceProfile(const DeviceProfile& profile);
// Back to the platform's own profile.
void ResetDeviceProfile();

// The model number when the device is a phone (or tablet), else -1. A
// desktop answers 0 for the kind its screen has: a phone-size screen is
// a phone's, any other a tablet's.
std::int32_t GetPhoneModelNumber();
std::int32_t GetTabletModelNumber();

// The main screen (SDL display 0) in points, or the profile's size; the fallback size at the origin
// when SDL video is not initialised or the display cannot be read.
ScreenRect GetScreenBounds();

// The game's drawing area for a screen of the given size in points. Returns 1
// when the phone layout is in use, 0 for tablet and desktop sizes.
int GameScreenSizeForPoints(int pointWidth, int pointHeight, int* width, int* height);

// GameScreenSizeForPoints of the main screen's bounds.
int GetGameScreenSize(int* width, int* height);

// True while the main screen takes the phone layout.
bool IsPhoneSizeScreen();

// Whether a screen of that native height (pixels, the long side) on a phone
// is one of the notched phones, which hold to one landscape orientation.
bool IsNotchedScreen(bool phoneIdiom, std::int32_t nativeHeight);
// The device profile's phone with a notched screen (its long side in
// points times its scale); false on a desktop, which is never a phone.
bool IsNotchedIPhone();

// True for a double-scale screen more than 480 points high. SDL 2 reports no
// scale for a display before a window exists, so the profile's scale (1 for
// the platform's own) decides.
bool IsHighResolutionScreen();

// Writes the user's documents folder ($XDG_DATA_HOME, else ~/.local/share)
// into buffer, cut to size - 1 bytes and always terminated.
void GetDocumentsFolderPath(char* buffer, std::size_t size);

// The GL view renders into SDL's default framebuffer, whose name is 0.
std::uint32_t getPrivateVariable_viewFramebuffer();
std::uint32_t getPrivateVariable_viewRenderbuffer();

} // namespace Zel
