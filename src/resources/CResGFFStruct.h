// The handle of one struct of a field file (CResGFF): the struct's index in
// the file. Callers keep it by value on their stack; it stays valid while the
// file grows because structs are never moved or removed.
#pragma once

#include <cstdint>

struct CResGFFStruct {
    std::uint32_t index = 0;
};
