/*
 * Translates a Win32 message-box request into SDL's description of one and the pressed button back
 * into a Win32 result. The type bits select a row of kButtonSets, a return-key button and an icon;
 * ButtonId ties the tables together, as it indexes kButtons and is also the id SDL hands back.
 * Unsupported types are turned down before anything is looked up or shown.
 */
#include "platform/win32/MessageBoxes.h"

#include <SDL.h>

#include <array>
#include <string>

#include "platform/LocalizedStrings.h"
#include "platform/win32/FatalErrors.h"

namespace {

// The buttons a box can show, by the id SDL reports back.
enum ButtonId : int {
    kAbort = 0,
    kRetry,
    kIgnore,
    kCancel,
    kTryAgain,
    kContinue,
    kOk,
    kYes,
    kNo,
    kButtonCount,
};

struct Button {
    const char* key;
    const char* defaultLabel;
    int result;
};

// Indexed by ButtonId, so the rows must stay in the order of the enum; a row out of place would
// give a button another one's label and result.
constexpr std::array<Button, kButtonCount> kButtons = {{
    {"Abort", "Abort", IDABORT},
    {"Retry", "Retry", IDRETRY},
    {"Ignore", "Ignore", IDIGNORE},
    {"Cancel", "Cancel", IDCANCEL},
    {"TryAgain", "Try Again", IDTRYAGAIN},
    {"Continue", "Continue", IDCONTINUE},
    {"OK", "OK", IDOK},
    {"Yes", "Yes", IDYES},
    {"No", "No", IDNO},
}};

constexpr int kNoButton = -1;
constexpr std::size_t kMaxButtons = 3;

// A Win32 button set in the order SDL lays buttons out, which is the reverse
// of the Win32 order, with the button the escape key presses.
struct ButtonSet {
    std::array<int, kMaxButtons> buttons;
    int count;
    int escape;
};

// Indexed by type & 0x4007.
constexpr std::array<ButtonSet, 7> kButtonSets = {{
    {{kOk}, 1, kNoButton},
    {{kCancel, kOk}, 2, kCancel},
    {{kIgnore, kRetry, kAbort}, 3, kNoButton},
    {{kCancel, kNo, kYes}, 3, kCancel},
    {{kNo, kYes}, 2, kNoButton},
    {{kCancel, kRetry}, 2, kCancel},
    {{kContinue, kTryAgain, kCancel}, 3, kCancel},
}};

constexpr UINT kButtonSetMask = 0x4007;
constexpr UINT kDefaultButtonMask = 0x300;
constexpr UINT kDefaultButtonShift = 8;
constexpr UINT kIconMask = 0x70;
constexpr UINT kIconShift = 4;
constexpr const char* kDefaultCaption = "Error";

Uint32 IconFlags(UINT type)
{
    // MB_ICONQUESTION has no case of its own and takes the default, a box without an icon flag.
    switch ((type & kIconMask) >> kIconShift) {
    case MB_ICONHAND >> kIconShift:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION >> kIconShift:
        return SDL_MESSAGEBOX_WARNING;
    case MB_ICONASTERISK >> kIconShift:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

} // namespace

int MessageBoxA(HWND, const char* text, const char* caption, UINT type)
{
    const UINT setIndex = type & kButtonSetMask;
    // The mask keeps the MB_HELP bit, so a type with it gives an index of at least 0x4000 and is
    // refused here instead of reading past the table.
    if (setIndex >= kButtonSets.size())
        return 0;
    const ButtonSet& set = kButtonSets[setIndex];
    // MB_YESNOCANCEL with MB_DEFBUTTON2 gives 1 here and position 3 - 1 - 1 = 1 below, which is
    // kNo. A default beyond the set, such as MB_OK with MB_DEFBUTTON2, gives -1, and no button
    // takes the return key.
    const UINT defaultButton = (type & kDefaultButtonMask) >> kDefaultButtonShift;
    if ((type & kDefaultButtonMask) == MB_DEFBUTTON4)
        return 0;
    // Win32's first button is SDL's last.
    const int returnPosition = set.count - 1 - static_cast<int>(defaultButton);

    // The SDL button data only borrows these strings through c_str, so they have to outlive the
    // call that shows the box.
    std::array<std::string, kButtonCount> labels;
    for (std::size_t id = 0; id < kButtons.size(); ++id)
        labels[id] = Zel::GetLocalizedStringUtf8(kButtons[id].key, kButtons[id].defaultLabel);

    std::array<SDL_MessageBoxButtonData, kMaxButtons> buttons{};
    for (int position = 0; position < set.count; ++position) {
        const int id = set.buttons[static_cast<std::size_t>(position)];
        SDL_MessageBoxButtonData& button = buttons[static_cast<std::size_t>(position)];
        button.buttonid = id;
        button.text = labels[static_cast<std::size_t>(id)].c_str();
        if (position == returnPosition)
            button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // kNoButton equals no id, so sets without an escape button never get the flag.
        if (id == set.escape)
            button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }

    const std::string message = Zel::SystemTextToUtf8(text ? text : "");
    const std::string title = Zel::SystemTextToUtf8(caption ? caption : kDefaultCaption);
    SDL_Window* const parent = Zel::MessageBoxParentWindow();
    SDL_MessageBoxData data{};
    data.flags = IconFlags(type);
    data.window = parent;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = set.count;
    data.buttons = buttons.data();

    // Stays negative when the box closes without a button, which the range check below turns into
    // 0.
    int pressed = kNoButton;
    const int shown = Zel::PresentMessageBox(&data, &pressed);
    if (parent)
        SDL_RaiseWindow(parent);
    if (shown < 0 || pressed < 0 || pressed >= kButtonCount)
        return 0;
    return kButtons[static_cast<std::size_t>(pressed)].result;
}
