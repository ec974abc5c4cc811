/*
 * Gives the four lists one shared pair of bounds-checking helpers, so each public method only
 * picks its list and a fallback. The getter and setter of a list must name the same fallback, or
 * skipped entries would read differently from entries past the end.
 */
#include "server/commands/ParameterLists.h"

namespace {

// T is deduced from the list and the fallback alike, so the fallback needs the exact element type:
// 0.0f for floats, not 0.0.
template <typename T>
T GetAt(const CExoArray<T>& list, std::int32_t index, const T& fallback)
{
    return index >= 0 && index < list.GetCount() ? list[index] : fallback;
}

template <typename T>
void SetAt(CExoArray<T>& list, std::int32_t index, const T& value, const T& fallback)
{
    if (index < 0) {
        return;
    }
    if (index >= list.GetCount()) {
        list.SetCapacity(index + 1);
        // With 2 entries and index 5, four fallbacks are added and the last is then overwritten by
        // the value.
        while (list.GetCount() <= index) {
            list.Add(fallback);
        }
    }
    list[index] = value;
}

} // namespace

std::int32_t CParameterLists::GetInt(std::int32_t index) const
{
    return GetAt(ints, index, 0);
}

float CParameterLists::GetFloat(std::int32_t index) const
{
    return GetAt(floats, index, 0.0f);
}

CExoText CParameterLists::GetText(std::int32_t index) const
{
    return GetAt(texts, index, CExoText());
}

ObjectId CParameterLists::GetObjectId(std::int32_t index) const
{
    return GetAt(objects, index, kInvalidObjectId);
}

void CParameterLists::SetInt(std::int32_t index, std::int32_t value)
{
    SetAt(ints, index, value, 0);
}

void CParameterLists::SetFloat(std::int32_t index, float value)
{
    SetAt(floats, index, value, 0.0f);
}

void CParameterLists::SetText(std::int32_t index, const CExoText& value)
{
    SetAt(texts, index, value, CExoText());
}

void CParameterLists::SetObjectId(std::int32_t index, ObjectId value)
{
    SetAt(objects, index, value, kInvalidObjectId);
}
