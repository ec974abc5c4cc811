// The result codes and published numbers of the DirectInput interface the
// engine was written against: device types and classes, cooperative levels,
// object types, property numbers and enumeration answers. The DirectInput
// object, its devices and the engine's input layer use them.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

inline constexpr HRESULT DI_OK = 0;
// The mouse capabilities record is missing or too small; buffered data is
// left in the queue.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT DI_BUFFEROVERFLOW = S_FALSE;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
inline constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
inline constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);
inline constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);

inline constexpr DWORD DIRECTINPUT_VERSION = 0x0800;
// The version the engine falls back to when the first factory call fails.
inline constexpr DWORD DIRECTINPUT_VERSION_3 = 0x0300;

inline constexpr DWORD DI8DEVTYPE_MOUSE = 0x12;
inline constexpr DWORD DI8DEVTYPE_KEYBOARD = 0x13;
inline constexpr DWORD DI8DEVTYPE_JOYSTICK = 0x14;

inline constexpr DWORD DI8DEVCLASS_ALL = 0;
inline constexpr DWORD DI8DEVCLASS_POINTER = 2;
inline constexpr DWORD DI8DEVCLASS_KEYBOARD = 3;
inline constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;

inline constexpr DWORD DIEDFL_ATTACHEDONLY = 1;

inline constexpr DWORD DISCL_EXCLUSIVE = 1;
inline constexpr DWORD DISCL_NONEXCLUSIVE = 2;
inline constexpr DWORD DISCL_FOREGROUND = 4;
inline constexpr DWORD DISCL_BACKGROUND = 8;

inline constexpr DWORD DIDFT_RELAXIS = 1;
inline constexpr DWORD DIDFT_ABSAXIS = 2;
inline constexpr DWORD DIDFT_AXIS = 3;
inline constexpr DWORD DIDFT_PSHBUTTON = 4;
inline constexpr DWORD DIDFT_TGLBUTTON = 8;
inline constexpr DWORD DIDFT_BUTTON = 12;
inline constexpr DWORD DIDFT_POV = 0x10;
inline constexpr DWORD DIDFT_ANYINSTANCE = 0x00FFFF00;
inline constexpr DWORD DIDFT_OPTIONAL = 0x80000000;

// Where an object is found in a device's state.
inline constexpr DWORD DIDOI_ASPECTPOSITION = 0x100;
inline constexpr DWORD DIDOI_ASPECTVELOCITY = 0x200;
inline constexpr DWORD DIDOI_ASPECTACCEL = 0x300;
inline constexpr DWORD DIDOI_ASPECTFORCE = 0x400;

inline constexpr DWORD DIDF_ABSAXIS = 1;
inline constexpr DWORD DIDF_RELAXIS = 2;

inline constexpr DWORD DIDC_ATTACHED = 1;

inline constexpr DWORD DIPH_DEVICE = 0;
inline constexpr DWORD DIPH_BYOFFSET = 1;

inline constexpr BOOL DIENUM_STOP = 0;
inline constexpr BOOL DIENUM_CONTINUE = 1;

// Property numbers travel in place of an identifier pointer.
inline constexpr std::uintptr_t DIPROP_BUFFERSIZE = 1;
inline constexpr std::uintptr_t DIPROP_GRANULARITY = 3;
inline constexpr std::uintptr_t DIPROP_KEYNAME = 20;

struct GUID;

namespace Zel {

// The identifier pointer that carries a property number, and back.
inline const GUID* PropertyGuid(std::uintptr_t property)
{
    return reinterpret_cast<const GUID*>(property);
}
inline std::uintptr_t PropertyNumber(const GUID* property)
{
    return reinterpret_cast<std::uintptr_t>(property);
}

} // namespace Zel
