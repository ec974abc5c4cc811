// The handle of one list field of a field file (CResGFF): the struct that
// holds the list field and the field's label. It keeps no offset, so every
// list operation finds the field again by label and the handle stays right
// while the list grows and moves during writing.
#pragma once

#include <cstdint>

struct CResGFFList {
    static constexpr int kLabelLength = 16;

    std::uint32_t structIndex = 0;
    // Zero-padded; a label of 16 characters has no terminator.
    char label[kLabelLength] = {};
};
