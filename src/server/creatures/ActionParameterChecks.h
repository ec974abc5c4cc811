// What creature action handlers check of their queue entry before they read
// it: a saved or scripted entry can hold any count and any type codes, and
// a parameter must never be read as another type.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "server/world/CQVSQueuedAction.h"

namespace ActionEntry {

// Any type code is accepted in this place.
inline constexpr std::uint32_t kAnyType = CQVSActionParameter::kNone;

// True when the entry holds at least the required parameters and no more
// than the list names, each of the listed type.
inline bool Match(const CQVSQueuedAction& entry, std::uint32_t required, std::initializer_list<std::uint32_t> types)
{
    if (entry.parameterCount < required || entry.parameterCount > types.size()) {
        return false;
    }
    std::uint32_t index = 0;
    for (const std::uint32_t type : types) {
        if (index >= entry.parameterCount) {
            break;
        }
        if (type != kAnyType && entry.GetParameter(index).type != type) {
            return false;
        }
        ++index;
    }
    return true;
}

// Parameter index read as its type; the fallback when the entry holds no
// such parameter there.
inline std::int32_t IntAt(const CQVSQueuedAction& entry, std::uint32_t index, std::int32_t fallback = 0)
{
    std::int32_t value = fallback;
    entry.GetInt(index, value);
    return value;
}

inline float FloatAt(const CQVSQueuedAction& entry, std::uint32_t index, float fallback = 0.0f)
{
    float value = fallback;
    entry.GetFloat(index, value);
    return value;
}

inline ObjectId ObjectAt(const CQVSQueuedAction& entry, std::uint32_t index)
{
    ObjectId value = kInvalidObjectId;
    entry.GetObjectId(index, value);
    return value;
}

// The entry's parameters again, for a copy of the action (creature actions
// carry no script continuations).
inline std::vector<CQVSActionParameter> Copy(const CQVSQueuedAction& entry)
{
    std::vector<CQVSActionParameter> copy;
    copy.reserve(entry.parameterCount);
    for (std::uint32_t index = 0; index < entry.parameterCount; ++index) {
        const CQVSActionParameter& parameter = entry.GetParameter(index);
        CQVSActionParameter same;
        same.type = parameter.type;
        same.word = parameter.word;
        same.text = parameter.text;
        copy.push_back(std::move(same));
    }
    return copy;
}

} // namespace ActionEntry
