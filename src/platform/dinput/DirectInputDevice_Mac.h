// What the emulation's three DirectInput devices share: the reference count
// (the last Release destroys the device), QueryInterface answering with the
// device itself, the unsupported control-panel, force-feedback and file
// operations, and the writing of buffered data into the caller's records.
// The mouse, keyboard and joystick devices derive from it.
#pragma once

#include <cstddef>

#include "platform/dinput/DirectInputInterfaces.h"

class DirectInputDevice_Mac : public IDirectInputDevice7A {
public:
    DirectInputDevice_Mac(const DirectInputDevice_Mac&) = delete;
    DirectInputDevice_Mac& operator=(const DirectInputDevice_Mac&) = delete;

    // Ignores the identifier: writes the device itself and adds a reference.
    HRESULT QueryInterface(REFIID interfaceId, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT RunControlPanel(HWND owner, DWORD flags) override;
    // Nothing to initialise but for the joystick.
    HRESULT Initialize(HINSTANCE instance, DWORD version, REFGUID device) override;
    HRESULT CreateEffect(REFGUID effect, const DIEFFECT* parameters,
                         IDirectInputEffect** created, IUnknown* outer) override;
    HRESULT EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, void* context, DWORD type) override;
    HRESULT GetEffectInfo(DIEFFECTINFOA* information, REFGUID effect) override;
    HRESULT GetForceFeedbackState(DWORD* state) override;
    HRESULT SendForceFeedbackCommand(DWORD command) override;
    HRESULT EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, void* context,
                                     DWORD flags) override;
    HRESULT Escape(DIEFFESCAPE* escape) override;
    HRESULT SendDeviceData(DWORD recordSize, const DIDEVICEOBJECTDATA* records, DWORD* count,
                           DWORD flags) override;
    HRESULT EnumEffectsInFile(const char* fileName, LPDIENUMEFFECTSINFILECALLBACK callback,
                              void* context, DWORD flags) override;
    HRESULT WriteEffectToFile(const char* fileName, DWORD count, DIFILEEFFECT* effects,
                              DWORD flags) override;

protected:
    DirectInputDevice_Mac() = default;

private:
    ULONG m_references = 1;
};

namespace Zel {

// Copies a name into a 260-character record field: at most 259 characters
// and a terminator. A null name gives the empty name.
void CopyDeviceName(char* field, const char* name);

// What GetDeviceInfo reports of a device; the force-feedback driver
// identifier is always zero.
struct DeviceDescription {
    GUID instance;
    GUID product;
    DWORD type;
    const char* instanceName;
    const char* productName;
    WORD usagePage;
    WORD usage;
};
// Fills every field of the record but its size word; DIERR_INVALIDPARAM,
// writing nothing, unless the record is there with its exact size.
HRESULT FillDeviceInstance(DIDEVICEINSTANCEA* record, const DeviceDescription& description);

// A buffered read's records must be at least one object data record wide
// (the caller's stride is honoured beyond that), and the count must be there.
HRESULT CheckDeviceDataArguments(DWORD recordSize, const DWORD* count);

// Where one GetDeviceData call writes: the caller's records at the caller's
// stride, each zeroed first, or, without records, nowhere, so that the call
// only counts (and removes) what it would have written.
class DeviceDataOutput {
public:
    DeviceDataOutput(DIDEVICEOBJECTDATA* records, DWORD recordSize, DWORD capacity);

    bool IsFull() const { return m_count >= m_capacity; }
    DWORD GetCount() const { return m_count; }
    // Ignored once full.
    void Put(DWORD offset, DWORD data, DWORD timeStamp, DWORD sequence);

private:
    std::byte* m_records;
    DWORD m_recordSize;
    DWORD m_capacity;
    DWORD m_count = 0;
};

// Moves queued records, oldest first, to the output until it is full; each
// leaves the queue whether or not the output keeps it. convert turns a queued
// record into its offset, data and time stamp. DI_BUFFEROVERFLOW when records
// remain queued, else DI_OK.
template <typename Queue, typename Convert>
HRESULT DrainQueuedRecords(Queue& queue, DeviceDataOutput& output, DWORD sequence,
                           Convert convert)
{
    while (!queue.empty() && !output.IsFull()) {
        const auto [offset, data, timeStamp] = convert(queue.front());
        output.Put(offset, data, timeStamp, sequence);
        queue.pop_front();
    }
    return queue.empty() ? DI_OK : DI_BUFFEROVERFLOW;
}

} // namespace Zel
