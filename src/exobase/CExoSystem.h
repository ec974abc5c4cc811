// The engine's base service object. The entry makes exactly one before
// anything else of the engine, publishes it with SetExoSystem and sets up its
// path aliases; every layer then reaches the settings file, the clock, the
// warnings log, the path aliases, the random generator and the resource type
// table through it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"

class CExoClock;
class CExoLog;
class CExoPathAliases;
class CExoRandom;
class CExoSettingsFile;

// The resource type number that stands for no type.
inline constexpr std::uint16_t kResourceTypeNone = 0xFFFF;
// The alias override file in the resource folder, which the entry passes to
// CExoSystem::SetUpAliases.
inline constexpr const char* kAliasOverrideFileName = "voVizaz.ini";

// How CExoSystem::GetDirectoryContents orders what it finds. Folders are
// sorted by name under any mode but kDirectoryOrderFound.
enum DirectoryOrder : int {
    kDirectoryOrderFound = 0,
    kDirectoryOrderByName = 1,
    kDirectoryOrderNewestFirst = 2,
};

// The resource type table: the one mapping between 16-bit resource type
// numbers and file extensions (lower case, without the dot) that the resource
// manager, the archives and every file user share.
class CExoSystemInternal {
public:
    static constexpr int kResourceTypeCount = 88;

    CExoSystemInternal();

    // An unknown number gives the empty extension of the no-type entry.
    const CExoText& GetExtensionOfType(std::uint16_t type) const;
    // Compared without regard to ASCII case; kResourceTypeNone for an
    // unknown or empty extension.
    std::uint16_t GetTypeOfExtension(const CExoText& extension) const;

private:
    std::array<std::uint16_t, kResourceTypeCount> m_typeIds{};
    std::array<CExoText, kResourceTypeCount> m_extensions;
};

class CExoSystem {
public:
    CExoSystem();
    ~CExoSystem();
    CExoSystem(const CExoSystem&) = delete;
    CExoSystem& operator=(const CExoSystem&) = delete;

    CExoSettingsFile& GetSettingsFile() const { return *m_settingsFile; }
    CExoClock& GetClock() const { return *m_clock; }
    CExoLog& GetLog() const { return *m_log; }
    CExoPathAliases& GetPathAliases() const { return *m_pathAliases; }
    CExoRandom& GetRandom() const { return *m_random; }

    const CExoText& GetExtensionOfType(std::uint16_t type) const;
    std::uint16_t GetTypeOfExtension(const CExoText& extension) const;

    // Adds to names the names (with extension, without folder, in the case
    // found) of the files of the type in the aliased directory, or of its
    // folders other than "." and "..". Names are compared in lower case;
    // files listed under a mode outside DirectoryOrder keep the order found,
    // folders under any mode but kDirectoryOrderFound are sorted by name. False,
    // names unchanged, when the directory cannot be searched (an unknown
    // alias, a missing folder, nothing that matches).
    bool GetDirectoryContents(CExoArray<CExoText>& names, const CExoText& aliasedDirectory,
                              std::uint16_t type, bool directories, int order) const;
    // The sum of the low 32 bits of the sizes of the aliased directory's
    // entries, subdirectories not entered; 0 when it cannot be searched.
    std::uint32_t GetDirectorySize(const CExoText& aliasedDirectory) const;

    // Adds the standard aliases. The key of an alias's name in the section
    // "Alias" of the override file ".\" + overrideFileName, when present,
    // replaces its default directory.
    void SetUpAliases(const CExoText& overrideFileName);

    // Converts at most maximumCount wide characters, stopping at a wide
    // terminator, one byte each: a character without a one-byte form, or a
    // control character 1 to 31, becomes 127. Writes no terminator; the
    // caller's buffer holds maximumCount zeroed bytes. Always true.
    bool WideToMultiByte(char* buffer, const wchar_t* wide, int maximumCount) const;

private:
    std::unique_ptr<CExoSettingsFile> m_settingsFile;
    std::unique_ptr<CExoClock> m_clock;
    std::unique_ptr<CExoLog> m_log;
    std::unique_ptr<CExoPathAliases> m_pathAliases;
    std::unique_ptr<CExoRandom> m_random;
    std::unique_ptr<CExoSystemInternal> m_internal;
};

// The program's base system object; null before the entry makes it and
// after it deletes it.
CExoSystem* GetExoSystem();
void SetExoSystem(CExoSystem* system);

// Reports a programming warning through the base system object's log. Code
// that runs before the object exists, or after it is gone, has no log to
// report to: the warning is then dropped.
void ReportExoWarning(int line, const char* sourceFileName, const char* comment);
