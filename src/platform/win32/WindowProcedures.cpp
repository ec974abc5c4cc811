/*
 * Calls window procedures on behalf of ANSI and wide callers, converting arguments when the two
 * sides differ. RegisterWindowProcedure stores a procedure in a shared table and returns a tagged
 * handle; the CallWindowProc functions accept such a handle or a plain function pointer. Each call
 * passes through CallProcedure, which checks the window and settles who frees a WINDOWPOS record,
 * then through CallAs, which picks the direct or the converting route. Table entry 0 is the
 * default procedure, which DefWindowProcA reaches through the bare tag.
 */
#include "platform/win32/WindowProcedures.h"

#include <array>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/DeviceServices.h"
#include "platform/StrConv.h"
#include "platform/win32/KernelServices.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"

namespace {

// Handles carry the table index above the tag.
constexpr int kProcedureIndexShift = 16;
// The low 16 bits tell a handle from a plain procedure address.
constexpr LONG_PTR kProcedureTagMask = 0xFFFF;
// The bits of wParam that a character conversion keeps.
constexpr WPARAM kCharacterHighWord = 0xFFFF0000;
constexpr WPARAM kCharacterLowWord = 0xFFFF;
// Room for what one character becomes in any code page.
constexpr int kCharacterBytes = 8;
constexpr int kWideCharacters = 4;

constexpr Zel::StrConv kSystemToWide{Zel::kEncodingSystem, Zel::kEncodingUTF32LE};
constexpr Zel::StrConv kWideToSystem{Zel::kEncodingUTF32LE, Zel::kEncodingSystem};

LRESULT DefaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A registered procedure fills just the half of its own kind; the empty half tells CallAs to
// convert. Only entry 0 has both, so default handling needs no conversion.
struct ProcedurePair {
    WNDPROC ansi = nullptr;
    WNDPROC wide = nullptr;
};

// Entries are added but not removed or moved, so a handle stays valid once given out. count starts
// at 1 because the constructor fills entry 0.
struct ProcedureTable {
    std::array<ProcedurePair, Zel::kMaxWindowProcedures> entries{};
    std::size_t count = 1;

    ProcedureTable() { entries[0] = {&DefaultProcedure, &DefaultProcedure}; }
};

ProcedureTable& Procedures()
{
    static ProcedureTable table;
    return table;
}

// Index 3 gives 0x30000 combined with the tag; index 0 gives the tag alone.
LONG_PTR HandleOf(std::size_t index)
{
    return static_cast<LONG_PTR>(index << kProcedureIndexShift) | Zel::kProcedureHandleTag;
}

// A forged handle whose index lies past the table resolves to nothing.
std::optional<ProcedurePair> ResolveHandle(LONG_PTR handle)
{
    // The unsigned cast makes the shift bring in zeros, so a negative value becomes a huge index
    // and fails the bounds test instead of indexing before the table.
    const auto index = static_cast<std::uintptr_t>(handle) >> kProcedureIndexShift;
    const ProcedureTable& table = Procedures();
    if (index >= table.count)
        return std::nullopt;
    return table.entries[index];
}

// The returned pointer may point into storage, so the caller must keep storage alive and unchanged
// while the name is in use.
template <typename To, typename From>
const To* ConvertName(std::basic_string<To>& storage, const From* name, Zel::StrConv conv)
{
    // A null name stays null and an atom stays the atom.
    if (Zel::IsAtomName(name))
        return reinterpret_cast<const To*>(name);
    Zel::StrCopy(storage, name, conv);
    return storage.c_str();
}

// Calls a procedure of the other kind: the creation record's names and the
// character of a character message are converted; WM_MDICREATE is not
// delivered.
template <typename ToCreate, typename FromCreate>
LRESULT CallWithConvertedArguments(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam, Zel::StrConv names,
                                   WPARAM (*convertCharacter)(UINT, WPARAM))
{
    if (message == WM_MDICREATE)
        return 0;
    if ((message == WM_CREATE || message == WM_NCCREATE) && lParam) {
        const auto& from = *reinterpret_cast<const FromCreate*>(lParam);
        // The fields are filled by position, in the order the creation structures declare them.
        // The procedure sees a temporary copy: its changes do not reach the caller's record, and
        // pointers to the record or to converted names die when the call returns.
        ToCreate converted{from.lpCreateParams, from.hInstance, from.hMenu, from.hwndParent,
                           from.cy, from.cx, from.y, from.x, from.style, nullptr, nullptr,
                           from.dwExStyle};
        using Char = std::remove_const_t<std::remove_pointer_t<decltype(converted.lpszName)>>;
        std::basic_string<Char> name;
        std::basic_string<Char> className;
        converted.lpszName = ConvertName(name, from.lpszName, names);
        converted.lpszClass = ConvertName(className, from.lpszClass, names);
        return procedure(window, message, wParam, reinterpret_cast<LPARAM>(&converted));
    }
    // WM_CHAR is not among these messages. TranslateText already posts it as UTF-16 units or code
    // page bytes according to the window's kWideProcedure flag, so it has to pass through
    // unchanged.
    if (Zel::IsCharacterMessage(message))
        wParam = convertCharacter(message, wParam);
    return procedure(window, message, wParam, lParam);
}

// WM_WINDOWPOSCHANGED counts its deliveries in wParam: the first delivery of a
// record handed over with wParam 0 owns it and frees it afterwards, so that
// a procedure passing the message on to DefWindowProcA does not free it twice.
template <typename Call>
LRESULT DeliverTakingWindowPos(UINT message, WPARAM wParam, LPARAM lParam, Call call)
{
    if (message != WM_WINDOWPOSCHANGED)
        return call(wParam);
    // A record sent with wParam 0 arrives as 1 and is deleted below. If the procedure forwards
    // that 1 to DefWindowProcA, the nested delivery raises it to 2 and leaves the record alone.
    // The record must therefore come from new, and the sender must not use it afterwards.
    ++wParam;
    const LRESULT result = call(wParam);
    if (lParam && wParam == 1)
        delete reinterpret_cast<WINDOWPOS*>(lParam);
    return result;
}

// A plain procedure is called as it is; a handle's half of the caller's kind
// directly, its other half through the conversion.
LRESULT CallAs(Zel::ProcedureKind kind, WNDPROC procedure, HWND window, UINT message,
               WPARAM wParam, LPARAM lParam)
{
    const auto value = reinterpret_cast<LONG_PTR>(procedure);
    if (!Zel::IsWindowProcedureHandle(value))
        return procedure(window, message, wParam, lParam);
    // An unknown handle ends in 0 rather than being called as if it were an address.
    const std::optional<ProcedurePair> pair = ResolveHandle(value);
    if (!pair)
        return 0;
    const bool ansi = kind == Zel::ProcedureKind::Ansi;
    if (const WNDPROC direct = ansi ? pair->ansi : pair->wide)
        return direct(window, message, wParam, lParam);
    // For example, a message dispatched as ANSI to a procedure registered as wide: system code
    // page names become wide strings before the call.
    if (ansi && pair->wide)
        return CallWithConvertedArguments<CREATESTRUCTW, CREATESTRUCTA>(
            pair->wide, window, message, wParam, lParam, kSystemToWide, &Zel::CharacterToWide);
    if (!ansi && pair->ansi)
        return CallWithConvertedArguments<CREATESTRUCTA, CREATESTRUCTW>(
            pair->ansi, window, message, wParam, lParam, kWideToSystem, &Zel::CharacterToAnsi);
    return 0;
}

LRESULT CallProcedure(Zel::ProcedureKind kind, WNDPROC procedure, HWND window, UINT message,
                      WPARAM wParam, LPARAM lParam)
{
    // The window is looked up inside the delivery, so a WINDOWPOS record sent with wParam 0 is
    // freed even when the window is gone or the procedure is null and nothing gets called.
    return DeliverTakingWindowPos(message, wParam, lParam, [&](WPARAM delivered) -> LRESULT {
        if (!window || !procedure || !Zel::FindWindowRecord(window))
            return 0;
        return CallAs(kind, procedure, window, message, delivered, lParam);
    });
}

// Messages without a case here are answered with 0.
LRESULT DefaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND_Mac* record = Zel::FindWindowRecord(window);
    if (!record)
        return 0;
    switch (message) {
    case WM_CLOSE:
        // The record found above must not be used after this call, since the window is being
        // destroyed.
        DestroyWindow(window);
        return 0;
    case WM_SHOWWINDOW:
        return lParam == 0 ? 1 : 0;
    case WM_SETCURSOR:
        if (record->windowClass && record->windowClass->fields.hCursor)
            SetCursor(record->windowClass->fields.hCursor);
        return 1;
    case WM_TIMER:
        // A timer message carries its callback in lParam and the timer id in wParam; without a
        // callback the message has no effect here.
        if (lParam)
            reinterpret_cast<TIMERPROC>(lParam)(window, WM_TIMER, wParam, GetTickCount());
        return 0;
    default:
        return 0;
    }
}

// Going through signed char gives the same result whether or not plain char is signed: 0x41 stays
// 0x0041, while 0xE9 becomes 0xFFE9.
std::uint16_t SignExtendedByte(char byte)
{
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(byte)));
}

} // namespace

// The A or W states the encoding of the caller's arguments, not that of the procedure, which its
// table entry records.
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    return CallProcedure(Zel::ProcedureKind::Ansi, procedure, window, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    return CallProcedure(Zel::ProcedureKind::Wide, procedure, window, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(reinterpret_cast<WNDPROC>(Zel::kProcedureHandleTag), window, message,
                           wParam, lParam);
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (!message || !Zel::FindWindowRecord(message->hwnd))
        return 0;
    // The stored value may be a handle or a plain address. Since the message goes out as ANSI, a
    // handle with only a wide half takes the converting route.
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongA(message->hwnd, GWLP_WNDPROC));
    return CallWindowProcA(procedure, message->hwnd, message->message, message->wParam,
                           message->lParam);
}

LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

LRESULT SendMessageW(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

namespace Zel {

// Null yields the default procedure's handle, and a value that is already a handle comes back
// unchanged, so registering twice is harmless. Callers must expect 0 when the table is full.
LONG_PTR RegisterWindowProcedure(WNDPROC procedure, ProcedureKind kind)
{
    if (!procedure)
        return kProcedureHandleTag;
    const auto value = reinterpret_cast<LONG_PTR>(procedure);
    if (IsWindowProcedureHandle(value))
        return value;
    ProcedureTable& table = Procedures();
    for (std::size_t index = 0; index < table.count; ++index) {
        const ProcedurePair& pair = table.entries[index];
        // Only the half of the requested kind is compared, so one function registered as both ANSI
        // and wide gets two entries and two handles.
        if ((kind == ProcedureKind::Ansi ? pair.ansi : pair.wide) == procedure)
            return HandleOf(index);
    }
    if (table.count == kMaxWindowProcedures)
        return 0;
    ProcedurePair& entry = table.entries[table.count];
    entry = kind == ProcedureKind::Ansi ? ProcedurePair{procedure, nullptr}
                                        : ProcedurePair{nullptr, procedure};
    // The handle takes the count before the increment, which is the index of the entry just
    // filled: the first registered procedure gets index 1.
    return HandleOf(table.count++);
}

bool IsWindowProcedureHandle(LONG_PTR value)
{
    return (value & kProcedureTagMask) == kProcedureHandleTag;
}

bool IsCharacterMessage(UINT message)
{
    switch (message) {
    case WM_CHARTOITEM:
    case EM_SETPASSWORDCHAR:
    case WM_DEADCHAR:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case WM_MENUCHAR:
    case WM_IME_CHAR:
        return true;
    default:
        return false;
    }
}

// Only WM_IME_CHAR reads the high byte: 0x8140 becomes the bytes 0x81, 0x40. For other messages
// that byte may be mere sign extension, so 0xFFE9 converts 0xE9 alone. If the conversion fails,
// the zeroed buffer yields character 0. Bits 16 to 31 of wParam are kept.
WPARAM CharacterToWide(UINT message, WPARAM wParam)
{
    char bytes[2];
    int count = 0;
    // A double-byte character: the lead byte in the high byte, then the trail.
    const char leadByte = static_cast<char>((wParam >> 8) & 0xFF);
    if (message == WM_IME_CHAR && leadByte != 0)
        bytes[count++] = leadByte;
    bytes[count++] = static_cast<char>(wParam & 0xFF);
    wchar_t wide[kWideCharacters] = {};
    MultiByteToWideChar(CP_ACP, 0, bytes, count, wide, kWideCharacters);
    return (wParam & kCharacterHighWord) |
           (static_cast<WPARAM>(static_cast<std::uint32_t>(wide[0])) & kCharacterLowWord);
}

// The reverse of CharacterToWide: a two-byte result is packed lead byte first for WM_IME_CHAR,
// while other messages keep only the first byte, sign-extended. No output bytes give character 0.
WPARAM CharacterToAnsi(UINT message, WPARAM wParam)
{
    const auto wide = static_cast<wchar_t>(wParam & kCharacterLowWord);
    char bytes[kCharacterBytes] = {};
    const int count =
        WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, kCharacterBytes, nullptr, nullptr);
    std::uint16_t character = 0;
    // The unsigned casts matter: a lead byte such as 0x81 could otherwise be negative and spoil
    // the combined value.
    if (message == WM_IME_CHAR && count >= 2)
        character = static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                               static_cast<unsigned char>(bytes[1]));
    else if (count >= 1)
        character = SignExtendedByte(bytes[0]);
    return (wParam & kCharacterHighWord) | character;
}

} // namespace Zel
