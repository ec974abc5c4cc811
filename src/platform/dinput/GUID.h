// The identifier record of the DirectInput emulation and the published
// identifiers the engine passes through it: device, object-type and
// interface identifiers, and the joystick instance identifiers that carry a
// platform device index. The DirectInput object, its devices and the
// engine's input layer use them.
#pragma once

#include <cstdint>

// The first group holds the published 32-bit value in a 64-bit field; the
// four bytes after the last group are padding, zero in every constant.
struct alignas(8) GUID {
    std::uint64_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
    std::uint8_t padding[4];
};
static_assert(sizeof(GUID) == 24);

using REFGUID = const GUID&;
using REFIID = const GUID&;

// Equality over all 24 bytes.
constexpr bool operator==(const GUID& left, const GUID& right)
{
    if (left.Data1 != right.Data1 || left.Data2 != right.Data2 || left.Data3 != right.Data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (left.Data4[i] != right.Data4[i])
            return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (left.padding[i] != right.padding[i])
            return false;
    }
    return true;
}

namespace Zel {

// The DirectInput constants share the last two groups.
constexpr GUID MakeDirectInputGuid(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3)
{
    return GUID{data1, data2, data3, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}, {}};
}

} // namespace Zel

inline constexpr GUID GUID_SysMouse = Zel::MakeDirectInputGuid(0x6F1D2B60, 0xD5A0, 0x11CF);
inline constexpr GUID GUID_SysKeyboard = Zel::MakeDirectInputGuid(0x6F1D2B61, 0xD5A0, 0x11CF);
inline constexpr GUID GUID_Joystick = Zel::MakeDirectInputGuid(0x6F1D2B70, 0xD5A0, 0x11CF);
inline constexpr GUID GUID_XAxis = Zel::MakeDirectInputGuid(0xA36D02E0, 0xC9F3, 0x11CF);
inline constexpr GUID GUID_YAxis = Zel::MakeDirectInputGuid(0xA36D02E1, 0xC9F3, 0x11CF);
inline constexpr GUID GUID_ZAxis = Zel::MakeDirectInputGuid(0xA36D02E2, 0xC9F3, 0x11CF);
inline constexpr GUID GUID_RxAxis = Zel::MakeDirectInputGuid(0xA36D02F4, 0xC9F3, 0x11CF);
inline constexpr GUID GUID_RyAxis = Zel::MakeDirectInputGuid(0xA36D02F5, 0xC9F3, 0x11CF);
inline constexpr GUID GUID_RzAxis = Zel::MakeDirectInputGuid(0xA36D02E3, 0xC9F3, 0x11CF);
inline constexpr GUID GUID_Slider = Zel::MakeDirectInputGuid(0xA36D02E4, 0xC9F3, 0x11CF);
inline constexpr GUID GUID_Button = Zel::MakeDirectInputGuid(0xA36D02F0, 0xC9F3, 0x11CF);
inline constexpr GUID GUID_Key = Zel::MakeDirectInputGuid(0x55728220, 0xD33C, 0x11CF);
inline constexpr GUID GUID_POV = Zel::MakeDirectInputGuid(0xA36D02F2, 0xC9F3, 0x11CF);
inline constexpr GUID IID_IDirectInputA = Zel::MakeDirectInputGuid(0x89521360, 0xAA8A, 0x11CF);
inline constexpr GUID IID_IDirectInputW = Zel::MakeDirectInputGuid(0x89521361, 0xAA8A, 0x11CF);
inline constexpr GUID IID_IDirectInput8A =
    GUID{0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}, {}};
inline constexpr GUID IID_IDirectInput8W =
    GUID{0xBF798031, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}, {}};
inline constexpr GUID IID_IDirectInputDevice8A =
    GUID{0x54D41080, 0xDC15, 0x4833, {0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79}, {}};
inline constexpr GUID IID_IUnknown =
    GUID{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}, {}};

namespace Zel {

// A joystick's instance identifier: GUID_Joystick with the platform device
// index in the first byte of the last groups.
constexpr GUID JoystickInstanceGuid(std::uint8_t deviceIndex)
{
    GUID guid = GUID_Joystick;
    guid.Data4[0] = deviceIndex;
    return guid;
}

// Any identifier whose first three groups are GUID_Joystick's names a
// joystick.
constexpr bool IsJoystickGuid(const GUID& guid)
{
    return guid.Data1 == GUID_Joystick.Data1 && guid.Data2 == GUID_Joystick.Data2 &&
           guid.Data3 == GUID_Joystick.Data3;
}

// The interface identifiers that ask for the wide DirectInput object.
constexpr bool IsWideDirectInputId(const GUID& guid)
{
    return guid == IID_IDirectInputW || guid == IID_IDirectInput8W;
}

constexpr std::uint8_t JoystickDeviceIndex(const GUID& guid)
{
    return guid.Data4[0];
}

} // namespace Zel
