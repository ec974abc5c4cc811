// The records that cross the DirectInput interface, in the layouts the
// engine was written against (natural alignment, 64-bit pointers, 32-bit
// wide characters), and the enumeration callbacks that receive them. Every
// record that carries its own size is accepted only with exactly the size of
// its layout. The DirectInput object, its devices and the engine's input
// layer use them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinTypes.h"
#include "platform/dinput/GUID.h"

// Names in the instance and object records hold this many characters,
// terminator included.
inline constexpr std::size_t kDirectInputNameLength = 260;

// The identifiers are aligned to 8 bytes, which leaves gaps: the first starts at 8, the names at
// 60 and 320, the driver identifier at 584. The usage words end at 612, and the tail is padded to
// 616.
struct DIDEVICEINSTANCEA {
    // Set by the caller before the call; FillDeviceInstance checks it and leaves it as it is.
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    char tszInstanceName[kDirectInputNameLength];
    char tszProductName[kDirectInputNameLength];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};
static_assert(sizeof(DIDEVICEINSTANCEA) == 616);

// Each name takes 1040 bytes with 32-bit characters instead of 260, which brings the record to
// 2176 bytes.
struct DIDEVICEINSTANCEW {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    wchar_t tszInstanceName[kDirectInputNameLength];
    wchar_t tszProductName[kDirectInputNameLength];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};

struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    // Byte offset of the object in the state record. The joystick device reports its buttons from
    // the offset of rgbButtons onwards.
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    char tszName[kDirectInputNameLength];
    DWORD dwFFMaxForce;
    DWORD dwFFForceResolution;
    WORD wCollectionNumber;
    WORD wDesignatorIndex;
    WORD wUsagePage;
    WORD wUsage;
    DWORD dwDimension;
    WORD wExponent;
    WORD wReserved;
};
static_assert(sizeof(DIDEVICEOBJECTINSTANCEA) == 328);

struct DIDEVICEOBJECTINSTANCEW {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    wchar_t tszName[kDirectInputNameLength];
    DWORD dwFFMaxForce;
    DWORD dwFFForceResolution;
    WORD wCollectionNumber;
    WORD wDesignatorIndex;
    WORD wUsagePage;
    WORD wUsage;
    DWORD dwDimension;
    WORD wExponent;
    WORD wReserved;
};

struct DIDEVCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
    DWORD dwFFSamplePeriod;
    DWORD dwFFMinTimeResolution;
    DWORD dwFirmwareRevision;
    DWORD dwHardwareRevision;
    DWORD dwFFDriverVersion;
};
static_assert(sizeof(DIDEVCAPS) == 44);

// Has to stay the first member of every property record, because GetProperty and SetProperty
// receive only a pointer to it. In DirectInput, dwSize covers the whole record and dwHeaderSize
// this part: 20 and 16 for a DIPROPDWORD.
struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};
static_assert(sizeof(DIPROPHEADER) == 16);

struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};
static_assert(sizeof(DIPROPDWORD) == 20);

// The string is wide in both interface forms: 16 bytes of header and 260 characters of 4 bytes
// make 1056.
struct DIPROPSTRING {
    DIPROPHEADER diph;
    wchar_t wsz[kDirectInputNameLength];
};
static_assert(sizeof(DIPROPSTRING) == 1056);

// Four 32-bit fields and one of pointer size, 16 + 8 bytes. This is the smallest stride a buffered
// read accepts.
struct DIDEVICEOBJECTDATA {
    DWORD dwOfs;
    DWORD dwData;
    DWORD dwTimeStamp;
    // The joystick device gives all records of one read the same number.
    DWORD dwSequence;
    // DeviceDataOutput::Put takes no value for this field.
    std::uintptr_t uAppData;
};
static_assert(sizeof(DIDEVICEOBJECTDATA) == 24);

// The fields end at 20 and the pointer's alignment pads the entry to 24, which is the stride of
// the rgodf array.
struct DIOBJECTDATAFORMAT {
    const GUID* pguid;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
};
static_assert(sizeof(DIOBJECTDATAFORMAT) == 24);

// The joystick device recognises a format by its address, so a copy with equal contents is
// refused.
struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    const DIOBJECTDATAFORMAT* rgodf;
};

struct DIMOUSESTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[4];
};
static_assert(sizeof(DIMOUSESTATE) == 16);

// Begins like DIMOUSESTATE and only adds four buttons: 12 + 8 bytes.
struct DIMOUSESTATE2 {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[8];
};
static_assert(sizeof(DIMOUSESTATE2) == 20);

// Six axes take 24 bytes, the sliders 8 and the hats 16, so the buttons begin at 48 and end at 80.
struct DIJOYSTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[32];
};
static_assert(sizeof(DIJOYSTATE) == 80);

// The first 80 bytes match DIJOYSTATE field for field, and the joystick device relies on it when
// it copies the short state into this one. The buttons reach to 176; 24 further values of 4 bytes
// make 272.
struct DIJOYSTATE2 {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[128];
    LONG lVX;
    LONG lVY;
    LONG lVZ;
    LONG lVRx;
    LONG lVRy;
    LONG lVRz;
    LONG rglVSlider[2];
    LONG lAX;
    LONG lAY;
    LONG lAZ;
    LONG lARx;
    LONG lARy;
    LONG lARz;
    LONG rglASlider[2];
    LONG lFX;
    LONG lFY;
    LONG lFZ;
    LONG lFRx;
    LONG lFRy;
    LONG lFRz;
    LONG rglFSlider[2];
};
static_assert(sizeof(DIJOYSTATE2) == 272);

// Force feedback is not supported; its records only appear in signatures.
struct DIEFFECT;
struct DIEFFECTINFOA;
struct DIEFFECTINFOW;
struct DIEFFESCAPE;
struct DIFILEEFFECT;
class IDirectInputEffect;

using LPDIENUMDEVICESCALLBACKA = BOOL (*)(const DIDEVICEINSTANCEA* instance, void* context);
using LPDIENUMDEVICESCALLBACKW = BOOL (*)(const DIDEVICEINSTANCEW* instance, void* context);
using LPDIENUMDEVICEOBJECTSCALLBACKA = BOOL (*)(const DIDEVICEOBJECTINSTANCEA* object,
                                                void* context);
using LPDIENUMDEVICEOBJECTSCALLBACKW = BOOL (*)(const DIDEVICEOBJECTINSTANCEW* object,
                                                void* context);
using LPDIENUMEFFECTSCALLBACKA = BOOL (*)(const DIEFFECTINFOA* effect, void* context);
using LPDIENUMEFFECTSCALLBACKW = BOOL (*)(const DIEFFECTINFOW* effect, void* context);
using LPDIENUMCREATEDEFFECTOBJECTSCALLBACK = BOOL (*)(IDirectInputEffect* effect, void* context);
using LPDIENUMEFFECTSINFILECALLBACK = BOOL (*)(const DIFILEEFFECT* effect, void* context);
