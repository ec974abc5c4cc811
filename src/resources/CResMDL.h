// The model resource (type 2002, "mdl"): the bytes of one model file. The
// renderer's models read their binary or text form from it, and the server's
// walkmeshes fall back on the text form it holds when no walkmesh resource
// of the model's name exists.
#pragma once

#include <cstdint>

#include "resources/CResPlainFile.h"

class CResMDL : public CResPlainFile {
public:
    static constexpr std::uint16_t kResourceType = 2002;
};
