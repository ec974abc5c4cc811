/*
 * Holds the device behaviour that needs no input state: reference counting, the calls that are
 * answered with a fixed result, and helpers for filling the records handed to callers. The calls
 * answered with E_NOTIMPL touch none of their arguments, so output records and counts keep what
 * the caller put there. For buffered data, CheckDeviceDataArguments has to pass before a
 * DeviceDataOutput is built on the caller's array, and Put then fills it record by record.
 */
#include "platform/dinput/DirectInputDevice_Mac.h"

#include <cstring>

// The identifier is ignored: every request gets the same IDirectInputDevice7A pointer and a new
// reference, which the caller must release.
HRESULT DirectInputDevice_Mac::QueryInterface(REFIID, void** object)
{
    if (!object)
        return DIERR_INVALIDPARAM;
    *object = static_cast<IDirectInputDevice7A*>(this);
    AddRef();
    return DI_OK;
}

ULONG DirectInputDevice_Mac::AddRef()
{
    return ++m_references;
}

ULONG DirectInputDevice_Mac::Release()
{
    if (--m_references != 0)
        return m_references;
    // The object must have been made with new. Its members are gone after this, so the result is a
    // literal 0.
    delete this;
    return 0;
}

HRESULT DirectInputDevice_Mac::RunControlPanel(HWND, DWORD)
{
    return E_NOTIMPL;
}

HRESULT DirectInputDevice_Mac::Initialize(HINSTANCE, DWORD, REFGUID)
{
    return DI_OK;
}

HRESULT DirectInputDevice_Mac::CreateEffect(REFGUID, const DIEFFECT*, IDirectInputEffect**,
                                            IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT DirectInputDevice_Mac::EnumEffects(LPDIENUMEFFECTSCALLBACKA, void*, DWORD)
{
    return E_NOTIMPL;
}

HRESULT DirectInputDevice_Mac::GetEffectInfo(DIEFFECTINFOA*, REFGUID)
{
    return E_NOTIMPL;
}

HRESULT DirectInputDevice_Mac::GetForceFeedbackState(DWORD*)
{
    return E_NOTIMPL;
}

HRESULT DirectInputDevice_Mac::SendForceFeedbackCommand(DWORD)
{
    return E_NOTIMPL;
}

HRESULT DirectInputDevice_Mac::EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK,
                                                        void*, DWORD)
{
    return E_NOTIMPL;
}

HRESULT DirectInputDevice_Mac::Escape(DIEFFESCAPE*)
{
    return E_NOTIMPL;
}

HRESULT DirectInputDevice_Mac::SendDeviceData(DWORD, const DIDEVICEOBJECTDATA*, DWORD*, DWORD)
{
    return E_NOTIMPL;
}

HRESULT DirectInputDevice_Mac::EnumEffectsInFile(const char*, LPDIENUMEFFECTSINFILECALLBACK,
                                                 void*, DWORD)
{
    return E_NOTIMPL;
}

HRESULT DirectInputDevice_Mac::WriteEffectToFile(const char*, DWORD, DIFILEEFFECT*, DWORD)
{
    return E_NOTIMPL;
}

namespace Zel {

// The field must hold kDirectInputNameLength characters. A longer name is cut to leave room for
// the terminator, and a null name gives an empty string.
void CopyDeviceName(char* field, const char* name)
{
    const std::size_t length = name ? strnlen(name, kDirectInputNameLength - 1) : 0;
    if (length > 0)
        std::memcpy(field, name, length);
    field[length] = '\0';
}

// The caller sets dwSize beforehand; on a mismatch nothing is written.
HRESULT FillDeviceInstance(DIDEVICEINSTANCEA* record, const DeviceDescription& description)
{
    if (!record || record->dwSize != sizeof(DIDEVICEINSTANCEA))
        return DIERR_INVALIDPARAM;
    record->guidInstance = description.instance;
    record->guidProduct = description.product;
    record->dwDevType = description.type;
    CopyDeviceName(record->tszInstanceName, description.instanceName);
    CopyDeviceName(record->tszProductName, description.productName);
    record->guidFFDriver = GUID{};
    record->wUsagePage = description.usagePage;
    record->wUsage = description.usage;
    return DI_OK;
}

// A larger record size is accepted, but a smaller one would let Put write beyond its slot.
HRESULT CheckDeviceDataArguments(DWORD recordSize, const DWORD* count)
{
    return recordSize < sizeof(DIDEVICEOBJECTDATA) || !count ? DIERR_INVALIDPARAM : DI_OK;
}

DeviceDataOutput::DeviceDataOutput(DIDEVICEOBJECTDATA* records, DWORD recordSize,
                                   DWORD capacity)
    : m_records(reinterpret_cast<std::byte*>(records)),
      m_recordSize(recordSize),
      m_capacity(capacity)
{
    // The cast widens the product, which could otherwise wrap at 32 bits.
    if (m_records)
        std::memset(m_records, 0, static_cast<std::size_t>(recordSize) * capacity);
}

void DeviceDataOutput::Put(DWORD offset, DWORD data, DWORD timeStamp, DWORD sequence)
{
    if (IsFull())
        return;
    // Without an array, records are only counted. With one, the caller's record size is the
    // stride: at 32 bytes, the third record starts at byte 64, and any bytes beyond the known
    // fields stay zero.
    if (m_records) {
        const DIDEVICEOBJECTDATA record{offset, data, timeStamp, sequence, 0};
        std::memcpy(m_records + static_cast<std::size_t>(m_count) * m_recordSize, &record,
                    sizeof record);
    }
    ++m_count;
}

} // namespace Zel
