// Helpers shared by the sources of the resource manager
// (CExoResourceManager.cpp and CExoResourceManager_Prefetch.cpp); nothing
// else includes this header.
#pragma once

#include <cstdint>
#include <limits>

#include "exobase/CExoLog.h"
#include "exobase/CExoMutex.h"
#include "exobase/CExoSystem.h"
#include "exobase/CExoText.h"
#include "resources/CExoKeyTable.h"

namespace ResourceManagerInternal {

// Holds the manager's lock for a scope.
class ScopedLock {
public:
    explicit ScopedLock(CExoMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~ScopedLock() { m_mutex.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CExoMutex& m_mutex;
};

// A resource's bytes are counted in a signed 32-bit size.
inline constexpr std::int64_t kMaxDataSize = std::numeric_limits<std::int32_t>::max();

inline int SourceKindOfId(std::int32_t id)
{
    switch (GetResIdKind(id)) {
    case kResIdKindKeyFile:
        return kSourceKeyFile;
    case kResIdKindImage:
        return kSourceImage;
    case kResIdKindArchive:
        return kSourceArchive;
    default:
        return kSourceDirectory;
    }
}

// A directory resource is the file of its name and type in the directory the
// source names: "MODULES:" gives "MODULES:\name".
inline CExoText DirectoryResourcePath(const CExoKeyTable& table, const CExoKeyEntry& entry)
{
    return table.GetName() + "\\" + entry.name.GetText();
}

// file and line name the place that reports.
inline void ReportManagerWarning(const char* file, int line, const CExoText& comment)
{
    if (const CExoSystem* system = GetExoSystem()) {
        system->GetLog().ReportWarning(line, file, comment.GetChars());
    }
}

} // namespace ResourceManagerInternal
