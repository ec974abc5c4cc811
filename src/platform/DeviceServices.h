// Small services that answer questions about the device and the process or
// change a system setting: the bundle identifier and resource folder, the
// millisecond tick counters, the idle timer and status bar, free disk space
// and memory, the hardware model, the preferred language, the kind of
// connected game controller and the start of text input. The runner, the
// entry, the Win32 kernel emulation, the movie player, the renderer's
// quality settings and the GUI's edit box use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"

// Milliseconds since the platform layer started, 32-bit and wrapping.
DWORD GetTickCount();
DWORD timeGetTime();

namespace Zel {

// The bundle identifier (a build constant on this platform).
const char* GetBundleIdentifier();

// The resource folder that stands in for the application bundle: the folder
// named by SetBundleResourceFolder (the command line), else the environment
// variable ZERUN_DATA, else the demo data built with the engine. A copy, so
// that a later change cannot pull the text from under a reader on another
// thread.
std::string GetBundleResourceFolder();
void SetBundleResourceFolder(const std::string& folder);
// The path of a file of the resource folder. The engine names every file in
// lower case, so the name is looked for in lower case, whatever case the
// caller writes it in.
std::string GetBundleFilePath(std::string_view fileName);
// Makes the bundle's resource folder the current folder; false when it is
// missing.
bool ChangeToResourceFolder();

// A desktop window has no status bar; kept so that the entry reads as it
// does on every platform.
void SetStatusBarVisible(bool visible);

// Counted requests to keep the screen awake: the first DisableIdleTimer
// stops the screen saver, and the EnableIdleTimer that answers the last
// outstanding request lets it run again. Extra EnableIdleTimer calls leave
// the count at 0.
void DisableIdleTimer();
void EnableIdleTimer();

// The free bytes of the file system that holds the documents folder; 0, with
// a line in the platform log, when they cannot be read.
std::uint64_t GetFreeDiskSpace();
// Free page count times page size; 0 when the figures cannot be read.
std::uint64_t GetFreeMemory();

// The hardware model (the machine name the system reports), cut to size - 1
// characters and always terminated. Nothing is written for a null buffer or
// a size of 0.
void GetHardwareModel(char* buffer, std::size_t size);

// What a model name says about the device: its family and a generation
// number made of every digit after the family name (iPhone10,3 gives 103,
// iPad7,5 gives 75, a model without a digit after its ',' is multiplied by
// 10). An unknown family gives generation 0 and no flag.
struct DeviceModel {
    int generation = 0;
    bool phone = false;
    bool tablet = false;
    bool mediaPlayer = false;
};
DeviceModel ParseDeviceModel(std::string_view model);

// The hardware model's generation when the device is a phone (a tablet),
// else -1. The model is read and parsed once.
int GetPhoneGeneration();
int GetTabletGeneration();

// The game's language numbers for the user's first preferred language.
enum PreferredLanguage : int {
    kPreferredLanguageEnglish = 0,
    kPreferredLanguageFrench = 1,
    kPreferredLanguageItalian = 2,
    kPreferredLanguageGerman = 3,
    kPreferredLanguageSpanish = 4,
    kPreferredLanguageOther = 5,
};
// The languages the environment names, most specific first: the first entry
// of each of LANGUAGE (a ':'-separated list), LC_ALL, LC_MESSAGES and LANG,
// as written; unset and empty ones are left out.
std::vector<std::string> GetEnvironmentLanguages();
// From the first two letters of the first language the environment names
// (LANGUAGE's first entry, else LC_ALL, LC_MESSAGES or LANG): "en", "fr",
// "it", "de", "es" and "mx" (Latin-American Spanish); anything else, no
// setting included, gives kPreferredLanguageOther.
int GetPreferredLanguage();

// The connected controller's kind, kept by the game-controller service.
constexpr int kGameControllerNone = 0;
constexpr int kGameControllerBasic = 1;
constexpr int kGameControllerExtended = 2;
int GetGameControllerType();
void SetGameControllerType(int kind);
bool IsGameControllerConnected();

// Starts SDL text input (the on-screen keyboard where there is one) and
// remembers that it was started; the GUI's edit box asks.
void StartTextInput();
bool WasTextInputStarted();

// The on-screen keyboard an edit box brings up: text input starts and the
// keyboard counts as shown until the platform puts it away
// (OnScreenKeyboardHidden, at a touch), while edit boxes on small phones
// lift themselves above it.
void ShowOnScreenKeyboard();
bool IsOnScreenKeyboardShown();
void OnScreenKeyboardHidden();

} // namespace Zel
