// The modification time of a file by its aliased name (FileUtilities.cpp).
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

// The modification time, in whole seconds, of the plain file at the aliased
// name with the extension of the type; false when there is none.
bool GetAliasedFileTime(const CExoText& aliasedName, std::uint16_t type, std::int64_t& seconds);
