// A list field of a field file written and read element by element: records
// that keep their values as lists of small structs (parameter lists, event
// and message data, effects, combat data, variable tables) walk them here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"

// Writes the list of count structs of the struct id under the label, each
// filled by write(element, index); an element that cannot be added is
// skipped. False when the list cannot be made.
template <typename Write>
bool WriteGffList(CResGFF& file, const CResGFFStruct& parent, CResGFFLabelRef label, std::uint32_t structId,
                  std::size_t count, Write write)
{
    CResGFFList list;
    if (!file.WriteList(list, parent, label)) {
        return false;
    }
    for (std::size_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (file.AppendListItem(element, list, structId)) {
            write(element, index);
        }
    }
    return true;
}

// Calls read(element, index) for each element of the list under the label,
// the first limit of them at most; an element that cannot be fetched is
// skipped. False when the struct holds no such list.
template <typename Read>
bool ReadGffList(const CResGFF& file, const CResGFFStruct& parent, CResGFFLabelRef label, std::size_t limit, Read read)
{
    CResGFFList list;
    if (!file.ReadList(list, parent, label)) {
        return false;
    }
    const std::size_t count = std::min<std::size_t>(file.GetListSize(list), limit);
    for (std::size_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (file.GetListItem(element, list, static_cast<std::uint32_t>(index))) {
            read(element, index);
        }
    }
    return true;
}

// The same for every element of the list.
template <typename Read>
bool ReadGffList(const CResGFF& file, const CResGFFStruct& parent, CResGFFLabelRef label, Read read)
{
    return ReadGffList(file, parent, label, std::numeric_limits<std::size_t>::max(), read);
}
