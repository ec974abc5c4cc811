/*
 * Builds the reported file name from the resource's key and the system's extension for its type,
 * then logs one warning line, provided NoteRefusal first answers true.
 */
#include "resources/RefusedResources.h"

#include "exobase/CExoSystem.h"
#include "resources/CRes.h"

void ReportRefusedResource(const char* function, const CRes& resource, const CExoText& reason)
{
    if (!resource.NoteRefusal()) {
        return;
    }
    CResName name;
    std::uint16_t type = 0;
    CExoText fileName("(unnamed)");
    // Without a system object or an extension, the bare name is reported with no trailing dot.
    if (resource.GetNameAndType(name, type)) {
        fileName = name.GetText();
        if (const CExoSystem* system = GetExoSystem()) {
            const CExoText& extension = system->GetExtensionOfType(type);
            if (!extension.IsEmpty()) {
                fileName = fileName + "." + extension;
            }
        }
    }
    CExoText message;
    message.Format("%s: refused %s: %s", function, fileName.GetChars(), reason.GetChars());
    ReportExoWarning(__LINE__, __FILE_NAME__, message.GetChars());
}
