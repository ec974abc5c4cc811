/*
 * Builds a localised message box from a text key, shows it through a replaceable presenter and
 * turns the answer into a bool; fatal errors take the same route and then end the program.
 * ShowLocalizedMessageBoxV does the work: it formats and converts the texts, picks a parent window
 * and falls back on the default answer when the presenter reports failure. The presenter is the
 * one piece of shared state, held in an atomic so that it can be swapped while another thread
 * shows a box.
 */
#include "platform/win32/FatalErrors.h"

#include <strings.h>

#include <atomic>
#include <cstdlib>

#include "platform/AppIdentity.h"
#include "platform/LocalizedStrings.h"
#include "platform/PlatformCore.h"
#include "platform/StrConv.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/Windows.h"

namespace Zel {

namespace {

constexpr const char* kTitleSuffix = "_err";
constexpr const char* kExplanationSuffix = "_explain";
constexpr const char* kYesKey = "Yes";
constexpr const char* kNoKey = "No";
constexpr const char* kOkKey = "OK";
constexpr int kNoButtonId = 0;
// The OK button carries this id as well, so a one-button box answers true without a case of its
// own.
constexpr int kYesButtonId = 1;
// The button flags as plain words, so that they combine with 0 alike.
constexpr Uint32 kReturnDefault = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
constexpr Uint32 kEscapeDefault = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
constexpr const char* kHeadlessVideoDrivers[] = {"offscreen", "dummy"};

// Reads the environment, not SDL's state, so the answer does not depend on video having started.
// The whole value must match, in any letter case: "Dummy" counts, an unset variable does not.
bool IsHeadlessVideoDriver()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver)
        return false;
    for (const char* headless : kHeadlessVideoDrivers) {
        if (strcasecmp(driver, headless) == 0)
            return true;
    }
    return false;
}

int ShowUnlessHeadless(const SDL_MessageBoxData* data, int* buttonId)
{
    // SDL_SetError returns -1, which ShowLocalizedMessageBoxV takes as a box that could not be
    // shown.
    if (IsHeadlessVideoDriver())
        return SDL_SetError("No message box under a headless video driver");
    return SdlShowMessageBox(data, buttonId);
}

std::atomic<MessageBoxPresenter> g_presenter{&ShowUnlessHeadless};

// Formats first and puts the name in afterwards, so a '%' in the name is not read as a conversion.
// Formatting uses up the argument list; a caller that needs it again must pass a copy.
std::string LocalizedText(const std::string& key, va_list arguments)
{
    const std::string format = GetLocalizedString(key, "");
    return ReplaceGameName(StrFormatV(format.c_str(), arguments), GetAppDisplayName());
}

std::string LocalizedLabel(const char* key)
{
    return SystemTextToUtf8(GetLocalizedString(key, "").c_str());
}

// FatalError is variadic, so its type differs from that of a one-argument handler. No arguments
// follow the key here, so the texts of such keys must hold no conversions.
void ReportFatalPlatformError(const char* key)
{
    FatalError(key);
}

} // namespace

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    // Null is replaced before it is stored, so PresentMessageBox can call what it loads without a
    // check.
    return g_presenter.exchange(presenter ? presenter : &ShowUnlessHeadless);
}

int PresentMessageBox(const SDL_MessageBoxData* data, int* buttonId)
{
    return g_presenter.load()(data, buttonId);
}

SDL_Window* MessageBoxParentWindow()
{
    if (SDL_Window* focused = GetKeyboardFocusWindow())
        return focused;
    if (SDL_Window* pointed = SDL_GetMouseFocus())
        return pointed;
    for (const HWND listed : ListedWindows()) {
        const HWND_Mac* window = FindWindowRecord(listed);
        if (window && window->sdlWindow)
            return window->sdlWindow;
    }
    return nullptr;
}

bool ShowLocalizedMessageBox(bool error, bool twoButtons, bool yesIsDefault, const char* key, ...)
{
    va_list arguments;
    va_start(arguments, key);
    const bool yes = ShowLocalizedMessageBoxV(error, twoButtons, yesIsDefault, key, arguments);
    va_end(arguments);
    return yes;
}

bool ShowLocalizedMessageBoxV(bool error, bool twoButtons, bool yesIsDefault, const char* key,
                              va_list arguments)
{
    const std::string base = key ? key : "";
    // Title and text each read the arguments from the first one on, and a va_list cannot be read
    // twice, hence the copy.
    va_list titleArguments;
    va_copy(titleArguments, arguments);
    const std::string title =
        SystemTextToUtf8(LocalizedText(base + kTitleSuffix, titleArguments).c_str());
    va_end(titleArguments);
    const std::string text =
        SystemTextToUtf8(LocalizedText(base + kExplanationSuffix, arguments).c_str());

    // The button records below hold bare pointers into these strings, which must therefore outlive
    // the box.
    const std::string yesLabel = LocalizedLabel(kYesKey);
    const std::string noLabel = LocalizedLabel(kNoKey);
    const std::string okLabel = LocalizedLabel(kOkKey);
    // Escape stays with "No"; only return moves. With yesIsDefault "Yes" has return, without it
    // "No" has both keys and "Yes" none.
    const SDL_MessageBoxButtonData twoButtonData[] = {
        {kEscapeDefault | (yesIsDefault ? 0u : kReturnDefault), kNoButtonId, noLabel.c_str()},
        {yesIsDefault ? kReturnDefault : 0u, kYesButtonId, yesLabel.c_str()},
    };
    const SDL_MessageBoxButtonData oneButtonData[] = {
        {kReturnDefault | kEscapeDefault, kYesButtonId, okLabel.c_str()},
    };

    SDL_Window* const parent = MessageBoxParentWindow();
    SDL_MessageBoxData data{};
    data.flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    data.window = parent;
    data.title = title.c_str();
    data.message = text.c_str();
    data.numbuttons = twoButtons ? SDL_arraysize(twoButtonData) : SDL_arraysize(oneButtonData);
    data.buttons = twoButtons ? twoButtonData : oneButtonData;

    // A box that cannot be shown counts as the default answer.
    const int defaultAnswer = twoButtons && !yesIsDefault ? kNoButtonId : kYesButtonId;
    int chosen = defaultAnswer;
    if (PresentMessageBox(&data, &chosen) != 0) {
        SDL_Log("%s: %s", title.c_str(), text.c_str());
        // The presenter may have written an id before it failed, so the default is set again.
        chosen = defaultAnswer;
    }
    if (parent)
        SdlShowWindow(parent);
    return chosen == kYesButtonId;
}

void FatalError(const char* key, ...)
{
    va_list arguments;
    va_start(arguments, key);
    // The answer is ignored: the program ends even when the box could not be shown and its texts
    // were only logged.
    ShowLocalizedMessageBoxV(true, false, false, key, arguments);
    va_end(arguments);
    ExitApp(kExitCodeFatalError, false);
}

void InstallFatalErrorHandler()
{
    SetFatalErrorHandler(&ReportFatalPlatformError);
}

std::string SystemTextToUtf8(const char* text)
{
    std::string converted;
    StrCopy<char, char>(converted, text, StrConv{kEncodingSystem, kEncodingUTF8});
    return converted;
}

std::string AppendToText(std::string_view text, std::string_view suffix)
{
    std::string joined(text);
    joined += suffix;
    return joined;
}

std::string ReplaceGameName(std::string text, std::string_view name)
{
    Replace<char>(text, kGameNameToken, name, false);
    return text;
}

} // namespace Zel
