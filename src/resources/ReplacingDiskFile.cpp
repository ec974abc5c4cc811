/*
 * Resolves the target and its suffixed temporary name to device paths in the constructor, then
 * holds the open copy in m_file until Commit or the destructor closes it. A non-null m_file is the
 * one sign of an open copy: a failed setup leaves it null, and so does Commit, so a second Commit
 * answers false.
 */
#include "resources/ReplacingDiskFile.h"

#include <cstdio>

#include "exobase/CExoSystem.h"
#include "exobase/FileUtilities.h"
#include "platform/WinRuntime.h"

namespace {

std::string DevicePath(const CExoText& windowsPath)
{
    char path[Zel::kMaxPathBuffer];
    return !windowsPath.IsEmpty() &&
                   Zel::TranslateWindowsPathChecked(windowsPath.GetChars(), path, sizeof(path))
               ? path
               : "";
}

} // namespace

ReplacingDiskFile::ReplacingDiskFile(const CExoText& aliasedName, std::uint16_t type)
{
    const CExoSystem* const system = GetExoSystem();
    const CExoText targetPath = ResolveAliasedFileName(aliasedName, type);
    m_targetPath = DevicePath(targetPath);
    m_temporaryPath = DevicePath(targetPath + kTemporaryFileSuffix);
    if (system == nullptr || m_targetPath.empty() || m_temporaryPath.empty()) {
        return;
    }
    // The temporary copy is opened by its aliased name, the target's with the
    // extension and the suffix, so that it resolves beside the target.
    const CExoText& extension = system->GetExtensionOfType(type);
    const CExoText temporaryName =
        (extension.IsEmpty() ? aliasedName : aliasedName + "." + extension) + kTemporaryFileSuffix;
    m_file = std::make_unique<CExoDiskFile>(temporaryName, kResourceTypeNone, "wb");
    if (!m_file->IsOpen()) {
        m_file.reset();
    }
}

ReplacingDiskFile::~ReplacingDiskFile()
{
    if (m_file) {
        // The copy is closed before its path is removed. After Commit m_file is null and this
        // branch is skipped.
        m_file.reset();
        std::remove(m_temporaryPath.c_str());
    }
}

bool ReplacingDiskFile::IsOpen() const
{
    return m_file != nullptr;
}

bool ReplacingDiskFile::Commit(bool complete)
{
    if (!m_file) {
        return false;
    }
    // The flush result must be taken before the reset destroys the file object; a failed flush
    // counts as an incomplete copy.
    const bool flushed = m_file->Flush();
    m_file.reset();
    return ReplaceWithTemporaryCopy(m_temporaryPath, m_targetPath, complete && flushed);
}
