// MessageBoxA for the engine's warnings, errors and questions: the Win32
// button sets, default buttons, icons and results, shown as SDL message
// boxes with localised button labels. The box is shown through the porting
// layer's message-box presenter (FatalErrors.h), which tests replace.
#pragma once

#include "platform/WinTypes.h"

// Button sets (type & 0x4007).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
constexpr UINT MB_HELP = 0x4000;

// Icons (type & 0x70).
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;

// The button that takes the return key, counted in Win32 order (type & 0x300).
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFBUTTON4 = 0x300;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// Shows the box over the window MessageBoxParentWindow picks (FatalErrors.h)
// and waits for it. The result of the pressed button; 0 for an unknown
// button set or default button (nothing shown), a box that could not be
// shown, or one closed without a button. A null text shows as empty and a
// null caption as "Error"; both are in the system code page. The window
// argument is not used.
int MessageBoxA(HWND window, const char* text, const char* caption, UINT type);
