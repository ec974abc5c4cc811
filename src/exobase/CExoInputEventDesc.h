// An input event's descriptor: the event number, its kind and the device
// control it is bound to, with the control's latest value, the number of
// input classes that hold it and its delay. The input object keeps one per
// defined event; the client and the key-mapping panel read and rebind them.
#pragma once

#include <cstdint>

// Kinds 0, 2 and 5 hold the control's latest value; 1 is a button reported as
// press and release records; 3 accumulates relative motion, read as the
// change since the last read; 4 is read as the first control's value minus
// the second's.
inline constexpr std::int32_t kInputEventValue = 0;
inline constexpr std::int32_t kInputEventButton = 1;
inline constexpr std::int32_t kInputEventRelativeAxis = 3;
inline constexpr std::int32_t kInputEventTwoButtonAxis = 4;
inline constexpr std::int32_t kLastInputEventKind = 5;

class CExoInputEventDesc {
public:
    CExoInputEventDesc(std::int32_t eventNumber, std::int32_t eventKind, std::int32_t eventDevice,
                       std::int32_t eventControl)
        : event(eventNumber), kind(eventKind), device(eventDevice), control(eventControl)
    {
    }
    virtual ~CExoInputEventDesc() = default;
    CExoInputEventDesc(const CExoInputEventDesc&) = delete;
    CExoInputEventDesc& operator=(const CExoInputEventDesc&) = delete;

    virtual bool IsDetailed() const { return false; }
    virtual bool IsTwoButtonAxis() const { return false; }

    // The control's latest value; for kind 3 the value at the last read.
    std::int32_t value = 0;
    std::int32_t classCount = 0;
    // Milliseconds during which the event produces no records; 0 when not
    // delayed.
    std::int32_t delay = 0;
    std::int32_t event;
    std::int32_t kind;
    std::int32_t device;
    std::int32_t control;
};
