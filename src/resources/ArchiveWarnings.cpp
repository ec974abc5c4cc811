/*
 * Looks up the extension through the engine's system object, formats one message and passes it to
 * the warning log.
 */
#include "resources/ArchiveWarnings.h"

#include "exobase/CExoSystem.h"

void ReportRefusedArchive(const CExoText& aliasedName, std::uint16_t type, const CExoText& reason,
                          bool compressedVariant)
{
    // Stays empty without a system object; the dot is then dropped too, giving "Refused archive
    // name: reason".
    CExoText extension;
    if (const CExoSystem* system = GetExoSystem()) {
        extension = system->GetExtensionOfType(type);
    }
    CExoText message;
    message.Format("Refused archive %s%s%s%s: %s", aliasedName.GetChars(),
                   extension.IsEmpty() ? "" : ".", extension.GetChars(),
                   compressedVariant ? " (compressed variant)" : "", reason.GetChars());
    ReportExoWarning(__LINE__, __FILE_NAME__, message.GetChars());
}
