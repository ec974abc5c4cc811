/*
 * Keeps the event numbers of an input class in two forms: lists per device, which keep the filing
 * order, and a bit set that lets HoldsEvent answer without a search. AddEvent and Clear change
 * both together, so code that edits a list through GetEvents leaves the bits as they were.
 */
#include "exobase/CExoInputClass.h"

#include <algorithm>

namespace {

constexpr std::int32_t kBitsPerWord = 32;

} // namespace

CExoInputClass::CExoInputClass() : name("Unnamed Input Class"), m_bits(1, 0) {}

std::deque<std::int32_t>& CExoInputClass::GetEvents(int device)
{
    return device == kInputDeviceNone ? m_eventsWithoutDevice
                                      : m_deviceEvents[static_cast<std::size_t>(device)];
}

const std::deque<std::int32_t>& CExoInputClass::GetEvents(int device) const
{
    return device == kInputDeviceNone ? m_eventsWithoutDevice
                                      : m_deviceEvents[static_cast<std::size_t>(device)];
}

bool CExoInputClass::ListsEvent(int device, std::int32_t event) const
{
    const auto& events = GetEvents(device);
    return std::find(events.begin(), events.end(), event) != events.end();
}

void CExoInputClass::AddEvent(int device, std::int32_t event)
{
    GetEvents(device).push_front(event);
    // An event without a device gets no bit: ListsEvent finds it, but HoldsEvent answers false.
    if (device != kInputDeviceNone)
        SetBit(event);
}

void CExoInputClass::Clear()
{
    m_eventsWithoutDevice.clear();
    for (auto& events : m_deviceEvents)
        events.clear();
    std::fill(m_bits.begin(), m_bits.end(), 0);
}

bool CExoInputClass::HoldsEvent(std::int32_t event) const
{
    if (event < 0)
        return false;
    const auto word = static_cast<std::size_t>(event / kBitsPerWord);
    return word < m_bits.size() && (m_bits[word] & (1u << (event % kBitsPerWord))) != 0;
}

void CExoInputClass::SetBit(std::int32_t event)
{
    const auto word = static_cast<std::size_t>(event / kBitsPerWord);
    // Event 70 needs word 2 (70 / 32) and bit 6; a set of one word grows to five.
    if (word >= m_bits.size())
        m_bits.resize(word * 2 + 1, 0);
    m_bits[word] |= 1u << (event % kBitsPerWord);
}
