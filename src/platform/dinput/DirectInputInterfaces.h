// The DirectInput interfaces the engine calls, in their published slot
// order: the reference-counted root, the DirectInput object in its narrow and
// wide forms, and the device interface chains up to the version-7 devices
// (the engine asks for the version-8 device, whose operations are the same).
// The destructors come after every operation, as in the published tables,
// so an object is destroyed only by its own last Release.
#pragma once

#include "platform/WinTypes.h"
#include "platform/dinput/DirectInputCodes.h"
#include "platform/dinput/DirectInputRecords.h"

// Slots 0 to 2 of every table below. Another virtual function here, or a changed order, would
// shift each operation of the derived interfaces.
class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID interfaceId, void** object) = 0;
    virtual ULONG AddRef() = 0;
    // In the devices built on DirectInputDevice_Mac, the last Release destroys the object, so a
    // caller must drop its pointer after giving back its own reference.
    virtual ULONG Release() = 0;

protected:
    // Protected and not virtual: a delete through an IUnknown pointer does not compile, and the
    // destructor takes no entry among the first slots.
    ~IUnknown() = default;
};

// CreateDevice names these types before they are defined; a pointer to a declared class is enough
// there.
class IDirectInputDeviceA;
class IDirectInputDeviceW;

// Its five operations fill slots 3 to 7, after the three of the root.
class IDirectInputA : public IUnknown {
public:
    // The created pointer has the first device type of the chain. Operations added later, such as
    // Poll, are reached only through IDirectInputDevice2A or a type derived from it.
    virtual HRESULT CreateDevice(REFGUID device, IDirectInputDeviceA** created,
                                 IUnknown* outer) = 0;
    virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* context,
                                DWORD flags) = 0;
    virtual HRESULT GetDeviceStatus(REFGUID device) = 0;
    virtual HRESULT RunControlPanel(HWND owner, DWORD flags) = 0;
    virtual HRESULT Initialize(HINSTANCE instance, DWORD version) = 0;
    // Declared last, so its entries begin at slot 8 and leave the operations where callers expect
    // them.
    virtual ~IDirectInputA() = default;
};

// Slot for slot the same as IDirectInputA; only the device pointer and the enumeration callback
// differ. A change to the order in one has to be made in the other too.
class IDirectInputW : public IUnknown {
public:
    virtual HRESULT CreateDevice(REFGUID device, IDirectInputDeviceW** created,
                                 IUnknown* outer) = 0;
    virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKW callback, void* context,
                                DWORD flags) = 0;
    virtual HRESULT GetDeviceStatus(REFGUID device) = 0;
    virtual HRESULT RunControlPanel(HWND owner, DWORD flags) = 0;
    virtual HRESULT Initialize(HINSTANCE instance, DWORD version) = 0;
    virtual ~IDirectInputW() = default;
};

// Slots 3 to 17. There is no virtual destructor at this level: it would take the entries where
// IDirectInputDevice2A continues with slot 18. A holder of this type therefore ends its use with
// Release and not with delete.
class IDirectInputDeviceA : public IUnknown {
public:
    virtual HRESULT GetCapabilities(DIDEVCAPS* capabilities) = 0;
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                                DWORD flags) = 0;
    // The header is the first member of a larger property record, such as DIPROPDWORD, so one
    // signature serves every property type.
    virtual HRESULT GetProperty(const GUID* property, DIPROPHEADER* header) = 0;
    virtual HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // The size has to fit the layout chosen with SetDataFormat. The joystick device also wants a
    // successful Acquire first and answers DIERR_NOTACQUIRED without one.
    virtual HRESULT GetDeviceState(DWORD size, void* state) = 0;
    // The count works both ways: on entry the number of records there is room for, on return the
    // number written. The record size is the stride from one record to the next.
    virtual HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, DWORD* count,
                                  DWORD flags) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetEventNotification(HANDLE event) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT GetObjectInfo(DIDEVICEOBJECTINSTANCEA* object, DWORD which, DWORD how) = 0;
    virtual HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) = 0;
    virtual HRESULT RunControlPanel(HWND owner, DWORD flags) = 0;
    // Unlike the DirectInput object's Initialize, this one also takes the identifier of the device
    // to bind to.
    virtual HRESULT Initialize(HINSTANCE instance, DWORD version, REFGUID device) = 0;
};

// Continues the table with slots 18 to 26. It has no virtual destructor either, because two more
// operations follow in the next interface.
class IDirectInputDevice2A : public IDirectInputDeviceA {
public:
    virtual HRESULT CreateEffect(REFGUID effect, const DIEFFECT* parameters,
                                 IDirectInputEffect** created, IUnknown* outer) = 0;
    virtual HRESULT EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, void* context,
                                DWORD type) = 0;
    virtual HRESULT GetEffectInfo(DIEFFECTINFOA* information, REFGUID effect) = 0;
    virtual HRESULT GetForceFeedbackState(DWORD* state) = 0;
    virtual HRESULT SendForceFeedbackCommand(DWORD command) = 0;
    virtual HRESULT EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback,
                                             void* context, DWORD flags) = 0;
    virtual HRESULT Escape(DIEFFESCAPE* escape) = 0;
    // DirectInputDevice_Mac leaves this one undefined among the operations added here, so each
    // concrete device has to supply its own.
    virtual HRESULT Poll() = 0;
    virtual HRESULT SendDeviceData(DWORD recordSize, const DIDEVICEOBJECTDATA* records,
                                   DWORD* count, DWORD flags) = 0;
};

// The end of the narrow chain, with slots 27 and 28, and the type DirectInputDevice_Mac
// implements.
class IDirectInputDevice7A : public IDirectInputDevice2A {
public:
    virtual HRESULT EnumEffectsInFile(const char* fileName, LPDIENUMEFFECTSINFILECALLBACK callback,
                                      void* context, DWORD flags) = 0;
    virtual HRESULT WriteEffectToFile(const char* fileName, DWORD count, DIFILEEFFECT* effects,
                                      DWORD flags) = 0;
    // The first virtual destructor of the narrow chain, with entries from slot 29. Through it,
    // destroying a device by its base type also runs the derived destructor, for example the
    // joystick's, which closes its controller.
    virtual ~IDirectInputDevice7A() = default;
};

// The engine asks for the version-8 device; the emulation gives it the
// version-7 one, whose slots are the same.
using IDirectInputDevice8A = IDirectInputDevice7A;

// The wide counterpart of IDirectInputDeviceA, again slots 3 to 17. The object callback and the
// two information records are the wide ones; the state, data and property records are shared by
// both forms.
class IDirectInputDeviceW : public IUnknown {
public:
    virtual HRESULT GetCapabilities(DIDEVCAPS* capabilities) = 0;
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKW callback, void* context,
                                DWORD flags) = 0;
    virtual HRESULT GetProperty(const GUID* property, DIPROPHEADER* header) = 0;
    virtual HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(DWORD size, void* state) = 0;
    virtual HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, DWORD* count,
                                  DWORD flags) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetEventNotification(HANDLE event) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT GetObjectInfo(DIDEVICEOBJECTINSTANCEW* object, DWORD which, DWORD how) = 0;
    virtual HRESULT GetDeviceInfo(DIDEVICEINSTANCEW* instance) = 0;
    virtual HRESULT RunControlPanel(HWND owner, DWORD flags) = 0;
    virtual HRESULT Initialize(HINSTANCE instance, DWORD version, REFGUID device) = 0;
};

// Slots 18 to 26 as in the narrow chain; only the effect callback and the effect information
// record are wide.
class IDirectInputDevice2W : public IDirectInputDeviceW {
public:
    virtual HRESULT CreateEffect(REFGUID effect, const DIEFFECT* parameters,
                                 IDirectInputEffect** created, IUnknown* outer) = 0;
    virtual HRESULT EnumEffects(LPDIENUMEFFECTSCALLBACKW callback, void* context,
                                DWORD type) = 0;
    virtual HRESULT GetEffectInfo(DIEFFECTINFOW* information, REFGUID effect) = 0;
    virtual HRESULT GetForceFeedbackState(DWORD* state) = 0;
    virtual HRESULT SendForceFeedbackCommand(DWORD command) = 0;
    virtual HRESULT EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback,
                                             void* context, DWORD flags) = 0;
    virtual HRESULT Escape(DIEFFESCAPE* escape) = 0;
    virtual HRESULT Poll() = 0;
    virtual HRESULT SendDeviceData(DWORD recordSize, const DIDEVICEOBJECTDATA* records,
                                   DWORD* count, DWORD flags) = 0;
};

// Slots 27 and 28, with wide file names; the effect records and their callback are the same as in
// the narrow form.
class IDirectInputDevice7W : public IDirectInputDevice2W {
public:
    virtual HRESULT EnumEffectsInFile(const wchar_t* fileName,
                                      LPDIENUMEFFECTSINFILECALLBACK callback, void* context,
                                      DWORD flags) = 0;
    virtual HRESULT WriteEffectToFile(const wchar_t* fileName, DWORD count, DIFILEEFFECT* effects,
                                      DWORD flags) = 0;
    // Kept behind the last operation for the same reason as in IDirectInputDevice7A.
    virtual ~IDirectInputDevice7W() = default;
};
