/*
 * Looks up the base system object on each call and passes the warning to its log.
 */
#include "server/app/ServerLog.h"

#include "exobase/CExoLog.h"
#include "exobase/CExoSystem.h"

void ReportServerWarning(int line, const char* sourceFileName, const CExoText& comment)
{
    if (const CExoSystem* system = GetExoSystem()) {
        system->GetLog().ReportWarning(line, sourceFileName, comment.GetChars());
    }
}
