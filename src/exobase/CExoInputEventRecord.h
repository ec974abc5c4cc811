// One event the input collection reports: the value, the device's time stamp
// and sequence number (0 for events the collection makes itself) and the
// event's descriptor, whose event number names the event. The client walks
// an array of them each frame; the input recorder writes them out.
#pragma once

#include <cstdint>

class CExoInputEventDesc;

struct CExoInputEventRecord {
    std::int32_t value = 0;
    std::uint32_t timeStamp = 0;
    std::uint32_t sequence = 0;
    CExoInputEventDesc* descriptor = nullptr;
};
