// The handle of one list field of a field file (CResGFF): the struct that
// holds the list field and the field's label. It keeps no offset, so the
// handle stays right while the list grows and moves during writing: each
// list operation reads the field's current offset. The file that made the
// handle has it remember the field's index, with the file's serial, so that
// a loop over the items does not search the struct again for every item;
// in any other file, or after the file reloaded, the label finds the field.
#pragma once

#include <cstdint>

struct CResGFFList {
    static constexpr int kLabelLength = 16;

    std::uint32_t structIndex = 0;
    // Zero-padded; a label of 16 characters has no terminator.
    char label[kLabelLength] = {};
    std::uint32_t fieldIndex = 0;
    // 0: no field remembered.
    std::uint64_t fileSerial = 0;
};
