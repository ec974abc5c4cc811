/*
 * Keeps one process-wide registry of window classes and window records and carries out the Win32
 * window calls on it. A class is registered first; creating a window then looks the class up,
 * fills the record's window longs, lists the record and ties it to the SDL window. Later calls
 * find the record again through the list, so a handle that is not listed fails and is never
 * dereferenced. Changes to the list take the lock, as do the two look-ups meant for posting
 * threads; the other readers go without it and must stay on the main thread.
 */
#include "platform/win32/Windows.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/PlatformCore.h"
#include "platform/StrConv.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/win32/GDI.h"
#include "platform/win32/KernelServices.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/WindowModes.h"

namespace {

// CreateWindowExA with no class and this extended style makes the desktop.
constexpr DWORD kDesktopExtendedStyle = 0xA0;

constexpr Zel::StrConv kSystemToUTF8{Zel::kEncodingSystem, Zel::kEncodingUTF8};

// Classes and windows are owned here through pointers, so their addresses hold while the
// containers grow. No class is ever erased, which keeps the plain pointers in the atom map and in
// the window records valid.
struct WindowRegistry {
    std::map<std::string, std::unique_ptr<WindowClass>> classes;
    // Several atoms may lead to the same class, since each registration of a name adds one and the
    // older ones keep working.
    std::map<ATOM, WindowClass*> atoms;
    ATOM nextAtom = 1;
    // Creation order. Windows are made and destroyed on the main thread,
    // but any thread may post to them: the lock keeps a poster's look-up
    // from meeting a list being changed or a record being freed.
    std::vector<std::unique_ptr<HWND_Mac>> windows;
    std::mutex listLock;
    HWND desktop = nullptr;
    HWND capture = nullptr;
};

WindowRegistry& Registry()
{
    // Built on the first call, whichever thread makes it; the language guarantees that the
    // construction happens once.
    static WindowRegistry registry;
    return registry;
}

// Where a window long lives in the buffer and how many bytes it has.
struct LongSlot {
    std::size_t offset;
    std::size_t width;
};

// The standard window longs, by their distance from the end of the buffer.
struct StandardLong {
    int index;
    std::size_t fromEnd;
    std::size_t width;
};

// The entries fill the last 48 bytes without gaps. In a buffer with no extra bytes, GWLP_USERDATA
// takes bytes 0 to 7, GWL_EXSTYLE 8 to 11, GWL_STYLE 12 to 15, and GWLP_WNDPROC ends the buffer at
// 40 to 47. A new entry needs kStandardWindowLongBytes to grow with it.
constexpr StandardLong kStandardLongs[] = {
    {GWLP_USERDATA, 48, 8},   {GWL_EXSTYLE, 40, 4},    {GWL_STYLE, 36, 4},
    {GWLP_ID, 32, 8},         {GWLP_HWNDPARENT, 24, 8}, {GWLP_HINSTANCE, 16, 8},
    {GWLP_WNDPROC, 8, 8},
};

std::optional<LongSlot> FindLongSlot(const HWND_Mac& window, int index)
{
    // The size is at least kStandardWindowLongBytes, because SetUpWindowLongs runs before a record
    // is listed; the subtraction below relies on that.
    const std::size_t size = window.windowLongs.size();
    if (index >= 0) {
        // The class's extra bytes hold 64-bit values wholly inside them.
        const std::size_t extra = size - kStandardWindowLongBytes;
        // With 16 extra bytes, index 8 is the last one accepted (8 + 8 = 16), while 9 would reach
        // into the standard longs. With no extra bytes every index from 0 up is refused.
        if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) > extra)
            return std::nullopt;
        return LongSlot{static_cast<std::size_t>(index), sizeof(LONG_PTR)};
    }
    // Negative indexes name the standard longs; one that is not in the table has no slot.
    for (const StandardLong& standard : kStandardLongs) {
        if (standard.index == index)
            return LongSlot{size - standard.fromEnd, standard.width};
    }
    return std::nullopt;
}

LONG_PTR ReadLong(const HWND_Mac& window, LongSlot slot)
{
    // The bytes are copied out, not read through a cast pointer, since an index into the extra
    // bytes need not be a multiple of 8.
    const std::uint8_t* bytes = window.windowLongs.data() + slot.offset;
    if (slot.width == sizeof(std::int32_t)) {
        std::int32_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        // Widening keeps the sign: a stored 0x80000000 comes back as 0xFFFFFFFF80000000.
        return value;
    }
    LONG_PTR value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void WriteLong(HWND_Mac& window, LongSlot slot, LONG_PTR value)
{
    std::uint8_t* bytes = window.windowLongs.data() + slot.offset;
    if (slot.width == sizeof(std::int32_t)) {
        // Only the low 32 bits are kept. Writing all 8 bytes would spill from GWL_EXSTYLE into
        // GWL_STYLE, or from GWL_STYLE into GWLP_ID.
        const auto narrow = static_cast<std::int32_t>(value);
        std::memcpy(bytes, &narrow, sizeof narrow);
        return;
    }
    std::memcpy(bytes, &value, sizeof value);
}

// The window holding a window long and where it lies; null for an unknown
// window, and with ERROR_INVALID_INDEX for an index outside its buffer.
HWND_Mac* FindWindowLong(HWND window, int index, LongSlot* slot)
{
    HWND_Mac* record = Zel::FindWindowRecord(window);
    if (!record)
        return nullptr;
    const std::optional<LongSlot> found = FindLongSlot(*record, index);
    if (!found) {
        // Only a bad index sets the last error; an unknown window leaves it alone. In both cases
        // the caller's slot stays unwritten.
        SetLastError(ERROR_INVALID_INDEX);
        return nullptr;
    }
    *slot = *found;
    return record;
}

// The slot is used without a check, so the index must be one of kStandardLongs. The value is
// stored as it is: a procedure must already have been turned into its handle.
void WriteStandardLong(HWND_Mac& window, int index, LONG_PTR value)
{
    WriteLong(window, *FindLongSlot(window, index), value);
}

const WindowClass* FindClass(const char* className)
{
    const WindowRegistry& registry = Registry();
    // The test comes first because an atom is a number and must not be read as text. Atom 0 is
    // never given out, so it finds nothing.
    if (Zel::IsAtomName(className)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className));
        const auto found = registry.atoms.find(atom);
        return found == registry.atoms.end() ? nullptr : found->second;
    }
    const auto found = registry.classes.find(className);
    return found == registry.classes.end() ? nullptr : found->second.get();
}

// All longs start at 0 and stay so for a window without a class, its procedure included.
// Registration has limited the extra bytes to 0 to 40, so the cast below cannot turn a negative
// count into a huge size.
void SetUpWindowLongs(HWND_Mac& window, const WindowClass* windowClass)
{
    const int extra = windowClass ? windowClass->fields.cbClsExtra : 0;
    window.windowLongs.assign(static_cast<std::size_t>(extra) + kStandardWindowLongBytes, 0);
    if (!windowClass)
        return;
    const WNDCLASSEXA& fields = windowClass->fields;
    // The handle is taken once, at creation: registering the class again with another procedure
    // does not reach existing windows. A class with a null procedure yields the default
    // procedure's handle.
    WriteStandardLong(window, GWLP_WNDPROC,
                      Zel::RegisterWindowProcedure(fields.lpfnWndProc, Zel::ProcedureKind::Ansi));
    WriteStandardLong(window, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(fields.hInstance));
    WriteStandardLong(window, GWL_STYLE, static_cast<LONG_PTR>(fields.style));
}

// A window on the SDL window hangs on it and takes its size as the client
// size. The title given to CreateWindowExA names the SDL window; without one
// the SDL window keeps its own.
void AttachToSdlWindow(HWND_Mac& window, const char* title)
{
    // This replaces the record of an earlier window, which makes the newest window the one that
    // WindowOfSdlWindow finds.
    SDL_SetWindowData(window.sdlWindow, Zel::kWindowDataKey, &window);
    Zel::ApplyWindowMode(window, false, 0, 0, Zel::kCurrentDisplay);
    if (title)
        Zel::StrCopy(window.title, title, kSystemToUTF8);
    else
        window.title = SDL_GetWindowTitle(window.sdlWindow);
    Zel::SdlSetWindowTitle(window.sdlWindow, window.title.c_str());
}

// The SDL window must never carry a record that is gone: it passes to the
// newest window still on it.
void DetachFromSdlWindow(const HWND_Mac& window)
{
    // A window that is not the one carried leaves the data item alone, so destroying an older
    // window changes nothing here.
    if (!window.sdlWindow || SDL_GetWindowData(window.sdlWindow, Zel::kWindowDataKey) != &window)
        return;
    // The list is in creation order, so the last match is the newest. With A, B and C made in
    // turn, destroying C hands the SDL window to B; with none left, the item becomes null. The
    // window itself is skipped because it is still listed at this point.
    HWND_Mac* successor = nullptr;
    for (const auto& other : Registry().windows) {
        if (other.get() != &window && other->sdlWindow == window.sdlWindow)
            successor = other.get();
    }
    SDL_SetWindowData(window.sdlWindow, Zel::kWindowDataKey, successor);
}

HWND MakeWindow(DWORD extendedStyle, const char* className, const char* title)
{
    const WindowClass* windowClass = nullptr;
    // A null name means a window without a class, while a name that finds no class fails the whole
    // call.
    if (className) {
        windowClass = FindClass(className);
        if (!windowClass)
            return nullptr;
    }
    const bool desktop = !className && extendedStyle == kDesktopExtendedStyle;
    SDL_Window* sdlWindow = desktop ? nullptr : Zel::GetTestGLWindow();
    if (!desktop && !sdlWindow)
        return nullptr;

    // The record lives on the heap, so the reference taken below stays good after its owner is
    // moved into the list.
    auto record = std::make_unique<HWND_Mac>();
    HWND_Mac& window = *record;
    window.sdlWindow = sdlWindow;
    window.ownerThread = GetCurrentThreadId();
    window.windowClass = windowClass;
    SetUpWindowLongs(window, windowClass);
    {
        // The owner thread and the window longs are set before this point, so a posting thread
        // that finds the record reads a finished owner.
        WindowRegistry& registry = Registry();
        std::lock_guard lock(registry.listLock);
        registry.windows.push_back(std::move(record));
    }

    if (sdlWindow) {
        AttachToSdlWindow(window, title);
    } else {
        // Without an SDL window the client is what display 0 offers the game.
        SDL_Rect area{};
        Zel::GetDisplayZeroArea(&area);
        window.width = area.w;
        window.height = area.h;
        if (title)
            Zel::StrCopy(window.title, title, kSystemToUTF8);
    }
    Zel::RefreshMouseMode();
    WriteStandardLong(window, GWL_EXSTYLE, static_cast<LONG_PTR>(extendedStyle));
    return &window;
}

bool IsCopyableClass(const WNDCLASSEXA* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName)
        return false;
    // The name is about to be copied as text and used as the map key, which a number in place of a
    // pointer cannot be.
    if (Zel::IsAtomName(windowClass->lpszClassName))
        return false;
    return windowClass->cbClsExtra >= 0 && windowClass->cbClsExtra <= kMaxClassExtraBytes;
}

// A window without an SDL window counts as lying at 0, 0, so converting a point for the desktop
// leaves it unchanged.
void GetSdlWindowPosition(const HWND_Mac& window, int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (window.sdlWindow)
        SDL_GetWindowPosition(window.sdlWindow, x, y);
}

// Adds (direction 1) or subtracts (-1) the SDL window's position.
BOOL MovePointBySdlWindow(HWND window, POINT* point, int direction)
{
    const HWND_Mac* record = Zel::FindWindowRecord(window);
    if (!record || !point)
        return FALSE;
    int x = 0;
    int y = 0;
    GetSdlWindowPosition(*record, &x, &y);
    // With the SDL window at 100, 50, the client point 10, 10 becomes 110, 60 on the screen, and
    // direction -1 takes it back. The record's scale and letterbox offsets play no part.
    point->x += direction * x;
    point->y += direction * y;
    return TRUE;
}

bool RaisesWindow(int showCommand)
{
    switch (showCommand) {
    case SW_SHOWNORMAL:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED:
    case SW_SHOW:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        return true;
    // The remaining commands, SW_HIDE among them, have no effect on the SDL window.
    default:
        return false;
    }
}

} // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The values follow the field order of WNDCLASSEXA. The size is left at 0, as registration
    // does not check it.
    const WNDCLASSEXA extended{0,
                               windowClass->style,
                               windowClass->lpfnWndProc,
                               windowClass->cbClsExtra,
                               windowClass->cbWndExtra,
                               windowClass->hInstance,
                               windowClass->hIcon,
                               windowClass->hCursor,
                               windowClass->hbrBackground,
                               windowClass->lpszMenuName,
                               windowClass->lpszClassName,
                               nullptr};
    return RegisterClassExA(&extended);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (!IsCopyableClass(windowClass)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowRegistry& registry = Registry();
    // A new name gets an empty entry here, filled just below. A known name keeps its WindowClass
    // object, so older atoms and existing windows see the new fields through their pointers.
    std::unique_ptr<WindowClass>& entry = registry.classes[windowClass->lpszClassName];
    if (!entry) {
        entry = std::make_unique<WindowClass>();
        entry->name = windowClass->lpszClassName;
    }
    entry->fields = *windowClass;
    // The copied pointer still refers to the caller's text, which may not outlive the call; the
    // record's own name does.
    entry->fields.lpszClassName = entry->name.c_str();

    // Atom 0 means failure, so the counter steps over it when it wraps.
    const ATOM atom = registry.nextAtom;
    registry.atoms.try_emplace(atom, entry.get());
    registry.nextAtom = static_cast<ATOM>(atom + 1) == 0 ? 1 : static_cast<ATOM>(atom + 1);
    return atom;
}

HWND CreateWindowExA(DWORD extendedStyle, const char* className, const char* title, DWORD, int,
                     int, int, int, HWND, HMENU, HINSTANCE, void*)
{
    // MakeWindow has several early null returns. Suspending and resuming around it keeps the two
    // calls paired whichever way it ends.
    Zel::SuspendEventPump(true);
    const HWND window = MakeWindow(extendedStyle, className, title);
    Zel::SuspendEventPump(false);
    return window;
}

HWND GetDesktopWindow()
{
    WindowRegistry& registry = Registry();
    if (!registry.desktop)
        registry.desktop = CreateWindowExA(kDesktopExtendedStyle, nullptr, nullptr, 0, 0, 0, 0, 0,
                                           nullptr, nullptr, nullptr, nullptr);
    return registry.desktop;
}

BOOL DestroyWindow(HWND window)
{
    HWND_Mac* record = Zel::FindWindowRecord(window);
    if (!record)
        return FALSE;
    Zel::SuspendEventPump(true);
    // Done while the record is still listed, so that a look-up by handle can still find it.
    Zel::ReleaseWindowDeviceContext(window);
    record->flags |= HWND_Mac::kDestroyed;
    DetachFromSdlWindow(*record);
    WindowRegistry& registry = Registry();
    {
        // Erasing frees the record. After this block, the window handle serves only as a value to
        // compare, never to reach the record.
        std::lock_guard lock(registry.listLock);
        std::erase_if(registry.windows,
                      [record](const auto& listed) { return listed.get() == record; });
    }
    // Without this, GetDesktopWindow would go on returning the freed record; now its next call
    // makes a new one.
    if (registry.desktop == window)
        registry.desktop = nullptr;
    // This follows the removal from the list: done earlier, a posting thread could still find the
    // window and queue another message for it.
    Zel::RemoveWindowMessages(window);
    Zel::RefreshMouseMode();
    Zel::SuspendEventPump(false);
    return TRUE;
}

BOOL ShowWindow(HWND window, int showCommand)
{
    const HWND_Mac* record = Zel::FindWindowRecord(window);
    if (!record || !record->sdlWindow)
        return FALSE;
    // Read before the raise, because the answer describes the state before the call.
    const bool wasShown = (SDL_GetWindowFlags(record->sdlWindow) & SDL_WINDOW_SHOWN) != 0;
    if (RaisesWindow(showCommand))
        SDL_RaiseWindow(record->sdlWindow);
    return wasShown ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND window, HWND, int, int, int width, int height, UINT flags)
{
    HWND_Mac* record = Zel::FindWindowRecord(window);
    if (!record)
        return FALSE;
    // When the size is not applied, the call still answers TRUE; only an unknown window fails.
    if (!(flags & SWP_NOSIZE) && record->sdlWindow && !Zel::IsFullScreenWindow(record->sdlWindow))
        Zel::ApplyWindowMode(*record, false, width, height, Zel::kCurrentDisplay);
    return TRUE;
}

BOOL AdjustWindowRect(RECT*, DWORD, BOOL)
{
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rectangle)
{
    const HWND_Mac* record = Zel::FindWindowRecord(window);
    if (!record || !rectangle) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A client of 800 x 600 with the SDL window at 100, 50 gives the rectangle 100, 50, 900, 650.
    int x = 0;
    int y = 0;
    GetSdlWindowPosition(*record, &x, &y);
    *rectangle = RECT{x, y, x + record->width, y + record->height};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    return MovePointBySdlWindow(window, point, 1);
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    return MovePointBySdlWindow(window, point, -1);
}

BOOL SetWindowTextA(HWND window, const char* text)
{
    HWND_Mac* record = Zel::FindWindowRecord(window);
    if (!record || !text) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Zel::StrCopy(record->title, text, kSystemToUTF8);
    // Windows on the shared SDL window all write the same title bar, so the latest text set
    // through any of them is the one shown.
    if (record->sdlWindow)
        Zel::SdlSetWindowTitle(record->sdlWindow, record->title.c_str());
    return TRUE;
}

HWND SetCapture(HWND window)
{
    HWND& capture = Registry().capture;
    const HWND previous = capture;
    // The handle is stored without a look-up; null leaves no capture window.
    capture = window;
    return previous;
}

LONG_PTR GetWindowLongA(HWND window, int index)
{
    LongSlot slot{};
    const HWND_Mac* record = FindWindowLong(window, index, &slot);
    // 0 can be a stored value as well as the sign of a failure.
    return record ? ReadLong(*record, slot) : 0;
}

LONG_PTR GetWindowLongW(HWND window, int index)
{
    // GWLP_WNDPROC gives the same procedure handle as the ANSI call, with no conversion for wide
    // callers.
    return GetWindowLongA(window, index);
}

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value)
{
    LongSlot slot{};
    HWND_Mac* record = FindWindowLong(window, index, &slot);
    if (!record)
        return 0;
    // Converted only after the window is found, so a failed call enters nothing in the procedure
    // table. The returned previous value is a handle too, and handing it back later restores that
    // procedure, since registering a handle leaves it as it is.
    if (index == GWLP_WNDPROC) {
        value = Zel::RegisterWindowProcedure(reinterpret_cast<WNDPROC>(value),
                                             Zel::ProcedureKind::Ansi);
        record->flags &= ~HWND_Mac::kWideProcedure;
    }
    const LONG_PTR previous = ReadLong(*record, slot);
    WriteLong(*record, slot, value);
    return previous;
}

HBRUSH GetStockObject(int)
{
    return nullptr;
}

// Nothing reads a class's icon here: null stands for it, so that no record
// is made for every call and never freed.
HICON LoadIconA(HINSTANCE, const char*)
{
    return nullptr;
}

namespace Zel {

bool IsAtomName(const void* name)
{
    // 0xFFFF shifts to 0 and is an atom, 0x10000 shifts to 1 and is a pointer. Null counts as an
    // atom, so callers test for it separately.
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

HWND_Mac* FindWindowRecord(HWND window)
{
    if (!window)
        return nullptr;
    // Only addresses are compared, so a handle whose record has been freed is never read through.
    for (const auto& record : Registry().windows) {
        if (record.get() == window)
            return record.get();
    }
    return nullptr;
}

bool FindWindowOwner(HWND window, DWORD* ownerThread)
{
    WindowRegistry& registry = Registry();
    // The owner is copied out while the lock is held, since the record may be freed as soon as it
    // is released. For an unlisted window the output is not written.
    std::lock_guard lock(registry.listLock);
    for (const auto& record : registry.windows) {
        if (record.get() == window) {
            *ownerThread = record->ownerThread;
            return true;
        }
    }
    return false;
}

std::vector<PostTarget> BroadcastTargets()
{
    WindowRegistry& registry = Registry();
    std::lock_guard lock(registry.listLock);
    // The result holds handles and thread numbers, not records, so the caller can post after the
    // lock is released. A window may be destroyed by then, so its handle must not be dereferenced.
    std::vector<PostTarget> targets;
    for (const auto& record : registry.windows) {
        if (record->sdlWindow)
            targets.push_back({record.get(), record->ownerThread});
    }
    return targets;
}

std::vector<HWND> ListedWindows()
{
    // Being a copy, the list can be walked while windows are made or destroyed; look each handle
    // up again before using its record.
    std::vector<HWND> windows;
    for (const auto& record : Registry().windows)
        windows.push_back(record.get());
    return windows;
}

HWND_Mac* FullScreenWindowOnDisplay(int display)
{
    // When several windows share the full-screen SDL window, this finds the oldest, whereas
    // WindowOfSdlWindow finds the one it carries.
    for (const auto& window : Registry().windows) {
        if (window->sdlWindow && IsFullScreenWindow(window->sdlWindow) &&
            SdlGetWindowDisplayIndex(window->sdlWindow) == display)
            return window.get();
    }
    return nullptr;
}

HWND_Mac* WindowOfSdlWindow(SDL_Window* sdlWindow)
{
    if (!sdlWindow)
        return nullptr;
    // The data item passes through the list look-up instead of being trusted as a record; an SDL
    // window without the item gives null.
    return FindWindowRecord(static_cast<HWND>(SDL_GetWindowData(sdlWindow, kWindowDataKey)));
}

} // namespace Zel
