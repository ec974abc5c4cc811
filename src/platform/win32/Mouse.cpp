/*
 * Turns SDL mouse events into Win32 mouse messages and keeps an emulated cursor, held both in
 * SDL's coordinates and in the engine's. TranslateMouseEvent finds the event's window, updates the
 * shared CursorState and posts to the queue of the window's owner thread. Clipping, cursor
 * visibility and explicit requests all meet in RefreshMouseMode, which decides whether SDL's
 * relative mode is on. The cursor handle and show count live in per-thread slots instead. The
 * state's lock is not recursive, and posting a message takes it, so messages are posted only after
 * it is released.
 */
#include "platform/win32/Mouse.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/Cursors.h"
#include "platform/PlatformCore.h"
#include "platform/win32/KernelServices.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/ThreadLocalBlocks.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/WindowModes.h"
#include "platform/win32/Windows.h"

namespace {

constexpr std::uint32_t IDC_ARROW = 32512;
// SDL numbers buttons from 1; the button mask has a bit for each of these.
constexpr Uint8 kMaxMaskedButton = 32;
constexpr Uint8 kDoubleClick = 2;

// The clip as left, top, width and height; empty until the first ClipCursor.
struct ClipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct CursorState {
    // Guards the two positions: messages posted from other threads read the
    // client position as their point.
    std::mutex lock;
    // The pointer in SDL window-system coordinates.
    POINT screen{};
    // The emulated cursor in engine coordinates plus the window position.
    POINT client{};
    // The rest is written on the main thread only.
    ClipRect clip;
    // Whether the last ClipCursor call passed a rectangle. The clip itself is filled in either
    // way, so it cannot tell the two apart.
    bool clipSet = false;
    bool relativeWanted = false;
    // Follows the button events translated here, one SDL_BUTTON bit for each button held.
    Uint32 buttonMask = 0;
    Uint16 modifiers = 0;
};

// Never destroyed, so that threads posting at exit find it intact.
CursorState& Cursor()
{
    static CursorState* const state = new CursorState;
    return *state;
}

// The focus and relative-mode calls go through this table so that SetMouseBackend can replace
// them; it returns the old table for the caller to put back.
Zel::MouseBackend g_backend{&SDL_GetKeyboardFocus, &SDL_GetRelativeMouseMode,
                            &Zel::SdlSetRelativeMouseMode};

// Per-thread cursor slots.
const std::int32_t kInitialShowCount = 0;
const HCURSOR kNoCursor = nullptr;
const bool kDefaultPending = true;
// Registered during static initialisation; GetCursorSlots later uses the offsets to reach the
// calling thread's values.
const std::size_t g_showCountOffset =
    Zel::RegisterThreadLocal(sizeof kInitialShowCount, &kInitialShowCount);
const std::size_t g_currentCursorOffset = Zel::RegisterThreadLocal(sizeof kNoCursor, &kNoCursor);
const std::size_t g_defaultPendingOffset =
    Zel::RegisterThreadLocal(sizeof kDefaultPending, &kDefaultPending);

struct CursorSlots {
    std::int32_t* showCount;
    HCURSOR* current;
    bool* defaultPending;
};

// False for a thread without a thread-local block.
bool GetCursorSlots(CursorSlots* slots)
{
    slots->showCount = static_cast<std::int32_t*>(Zel::GetThreadLocal(g_showCountOffset));
    slots->current = static_cast<HCURSOR*>(Zel::GetThreadLocal(g_currentCursorOffset));
    slots->defaultPending = static_cast<bool*>(Zel::GetThreadLocal(g_defaultPendingOffset));
    return slots->showCount && slots->current && slots->defaultPending;
}

// Gives the thread its arrow on the first cursor call instead of at thread start. The flag is
// cleared for good, so a cursor later set to null stays null.
void TakeDefaultCursor(const CursorSlots& slots)
{
    if (!*slots.defaultPending)
        return;
    *slots.defaultPending = false;
    *slots.current = Zel::LoadCursorById(IDC_ARROW);
}

// A window and the position of its SDL window, which the client coordinates
// include.
struct PlacedWindow {
    SDL_Window* sdlWindow = nullptr;
    HWND_Mac* record = nullptr;
    int x = 0;
    int y = 0;
};

// The position is read only for a window with a record. Callers check record before converting
// points, because both conversions dereference it.
PlacedWindow Place(SDL_Window* sdlWindow)
{
    PlacedWindow placed{sdlWindow, Zel::WindowOfSdlWindow(sdlWindow)};
    if (placed.record)
        SDL_GetWindowPosition(sdlWindow, &placed.x, &placed.y);
    return placed;
}

PlacedWindow FocusedWindow()
{
    return Place(Zel::GetKeyboardFocusWindow());
}

// With the window at x 100, offsetX 10 and scaleX 2, screen x 160 becomes 2 * (160 - 100 - 10) +
// 100 = 200. The window position is left unscaled and added back.
POINT ScreenToClientPoint(const PlacedWindow& placed, POINT screen)
{
    const HWND_Mac& window = *placed.record;
    return POINT{Zel::RoundToPixel(window.scaleX * (screen.x - placed.x - window.offsetX)) + placed.x,
                 Zel::RoundToPixel(window.scaleY * (screen.y - placed.y - window.offsetY)) + placed.y};
}

// The inverse of ScreenToClientPoint up to rounding: in the same window 200 becomes (200 - 100) /
// 2 + 10 + 100 = 160. It divides by the scales, so neither may be zero.
POINT ClientToScreenPoint(const PlacedWindow& placed, POINT client)
{
    const HWND_Mac& window = *placed.record;
    return POINT{Zel::RoundToPixel((client.x - placed.x) / window.scaleX + window.offsetX) + placed.x,
                 Zel::RoundToPixel((client.y - placed.y) / window.scaleY + window.offsetY) + placed.y};
}

// An empty clip (before the first ClipCursor) confines nothing. True when
// the point moved.
bool ClampIntoClip(POINT* point, const ClipRect& clip)
{
    if (clip.width <= 0 || clip.height <= 0)
        return false;
    const POINT before = *point;
    // The right and bottom edges are exclusive: a clip from 0 with width 640 allows x up to 639.
    point->x = std::clamp(point->x, clip.left, clip.left + clip.width - 1);
    point->y = std::clamp(point->y, clip.top, clip.top + clip.height - 1);
    return point->x != before.x || point->y != before.y;
}

// A display showing a full-screen window counts with that window's client
// size, the size the engine believes the screen has.
SDL_Rect DisplayArea(int display)
{
    SDL_Rect bounds{};
    Zel::SdlGetDisplayBounds(display, &bounds);
    if (const HWND_Mac* window = Zel::FullScreenWindowOnDisplay(display)) {
        // Only the size is replaced; the display keeps its place on the desktop.
        bounds.w = window->width;
        bounds.h = window->height;
    }
    return bounds;
}

// The smallest rectangle around all displays: 1920 wide at x 0 beside 1280 wide at x 1920 gives a
// width of 3200. Without displays it is empty, and as a clip that confines nothing.
SDL_Rect DesktopArea()
{
    SDL_Rect desktop{};
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        const SDL_Rect area = DisplayArea(display);
        if (display == 0)
            desktop = area;
        else
            SDL_UnionRect(&desktop, &area, &desktop);
    }
    return desktop;
}

// The part of the rectangle inside the area; false when they do not meet.
// In 64 bits, so that no edges overflow.
bool IntersectWithArea(const RECT& rectangle, const SDL_Rect& area, SDL_Rect* common)
{
    const std::int64_t left = std::max<std::int64_t>(rectangle.left, area.x);
    const std::int64_t top = std::max<std::int64_t>(rectangle.top, area.y);
    const std::int64_t right =
        std::min<std::int64_t>(rectangle.right, std::int64_t{area.x} + area.w);
    const std::int64_t bottom =
        std::min<std::int64_t>(rectangle.bottom, std::int64_t{area.y} + area.h);
    // Edges that merely touch share no pixel: a rectangle ending at x 100 does not meet an area
    // starting there.
    if (right <= left || bottom <= top)
        return false;
    *common = SDL_Rect{static_cast<int>(left), static_cast<int>(top),
                       static_cast<int>(right - left), static_cast<int>(bottom - top)};
    return true;
}

ClipRect ToClip(const SDL_Rect& area)
{
    return ClipRect{area.x, area.y, area.w, area.h};
}

// Moves the stored cursor without posting a message or warping the pointer. The client position is
// clamped even without a focused window, but the screen position can follow only when there is a
// window to convert with.
void PullCursorIntoClip()
{
    CursorState& state = Cursor();
    const PlacedWindow focused = FocusedWindow();
    std::lock_guard lock(state.lock);
    if (ClampIntoClip(&state.client, state.clip) && focused.record)
        state.screen = ClientToScreenPoint(focused, state.client);
}

// Which SDL button or key-modifier bits make which MK_ flag.
struct KeyFlag {
    Uint32 bits;
    WPARAM flag;
};

constexpr KeyFlag kButtonFlags[] = {
    {SDL_BUTTON_LMASK, MK_LBUTTON},   {SDL_BUTTON_RMASK, MK_RBUTTON},
    {SDL_BUTTON_MMASK, MK_MBUTTON},   {SDL_BUTTON_X1MASK, MK_XBUTTON1},
    {SDL_BUTTON_X2MASK, MK_XBUTTON2},
};
// Each KMOD_ mask covers the left and the right key, so either one sets the flag.
constexpr KeyFlag kModifierFlags[] = {{KMOD_SHIFT, MK_SHIFT}, {KMOD_CTRL, MK_CONTROL}};

WPARAM MouseKeyFlags()
{
    const CursorState& state = Cursor();
    WPARAM flags = 0;
    for (const KeyFlag& button : kButtonFlags) {
        if (state.buttonMask & button.bits)
            flags |= button.flag;
    }
    for (const KeyFlag& modifier : kModifierFlags) {
        if (state.modifiers & modifier.bits)
            flags |= modifier.flag;
    }
    return flags;
}

// Two 16-bit coordinates in 32 bits, sign-extended as Win32's lParam is.
LPARAM PackPoint(int x, int y)
{
    // Masking x keeps the sign bits of a negative x out of y's half. For example, x 5 and y -1
    // pack to 0xFFFF0005, which widens to -65531.
    const std::uint32_t packed =
        (static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFF);
    return static_cast<std::int32_t>(packed);
}

// The wheel amount in WHEEL_DELTA units in the high word, computed in 32
// bits and sign-extended.
WPARAM WheelWParam(Sint32 amount, WPARAM flags)
{
    // Unsigned arithmetic lets negative amounts wrap and shift without overflow: -1 becomes
    // 0xFFFFFF88, and with MK_LBUTTON the word is 0xFF880001. The flags must fit the low 16 bits.
    const std::uint32_t delta = static_cast<std::uint32_t>(amount) * WHEEL_DELTA;
    const auto word = static_cast<std::int32_t>((delta << 16) | static_cast<std::uint32_t>(flags));
    return static_cast<WPARAM>(static_cast<std::intptr_t>(word));
}

// Copies under the lock so that x and y belong to the same update.
POINT ClientPosition()
{
    CursorState& state = Cursor();
    std::lock_guard lock(state.lock);
    return state.client;
}

void PostInput(HWND_Mac& window, UINT message, WPARAM wParam, LPARAM lParam,
               LPARAM extraInfo = 0)
{
    // The zero time and point are only placeholders, which PostToThread stamps. The false marks
    // the message as input, not as posted.
    Zel::PostToThread(MSG{&window, message, wParam, lParam, 0, {0, 0}}, window.ownerThread,
                      false, extraInfo);
}

// SDL marks the mouse events it makes of a touch; their messages carry the
// touch signature, as the system's do.
LPARAM ExtraInfoOf(Uint32 which)
{
    return which == SDL_TOUCH_MOUSEID ? kTouchMessageSignature : 0;
}

void TranslateMotion(const SDL_MouseMotionEvent& motion, const PlacedWindow& placed)
{
    CursorState& state = Cursor();
    const bool relative = g_backend.getRelativeMouseMode();
    POINT client{};
    {
        // The lock covers only the update, and client carries the result out. PostInput below ends
        // up in ClientPosition, which would deadlock if the lock were still held.
        std::lock_guard lock(state.lock);
        if (relative) {
            state.screen.x += motion.xrel;
            state.screen.y += motion.yrel;
        } else {
            state.screen = POINT{motion.x + placed.x, motion.y + placed.y};
        }
        state.client = ScreenToClientPoint(placed, state.screen);
        // Writing the clamped position back to screen discards movement past the edge. Otherwise
        // relative motion would pile up outside the clip and have to be undone before the cursor
        // moved again.
        if (ClampIntoClip(&state.client, state.clip))
            state.screen = ClientToScreenPoint(placed, state.client);
        client = state.client;
    }
    // The stored position includes the window's, so that is subtracted to get coordinates within
    // the window.
    PostInput(*placed.record, WM_MOUSEMOVE, MouseKeyFlags(),
              PackPoint(client.x - placed.x, client.y - placed.y), ExtraInfoOf(motion.which));
    PostInput(*placed.record, WM_SETCURSOR, reinterpret_cast<WPARAM>(placed.record), HTCLIENT);
}

struct ButtonMessages {
    UINT down;
    UINT up;
    // Combined into wParam to tell the two X buttons apart, which share their messages; 0 where
    // the message already names the button.
    WPARAM extra;
};

// By SDL button number, 1 to 5.
constexpr ButtonMessages kButtonMessages[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
    {WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1_WPARAM},
    {WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2_WPARAM},
};

void TranslateButton(const SDL_MouseButtonEvent& button, const PlacedWindow& placed)
{
    CursorState& state = Cursor();
    const bool pressed = button.type == SDL_MOUSEBUTTONDOWN;
    // The mask changes before MouseKeyFlags is read, so a down message includes its own button and
    // an up message does not. Buttons 6 to 32 are recorded here but post nothing.
    if (button.button >= 1 && button.button <= kMaxMaskedButton) {
        const Uint32 bit = SDL_BUTTON(button.button);
        state.buttonMask = pressed ? (state.buttonMask | bit) : (state.buttonMask & ~bit);
    }
    if (button.button < 1 || button.button > std::size(kButtonMessages))
        return;
    const ButtonMessages& messages = kButtonMessages[button.button - 1];
    UINT message = pressed ? messages.down : messages.up;
    // Only a click count of exactly 2 makes a double click; a third quick click is a plain
    // button-down again.
    if (pressed && button.button == SDL_BUTTON_LEFT && button.clicks == kDoubleClick)
        message = WM_LBUTTONDBLCLK;
    // Uses the emulated cursor, not the event's own coordinates, so the clip and the window's
    // scaling apply to clicks as well.
    const POINT client = ClientPosition();
    PostInput(*placed.record, message, MouseKeyFlags() | messages.extra,
              PackPoint(client.x - placed.x, client.y - placed.y), ExtraInfoOf(button.which));
}

// The wheel messages carry the cursor in screen coordinates, as Win32's do.
void TranslateWheel(const SDL_MouseWheelEvent& wheel, const PlacedWindow& placed)
{
    const POINT client = ClientPosition();
    const LPARAM point = PackPoint(client.x, client.y);
    const WPARAM flags = MouseKeyFlags();
    // One event can scroll on both axes and then posts two messages, the horizontal one first.
    if (wheel.x != 0)
        PostInput(*placed.record, WM_MOUSEHWHEEL, WheelWParam(wheel.x, flags), point);
    if (wheel.y != 0)
        PostInput(*placed.record, WM_MOUSEWHEEL, WheelWParam(wheel.y, flags), point);
}

Uint32 EventWindowId(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID;
    case SDL_MOUSEWHEEL:
        return event.wheel.windowID;
    default:
        // SDL numbers windows from 1, so 0 stands for no window.
        return 0;
    }
}

} // namespace

BOOL SetCursorPos(int x, int y)
{
    const PlacedWindow focused = FocusedWindow();
    if (!focused.record)
        return FALSE;
    CursorState& state = Cursor();
    POINT client{x, y};
    // The clip is read without the lock because only the main thread writes it.
    ClampIntoClip(&client, state.clip);
    if (!g_backend.getRelativeMouseMode()) {
        // The motion event the warp makes moves the emulated cursor.
        const POINT screen = ClientToScreenPoint(focused, client);
        // SDL wants the warp target relative to the window. The stored position is still the old
        // one until the resulting event is translated.
        Zel::SdlWarpMouseInWindow(focused.sdlWindow, screen.x - focused.x, screen.y - focused.y);
        return TRUE;
    }
    {
        // In relative mode the position is kept by adding up movements, so it is stored directly
        // here instead of through a warp.
        std::lock_guard lock(state.lock);
        state.client = client;
        state.screen = ClientToScreenPoint(focused, client);
    }
    // A motion without movement, so that a WM_MOUSEMOVE at the new position
    // follows.
    SDL_Event motion{};
    // The zeroed event has no relative movement, so TranslateMotion adds nothing to the position
    // stored above.
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(focused.sdlWindow);
    motion.motion.state = state.buttonMask;
    SDL_PushEvent(&motion);
    return TRUE;
}

BOOL ClipCursor(const RECT* rectangle)
{
    CursorState& state = Cursor();
    const SDL_Rect desktop = DesktopArea();
    SDL_Rect clip = desktop;
    SDL_Rect common{};
    // On a 1920x1080 desktop at the origin, the rectangle (100, 100, 5000, 400) is cut to a width
    // of 1820 and a height of 300. A null rectangle, or one off the desktop, leaves the whole
    // desktop as the clip.
    if (rectangle && IntersectWithArea(*rectangle, desktop, &common))
        clip = common;
    state.clip = ToClip(clip);
    state.clipSet = rectangle != nullptr;
    // Comes before the mode refresh, because leaving relative mode warps the pointer to the stored
    // screen position, which must already be inside the new clip.
    PullCursorIntoClip();
    Zel::RefreshMouseMode();
    return TRUE;
}

BOOL GetClipCursor(RECT* rectangle)
{
    if (!rectangle) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ClipRect& clip = Cursor().clip;
    *rectangle = RECT{clip.left, clip.top, clip.left + clip.width, clip.top + clip.height};
    // The rectangle is filled in even when the result is FALSE: after ClipCursor(nullptr) it is
    // the desktop, and before any ClipCursor call it is all zeros.
    return Cursor().clipSet ? TRUE : FALSE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    CursorSlots slots{};
    if (!GetCursorSlots(&slots))
        return nullptr;
    // Has to run before the slot is read, so that the first call on a thread returns the arrow as
    // the previous cursor.
    TakeDefaultCursor(slots);
    const HCURSOR previous = *slots.current;
    if (cursor == previous)
        return previous;
    *slots.current = cursor;
    if (cursor)
        Zel::ApplyCursor(cursor);
    // The pointer shows only with a cursor set and a show count of at least 0. Going from the
    // arrow to null at count 0 therefore hides it, and since a hidden cursor with a clip calls for
    // relative mode, the mode is refreshed too.
    const bool wasVisible = previous && *slots.showCount >= 0;
    const bool visible = cursor && *slots.showCount >= 0;
    if (visible != wasVisible) {
        Zel::SetCursorShown(visible ? 1 : 0);
        Zel::RefreshMouseMode();
    }
    return previous;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    if (!cursor) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A cursor loaded by number is shared and stays.
    if (!Zel::DestroyCursorObject(cursor))
        return TRUE;
    CursorSlots slots{};
    if (!GetCursorSlots(&slots))
        return TRUE;
    TakeDefaultCursor(slots);
    // The slot must not keep the handle of a destroyed cursor; going through SetCursor also
    // updates the visibility and the mouse mode.
    if (*slots.current == cursor)
        SetCursor(nullptr);
    return TRUE;
}

HICON CreateIconIndirect(const ICONINFO*)
{
    return nullptr;
}

namespace Zel {

MouseBackend SetMouseBackend(const MouseBackend& backend)
{
    const MouseBackend previous = g_backend;
    g_backend = backend;
    return previous;
}

SDL_Window* GetKeyboardFocusWindow()
{
    return g_backend.getKeyboardFocus();
}

void SetRelativeMouseWanted(bool wanted)
{
    Cursor().relativeWanted = wanted;
    RefreshMouseMode();
}

// Brings SDL's relative mode in line with the current state, so it must run after each change to
// the focus, the clip, the cursor's visibility or the request. Nothing happens when the mode
// already fits.
void RefreshMouseMode()
{
    CursorState& state = Cursor();
    const PlacedWindow focused = FocusedWindow();
    const bool relative = g_backend.getRelativeMouseMode();
    bool wanted = false;
    if (focused.record) {
        // A clip alone is not enough: while the cursor is visible the platform pointer stays in
        // use, unless relative mode was asked for explicitly.
        wanted = state.relativeWanted || (state.clipSet && !IsCursorShown());
        if (wanted == relative)
            return;
    } else if (!relative) {
        return;
    }
    // Without a focused window of the engine, wanted is still false, so a mode left on is switched
    // off here.
    g_backend.setRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
    if (!focused.record || wanted)
        return;
    // The platform pointer reappears where the emulated cursor is.
    POINT screen{};
    {
        std::lock_guard lock(state.lock);
        screen = state.screen;
    }
    SdlWarpMouseInWindow(focused.sdlWindow, screen.x - focused.x, screen.y - focused.y);
    // Drops the queued motion events so that they do not move the emulated cursor away from the
    // position just restored.
    SDL_FlushEvent(SDL_MOUSEMOTION);
}

void SetKeyModifierState(Uint16 modifiers)
{
    Cursor().modifiers = modifiers;
}

POINT GetCursorMessagePoint()
{
    return ClientPosition();
}

void TranslateMouseEvent(const SDL_Event& event)
{
    const PlacedWindow placed = Place(SDL_GetWindowFromID(EventWindowId(event)));
    // An event for a window without a record is dropped whole, so it does not change the button
    // mask or the cursor either.
    if (!placed.record)
        return;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        TranslateMotion(event.motion, placed);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button, placed);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel, placed);
        break;
    default:
        break;
    }
}

} // namespace Zel

void SetRelativePointerMode(std::int32_t flag)
{
    Zel::SetRelativeMouseWanted(flag != 0);
}
