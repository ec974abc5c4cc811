// The one warning every file-format reader gives when it refuses the bytes of
// a resource it was asked to read: a layout, a lip-sync file, an image, a
// sound set or a letter table whose contents do not hold together. The
// warning names the resource, so that a damaged file can be found, and says
// what was wrong; the reader then fails as its format says.
#pragma once

#include "exobase/CExoText.h"

class CRes;

// Reports "<function>: refused <name>.<extension>: <reason>" through the
// warnings log, once for each file while its source stays as indexed. A
// resource attached to no key is called "(unnamed)".
void ReportRefusedResource(const char* function, const CRes& resource, const CExoText& reason);
