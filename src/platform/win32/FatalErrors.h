// The porting layer's localised message box and its fatal-error path: the
// base library, the resource manager and the platform core's start-up report
// errors the program cannot go on from through FatalError; questions to the
// player go through ShowLocalizedMessageBox.
#pragma once

#include <SDL.h>

#include <cstdarg>
#include <string>
#include <string_view>

namespace Zel {

// A fatal error must not read as success to whatever started the program.
constexpr int kExitCodeFatalError = 1;

// Stands for the application's display name in localised texts.
inline constexpr std::string_view kGameNameToken = "<<<kGameName>>>";

// Shows a message box and waits for the answer: SDL's return value, the
// chosen button id in *buttonId. The default shows SDL's box, except under
// the headless video drivers ("offscreen", "dummy" in SDL_VIDEODRIVER),
// where nobody could answer and it fails at once. Tests install their own.
// Null restores the default; returns the previous presenter.
using MessageBoxPresenter = int (*)(const SDL_MessageBoxData* data, int* buttonId);
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);
// Shows a box through the installed presenter; every box of the porting
// layer goes through here.
int PresentMessageBox(const SDL_MessageBoxData* data, int* buttonId);
// The window a box belongs to: the SDL window with the keyboard focus (as
// GetKeyboardFocusWindow in Mouse.h reports it), else the one with the mouse
// focus, else the first emulated window that has an SDL window; null when
// there is none.
SDL_Window* MessageBoxParentWindow();

// Title and text are the localised strings key + "_err" and key + "_explain"
// formatted printf-style with the arguments, with kGameNameToken replaced by
// the display name. Two buttons are "No" (id 0, escape) and "Yes" (id 1,
// return when yesIsDefault, else "No" takes return too); one button is "OK"
// (id 1, both keys). Returns true when the answer was id 1; a box that
// cannot be shown counts as the default answer and its texts go to the
// platform log.
bool ShowLocalizedMessageBox(bool error, bool twoButtons, bool yesIsDefault, const char* key,
                             ...);
bool ShowLocalizedMessageBoxV(bool error, bool twoButtons, bool yesIsDefault, const char* key,
                              va_list arguments);

// Shows the error box with one button, then ends the program through ExitApp
// with kExitCodeFatalError.
[[noreturn]] void FatalError(const char* key, ...);

// Makes the platform core report a failed start through FatalError; the
// runner calls it before the core starts.
void InstallFatalErrorHandler();

// The engine's texts are in the system code page; SDL's boxes take UTF-8.
std::string SystemTextToUtf8(const char* text);

std::string AppendToText(std::string_view text, std::string_view suffix);
// Every kGameNameToken in text replaced by name.
std::string ReplaceGameName(std::string text, std::string_view name);

} // namespace Zel
