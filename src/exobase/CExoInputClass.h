// One of the six input classes (in-game play, mini-game, GUI, conversation,
// free look, movie): the events filed into it, listed per device with the
// most recently filed first, and a bit set of the events filed under a
// device. The client asks the input object for one class's events each
// frame.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/InputControls.h"

inline constexpr int kInputClassCount = 6;

class CExoInputClass {
public:
    CExoInputClass();

    // The events of a device (0 to 5); kInputDeviceNone gives the events
    // filed without a device.
    std::deque<std::int32_t>& GetEvents(int device);
    const std::deque<std::int32_t>& GetEvents(int device) const;
    bool ListsEvent(int device, std::int32_t event) const;
    // Puts the event at the head of the device's list.
    void AddEvent(int device, std::int32_t event);
    // Empties every list and clears every bit.
    void Clear();

    // Whether the event is filed under a device of this class.
    bool HoldsEvent(std::int32_t event) const;

    CExoText name;

private:
    void SetBit(std::int32_t event);

    std::deque<std::int32_t> m_eventsWithoutDevice;
    std::array<std::deque<std::int32_t>, kMaxInputDevices> m_deviceEvents;
    // 32 events a word; grown to twice the needed word index plus one.
    std::vector<std::uint32_t> m_bits;
};
