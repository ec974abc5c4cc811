// The one warning every archive reader gives when it refuses a file: a key
// file, a DAK data file, an ERF-style archive or a resource image whose
// contents do not hold together. The warning names the file, so that a
// damaged install or download can be found, and says what was wrong.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

// Reports "Refused archive <name>.<extension>: <reason>" through the warnings
// log; the type gives the extension. The compressed variant of a file, which
// the file layer opens in place of the named one, is called so.
void ReportRefusedArchive(const CExoText& aliasedName, std::uint16_t type, const CExoText& reason,
                          bool compressedVariant = false);
