// Warnings of the server's code: appended to the engine's warnings log
// through the base system object, dropped when there is none.
#pragma once

#include "exobase/CExoText.h"

void ReportServerWarning(int line, const char* sourceFileName, const CExoText& comment);
