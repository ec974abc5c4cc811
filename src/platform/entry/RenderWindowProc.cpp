/*
 * Takes the messages of the game's window and turns them into input events, console editing, pause
 * and resume, or the system's default handling. RenderWindowProc picks the handler. Key-downs and
 * characters then pass through HandleKeyDownMessage and HandleCharMessage, which choose between
 * the console line and the GUI, while activation changes reach ActivateApp and DeactivateApp. The
 * handlers share the activation flags in g_state, the console line and two pointers, to the input
 * object and the client services, that are null until set from outside. Most paths therefore test
 * for a missing client, renderer or input object and do less without it.
 */
#include "platform/entry/RenderWindowProc.h"

#include <algorithm>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/ConsoleCommands.h"
#include "gui/CQVGuiDirector.h"
#include "platform/DeviceServices.h"
#include "platform/EntryState.h"
#include "platform/entry/CAppHost.h"
#include "platform/entry/WinMain.h"
#include "platform/win32/SystemParameters.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"
#include "render/CVorpen.h"
#include "render/gui/DebugText.h"
#include "server/app/CServerExoApp.h"

namespace {

constexpr WPARAM kSizeMaximized = 2;
// Bit 29 of a system key's long parameter: Alt was down.
constexpr LPARAM kAltDownBit = LPARAM{1} << 29;
constexpr WPARAM kSysCommandMask = 0xFFF0;
constexpr WPARAM kSysCommandSize = 0xF000;
constexpr WPARAM kSysCommandScreenSave = 0xF140;
constexpr WPARAM kSysCommandMonitorPower = 0xF170;

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyAlt = 18;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyF4 = 115;
constexpr int kKeyF10 = 121;
// The characters the arrow keys stand for when the GUI takes them.
constexpr int kArrowCharacters[] = {28, 29, 30, 31};

constexpr int kCharacterBackspace = 8;
constexpr int kCharacterTab = 9;
constexpr int kCharacterLineFeed = 10;
constexpr int kCharacterReturn = 13;
constexpr int kCharacterEscape = 27;

// The console key follows the keyboard of the talk table's language.
constexpr std::int32_t kLanguageWithControlCConsoleKey = 5;
constexpr std::int32_t kLanguageWithDegreeConsoleKey = 2;
constexpr int kConsoleKeyControlC = 3;
constexpr int kConsoleKeyDegree = 176;
constexpr int kConsoleKeyGraveAccent = 96;

// A history entry is recalled with at most this many characters.
constexpr std::size_t kHistoryRecallLength = 80;
// Tab shows at most this many candidates at once, scrolling by a step.
constexpr std::size_t kCandidatesShown = 15;
// Lists up to this length always start at their first candidate; with 15 or more, repeated Tabs
// move the start along.
constexpr std::size_t kCandidatesBeforeScrolling = 14;
constexpr std::size_t kCandidatesForLongDisplay = 16;
constexpr int kCandidateScrollStep = 5;
constexpr std::int32_t kCandidateColumn = 4;
constexpr std::int32_t kFirstCandidateRow = 6;
constexpr float kCandidateSeconds = 1.0f;
constexpr float kLongCandidateSeconds = 4.0f;
constexpr std::int32_t kHintRow = 1;
constexpr float kHintSeconds = 1.0f;
constexpr float kEnteredLineSeconds = 5.0f;

// A reactivation this soon after a deactivation (milliseconds) resumes the
// game even in full screen; a movie queue waits this long before playing.
constexpr DWORD kQuickReactivationMs = 1000;
constexpr DWORD kMovieReplayDelayMs = 100;

// The window-close reason the client is told.
constexpr std::int32_t kCloseReasonWindow = 16;
constexpr std::int32_t kFullScreenDisplayChange = 2;

constexpr const char* kCheatsSection = "Game Options";
constexpr const char* kCheatsKey = "EnableCheats";

// What has to survive from one focus or activation message to the next. The two movie flags are
// written on deactivation and read on the following activation, so they describe the moment the
// user left, not the present.
struct WindowState {
    bool appActive = false;
    DWORD lastDeactivationTime = 0;
    // What was playing when the application was last deactivated.
    bool movieWasFullScreen = false;
    bool movieWasPlaying = false;
    // Set at start so that the first focus switches client input on.
    bool inputWasSwitchedOff = true;
};

WindowState g_state;
// Both pointers are borrowed: they are set through the Zel functions at the end and nothing here
// deletes them.
Zel::WindowInput* g_input = nullptr;
Zel::WindowClientServices* g_clientServices = nullptr;

bool IsTextEntryActive()
{
    CClientExoApp* client = GetHostClient();
    return client && client->IsTextEntryActive();
}

bool IsInputAcquired()
{
    return g_input && g_input->IsAcquired();
}

// Any window mode other than 0 counts as full screen; without a renderer the answer is no.
bool IsRendererFullScreen()
{
    CVorpen* renderer = GetVorpen();
    return renderer && renderer->GetWindowMode() != 0;
}

void SetClientInputActive(bool on)
{
    if (CClientExoApp* client = GetHostClient())
        client->SetInputActive(on ? 1 : 0, 0);
}

void ClearMouseLook()
{
    if (g_clientServices)
        g_clientServices->ClearMouseLook();
}

// Each handled key-down ('K') and character ('C') goes to the client's key
// recording, stamped with the world clock in milliseconds.
void RecordKey(char kind, int code)
{
    if (!g_clientServices || !g_clientServices->IsKeyRecording())
        return;
    std::FILE* recorder = g_clientServices->GetConsoleKeyRecorder();
    if (!recorder)
        return;
    const auto milliseconds =
        static_cast<int>(g_clientServices->GetWorldClockMicroseconds() / 1000);
    std::fprintf(recorder, "%d %c %d\n", milliseconds, kind, code);
}

// The language is asked for at each character, so a change of language moves the console key at
// once. Without client services the language reads as 0, which gives the grave accent.
int ConsoleKey()
{
    const std::int32_t language = g_clientServices ? g_clientServices->GetLanguage() : 0;
    if (language == kLanguageWithControlCConsoleKey)
        return kConsoleKeyControlC;
    if (language == kLanguageWithDegreeConsoleKey)
        return kConsoleKeyDegree;
    return kConsoleKeyGraveAccent;
}

// Reads the settings file anew on each call. A missing entry, or any value other than 1, leaves
// the console shut.
bool AreCheatsEnabled()
{
    CExoSettingsFile settings;
    CExoText value;
    return settings.ReadEntry(value, kSettingsFileName, kCheatsSection, kCheatsKey) &&
           value.ToInt() == 1;
}

// Releases the input device when opening the console had to acquire it.
void ReleaseConsoleInput(Zel::ConsoleLine& console)
{
    if (console.inputWasReleased && g_input)
        g_input->Unacquire();
}

// Closing by the console key keeps the typed text, so that reopening shows it again; Escape in
// EditConsoleLine is what discards it.
void ToggleConsole()
{
    Zel::ConsoleLine& console = Zel::GetConsoleLine();
    if (console.open) {
        console.open = false;
        ReleaseConsoleInput(console);
        return;
    }
    // Has to be noted before Acquire below, since afterwards the device would no longer show that
    // it had been released and closing the console would not give it back.
    console.inputWasReleased = g_input && !g_input->IsAcquired();
    if (g_input) {
        g_input->Acquire();
        g_input->ClearState();
    }
    if (CClientExoApp* client = GetHostClient())
        client->StopPlayerMovement();
    console.open = true;
}

// Replaces the line, cuts it to the limit and puts the cursor behind its last character; a null
// text empties the line.
void SetConsoleText(Zel::ConsoleLine& console, const char* text, std::size_t limit)
{
    console.text.assign(text ? text : "");
    if (console.text.size() > limit)
        console.text.resize(limit);
    console.cursor = static_cast<int>(console.text.size());
}

// Puts the completed name into the line, shows its hint and, when several commands fit, lists a
// window of them. With 20 candidates the first Tab shows numbers 0 to 14, the next 5 to 19, and
// the third 10 to 19 followed by 0 to 4, each for four seconds.
void CompleteConsoleLine(Zel::ConsoleLine& console)
{
    std::vector<std::string> candidates;
    SetConsoleText(console, CompleteCommandName(console.text.c_str(), candidates),
                   Zel::kConsoleLineLength);
    AddTimedDebugText(GetCommandHint(console.text.c_str()), 0, kHintRow, kHintSeconds);
    const std::size_t count = candidates.size();
    if (count > 1) {
        if (count <= kCandidatesBeforeScrolling)
            console.scrollOffset = 0;
        const float seconds =
            count >= kCandidatesForLongDisplay ? kLongCandidateSeconds : kCandidateSeconds;
        const std::size_t shown = std::min(count, kCandidatesShown);
        for (std::size_t line = 0; line < shown; ++line) {
            // The remainder wraps the window round the end of the list, and also keeps the index
            // valid when the offset stems from an earlier, longer list.
            const std::size_t index =
                (static_cast<std::size_t>(console.scrollOffset) + line) % count;
            AddTimedDebugText(candidates[index].c_str(), kCandidateColumn,
                              kFirstCandidateRow + static_cast<std::int32_t>(line), seconds);
        }
        // Kept within the list, where it wraps round anyway.
        console.scrollOffset = static_cast<int>(
            (static_cast<std::size_t>(console.scrollOffset) + kCandidateScrollStep) % count);
    }
    console.cursor = static_cast<int>(console.text.size());
}

void LoadHistoryEntry(Zel::ConsoleLine& console, int index)
{
    if (const char* line = GetConsoleHistoryLine(index))
        SetConsoleText(console, line, kHistoryRecallLength);
}

// The main window's activation change (WM_ACTIVATEAPP).
void OnActivateApp(HWND window, bool activating)
{
    CVorpen* renderer = GetVorpen();
    const bool fullScreen = IsRendererFullScreen();
    const bool isMainWindow = window == Zel::GetMainWindow();
    Zel::EntryState& entry = Zel::GetEntryState();
    if (activating) {
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
        // gives 32 milliseconds. Before the first deactivation the stored time is 0, so the result
        // is the whole tick count.
        const DWORD sinceDeactivation = GetTickCount() - g_state.lastDeactivationTime;
        if (!g_state.movieWasFullScreen && renderer) {
            if (fullScreen) {
                if (entry.displayChangeRequest == 0) {
                    if (isMainWindow)
                        renderer->RestoreGamma();
                    entry.displayChangeRequest = kFullScreenDisplayChange;
                }
            } else if (!g_state.movieWasPlaying && !IsHostMoviePlaying() &&
                       sinceDeactivation > kMovieReplayDelayMs) {
                if (CClientExoApp* client = GetHostClient())
                    client->PlayQueuedMovies();
            }
        }
        // In a window the game resumes at once. In full screen it does so here only within the
        // first second; after a longer absence this handler leaves the application inactive and,
        // unless a movie was playing in full screen, has asked for a display change above.
        if (isMainWindow && (sinceDeactivation < kQuickReactivationMs || !fullScreen))
            ActivateApp();
        // The flag still holds what the last deactivation saw, so the desktop settings are saved
        // again only if that deactivation restored them.
        if (!g_state.movieWasPlaying)
            Zel::SaveAndDisableDesktopSettings();
        return;
    }

    // Both flags are cleared first, as a movie from an earlier deactivation would otherwise still
    // steer the next activation.
    g_state.movieWasFullScreen = false;
    g_state.movieWasPlaying = false;
    if (IsHostMoviePlaying()) {
        g_state.movieWasPlaying = true;
        g_state.movieWasFullScreen = fullScreen;
    }
    // A full-screen movie keeps its window; any other full-screen picture is minimized. The
    // renderer needs no null test, because fullScreen is true only when there is one.
    if (!g_state.movieWasFullScreen && fullScreen) {
        ShowWindow(Zel::GetMainWindow(), SW_MINIMIZE);
        renderer->ResetGamma();
    }
    if (isMainWindow) {
        DeactivateApp();
        g_state.lastDeactivationTime = GetTickCount();
    }
    if (!g_state.movieWasPlaying)
        Zel::RestoreDesktopSettings();
}

// Left and right buttons trade places when the options say so.
UINT MouseEventType(UINT message)
{
    const CClientExoApp* client = GetHostClient();
    const CQVClientOptions* options = client ? client->GetOptions() : nullptr;
    if (!options || options->reverseMouseButtons == 0)
        return message;
    switch (message) {
    case WM_LBUTTONDOWN:
        return WM_RBUTTONDOWN;
    case WM_LBUTTONUP:
        return WM_RBUTTONUP;
    case WM_LBUTTONDBLCLK:
        return WM_RBUTTONDBLCLK;
    case WM_RBUTTONDOWN:
        return WM_LBUTTONDOWN;
    case WM_RBUTTONUP:
        return WM_LBUTTONUP;
    case WM_RBUTTONDBLCLK:
        return WM_LBUTTONDBLCLK;
    default:
        return message;
    }
}

// Mouse messages become window events of the input object, with the
// vertical axis counted from the bottom of the display.
LRESULT OnMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without an input object, or with one that reports no device flags, nothing is posted: the
    // messages named here end, and the others get the default handling.
    if (!g_input || g_input->GetDeviceFlags() == 0) {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
        }
    }
    auto x = static_cast<std::int32_t>(lParam & 0xFFFF);
    auto y = static_cast<std::int32_t>((lParam >> 16) & 0xFFFF);
    if (message == WM_MOUSEWHEEL) {
        // The wheel carries screen coordinates.
        POINT point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        // The casts above to signed 16 bits matter on a desktop with several monitors, where
        // positions left of or above the primary one are negative: 0xFFF6 must become -10 before
        // the conversion.
        ScreenToClient(window, &point);
        x = point.x;
        y = point.y;
    }
    const std::int32_t height = Zel::GetEntryState().screenHeight;
    // Packs the flipped y into the upper 16 bits and x into the lower ones. On a display 600 high,
    // y 0 at the top becomes 599 and y 599 becomes 0.
    const auto position = (static_cast<std::uint32_t>(height - 1 - y) << 16) |
                          (static_cast<std::uint32_t>(x) & 0xFFFF);
    g_input->PostWindowEvent(MouseEventType(message), wParam, position);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Alt+Enter, Alt alone and F10 stop here, because the default handling would use Alt and F10 to
// enter the window's menu. Alt+F4 goes on to the default, which turns it into a close request,
// after client input has been switched on.
LRESULT OnSysKeyDown(HWND window, WPARAM wParam, LPARAM lParam)
{
    const bool alt = (lParam & kAltDownBit) != 0;
    const auto key = static_cast<int>(wParam);
    if ((key == kKeyEnter && alt) || key == kKeyAlt || key == kKeyF10)
        return 0;
    if (key == kKeyF4 && alt)
        SetClientInputActive(true);
    return DefWindowProcA(window, WM_SYSKEYDOWN, wParam, lParam);
}

LRESULT OnSysCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    // The system uses the low four bits for itself, so they must go before the comparison: sizing
    // by the right edge arrives as 0xF002 and matches only as 0xF000.
    const WPARAM command = wParam & kSysCommandMask;
    if (command == kSysCommandSize || command == kSysCommandScreenSave ||
        command == kSysCommandMonitorPower)
        return 0;
    return DefWindowProcA(window, WM_SYSCOMMAND, wParam, lParam);
}

// Characters of an ANSI window arrive sign-extended (0xFF80 to 0xFFFF once
// cut to 16 bits); the console key and the line take them as bytes, so that
// a console key above 127 can be typed at all.
int CharacterOf(WPARAM wParam)
{
    // The degree sign arrives as 0xFFB0 and becomes 0xB0, that is 176, the value ConsoleKey
    // returns for it. Codes below 0xFF80 pass unchanged.
    const auto character = static_cast<int>(wParam & 0xFFFF);
    return character >= 0xFF80 ? (character & 0xFF) : character;
}

} // namespace

// A case that breaks still gets the default handling at the end; one that returns keeps the
// message from it.
LRESULT RenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CAppHost* host = GetAppHost();
    switch (message) {
    case WM_SIZE:
        if (window == Zel::GetMainWindow() && wParam == kSizeMaximized) {
            Zel::GetEntryState().displayChangeRequest = kFullScreenDisplayChange;
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // Losing the focus during a movie leaves the flag false and client input as it was, so
        // regaining it then changes nothing.
        if (g_state.inputWasSwitchedOff)
            SetClientInputActive(true);
        break;
    case WM_KILLFOCUS:
        if (IsHostMoviePlaying()) {
            g_state.inputWasSwitchedOff = false;
        } else {
            SetClientInputActive(false);
            g_state.inputWasSwitchedOff = true;
        }
        break;
    case WM_CLOSE:
        if (host) {
            // The window is never destroyed here: the client ends the
            // program, which tears the window down in order.
            host->GetClient()->OnWindowClose(kCloseReasonWindow);
            return 0;
        }
        break;
    case WM_ACTIVATEAPP:
        // Until an input object is set, activation changes get the default handling alone and do
        // not touch the pause state.
        if (g_input)
            OnActivateApp(window, wParam != 0);
        break;
    case WM_CANCELMODE:
        ClearMouseLook();
        break;
    case WM_SETCURSOR:
        // The low word tells which part of the window the pointer is over. Returning 1 ends the
        // cursor choice for the client area; borders and title bar keep the system's cursors.
        if ((lParam & 0xFFFF) == HTCLIENT && window == Zel::GetMainWindow() && g_input) {
            g_input->ShowCursor(false);
            return 1;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == kKeyEscape && IsHostMoviePlaying())
            GetHostClient()->SkipMovie();
        // While a text entry is active, keys and characters skip the console and the GUI director
        // and go to the default. A result of 1 means the key is used up.
        if (!IsTextEntryActive() && HandleKeyDownMessage(wParam) == 1)
            return 0;
        break;
    case WM_CHAR:
        if (!IsTextEntryActive() && HandleCharMessage(CharacterOf(wParam)) == 1)
            return 0;
        break;
    case WM_SYSKEYDOWN:
        return OnSysKeyDown(window, wParam, lParam);
    case WM_SYSCHAR:
        // OnSysKeyDown has already swallowed the key-down of Alt+Enter; its character must stop
        // here too, or the default would look for a menu shortcut.
        if (wParam == kKeyEnter && (lParam & kAltDownBit))
            return 0;
        break;
    case WM_SYSCOMMAND:
        return OnSysCommand(window, wParam, lParam);
    // WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED take the default: movies
    // draw into this window, so there is no movie window to move with it.
    default:
        // Relies on the mouse message codes being consecutive from the move to the wheel, which
        // takes in the middle button as well.
        if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL)
            return OnMouseMessage(window, message, wParam, lParam);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Returns 1 for F10 alone. Other keys outside 37 to 40 are merely recorded, since their text
// arrives as separate character messages; the arrows have none, so they are handled here.
int HandleKeyDownMessage(WPARAM key)
{
    if (IsTextEntryActive())
        return 0;
    const auto code = static_cast<int>(key);
    RecordKey('K', code);
    if (code < kKeyLeft || code > kKeyDown)
        return code == kKeyF10 ? 1 : 0;
    if (!IsInputAcquired())
        return 0;
    if (Zel::GetConsoleLine().open) {
        NavigateConsoleLine(code);
        return 0;
    }
    // Stands in for the character message an arrow key lacks: Up, 38, is sent on as 29. With
    // recording on, such a press leaves two entries, 'K' 38 and 'C' 29.
    HandleCharMessage(kArrowCharacters[code - kKeyLeft]);
    return 0;
}

int HandleCharMessage(int character)
{
    RecordKey('C', character);
    const int consoleKey = ConsoleKey();
    // The console key is sorted out before the test for acquired input, because ToggleConsole can
    // acquire the input itself and must be reachable while it is released.
    if (character != consoleKey) {
        if (!IsInputAcquired())
            return 0;
        if (Zel::GetConsoleLine().open) {
            EditConsoleLine(character);
            return 1;
        }
        CClientExoApp* client = GetHostClient();
        CQVGuiDirector* director = client ? client->GetGuiDirector() : nullptr;
        return director && director->HandleCharacter(character) ? 1 : 0;
    }
    if (consoleKey == kConsoleKeyControlC)
        ClearMouseLook();
    if (AreCheatsEnabled())
        ToggleConsole();
    // The console key counts as used up even with cheats off, so it never reaches the GUI as a
    // character.
    return 1;
}

void EditConsoleLine(int character)
{
    Zel::ConsoleLine& console = Zel::GetConsoleLine();
    std::string& text = console.text;
    // The console line is shared through GetConsoleLine, so the cursor is brought back into the
    // text before it serves as an index for erase and insert.
    console.cursor = std::clamp(console.cursor, 0, static_cast<int>(text.size()));
    switch (character) {
    case kCharacterBackspace:
        if (!text.empty() && console.cursor > 0) {
            text.erase(static_cast<std::size_t>(console.cursor - 1), 1);
            --console.cursor;
        }
        return;
    case kCharacterTab:
        CompleteConsoleLine(console);
        return;
    case kCharacterLineFeed:
    case kCharacterReturn:
        // Enter runs nothing itself: it closes the console, echoes the line behind a "* " and sets
        // the execute flag. The text stays in place, as it is what the flag refers to.
        ReleaseConsoleInput(console);
        console.open = false;
        AddTimedDebugText("* ", 0, 0, kEnteredLineSeconds);
        AddTimedDebugText(text.c_str(), 2, 0, kEnteredLineSeconds);
        console.execute = true;
        return;
    case kCharacterEscape:
        ReleaseConsoleInput(console);
        text.clear();
        console.open = false;
        console.cursor = 0;
        return;
    default:
        // Inserting at the cursor shifts the rest to the right: 'c' typed at position 2 of "abd"
        // gives "abcd" with the cursor at 3.
        text.insert(static_cast<std::size_t>(console.cursor), 1, static_cast<char>(character));
        // A character pushed past the end of a full line is lost.
        if (text.size() > Zel::kConsoleLineLength)
            text.resize(Zel::kConsoleLineLength);
        console.cursor = std::min(console.cursor + 1, static_cast<int>(text.size()));
        return;
    }
}

// Moves the cursor within the line or walks the history, whose position runs from 0 to count,
// count being the place behind the last entry. With three entries and the position at 3, Up loads
// entry 2, Up again entry 1, Down entry 2, and one more Down returns to 3 with an empty line.
void NavigateConsoleLine(int key)
{
    Zel::ConsoleLine& console = Zel::GetConsoleLine();
    if (!console.open)
        return;
    const int length = static_cast<int>(console.text.size());
    if (key == kKeyLeft)
        console.cursor = std::max(console.cursor - 1, 0);
    else if (key == kKeyRight)
        console.cursor = std::min(console.cursor + 1, length);

    const int count = GetConsoleHistoryCount();
    if (count == 0)
        return;
    int index = GetConsoleHistoryCursor();
    switch (key) {
    case kKeyUp:
        index = std::max(index - 1, 0);
        SetConsoleHistoryCursor(index);
        LoadHistoryEntry(console, index);
        return;
    case kKeyRight:
        // Right has two uses: in a line with text it has already moved the cursor above, and in an
        // empty line it recalls the current entry, or the last one when the position is behind the
        // end.
        if (!console.text.empty())
            return;
        if (index == count)
            SetConsoleHistoryCursor(--index);
        LoadHistoryEntry(console, index);
        return;
    case kKeyDown:
        if (index + 1 < count) {
            SetConsoleHistoryCursor(++index);
            LoadHistoryEntry(console, index);
        } else {
            SetConsoleHistoryCursor(count);
            console.text.clear();
            console.cursor = 0;
        }
        return;
    default:
        return;
    }
}

void DeactivateApp()
{
    // The guard protects serverWasPaused: a second run would find the pause set by the first, take
    // it for the player's own, and ActivateApp would then leave the game paused.
    if (!g_state.appActive)
        return;
    CAppHost* host = GetAppHost();
    if (host) {
        if (CServerExoApp* server = host->GetServer()) {
            host->serverWasPaused = server->IsPaused(CClientExoApp::kPlayerPauseBit) ? 1 : 0;
            if (!host->serverWasPaused)
                server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, true);
        }
        host->GetClient()->SetInputActive(0, 0);
    }
    if (CExoSoundSystem* sound = GetSoundSystem())
        sound->SetSoundMode(kSoundModePauseAll);
    g_state.appActive = false;
}

// Undoes DeactivateApp: lifts the pause unless the server was already paused before, then switches
// on client input, resumes the sound and sets the gamma from the options again.
void ActivateApp()
{
    if (g_state.appActive)
        return;
    // Set before the host is looked up, so the application counts as active even when there is no
    // host to resume yet.
    g_state.appActive = true;
    CAppHost* host = GetAppHost();
    if (!host)
        return;
    CServerExoApp* server = host->GetServer();
    if (server && !host->serverWasPaused)
        server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, false);
    CClientExoApp* client = host->GetClient();
    client->SetInputActive(1, 0);
    if (CExoSoundSystem* sound = GetSoundSystem())
        sound->SetSoundMode(kSoundModeResumeAll);
    CQVClientOptions* options = client->GetOptions();
    if (CVorpen* renderer = GetVorpen(); renderer && options)
        renderer->SetGamma(1, options->GetGamma());
}

bool IsAppActive()
{
    return g_state.appActive;
}

// Posts a move without a window message behind it. Here y goes in as given, without the flip
// OnMouseMessage makes, and the result is 0 when no input object is set.
int PostMouseMove(WPARAM, int x, int y)
{
    if (!g_input)
        return 0;
    const auto position =
        (static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFF);
    return g_input->PostWindowEvent(WM_MOUSEMOVE, 0, position);
}

namespace Zel {

ConsoleLine& GetConsoleLine()
{
    // Created at the first call and the same object from then on, so open state, text and cursor
    // are common to everyone who asks for it.
    static ConsoleLine line;
    return line;
}

// Only the pointer is stored: the object must outlive its use here, and passing null puts the
// handlers back to working without input.
void SetWindowInput(WindowInput* input)
{
    g_input = input;
}

WindowInput* GetWindowInput()
{
    return g_input;
}

void SetWindowClientServices(WindowClientServices* services)
{
    g_clientServices = services;
}

} // namespace Zel
