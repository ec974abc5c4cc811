// The engine's INI-style settings files, read and written one entry at a time
// by section and key. The base system object keeps one for the alias override
// file; the entry, the client and the GUI make short-lived ones for a single
// load or save of the user's settings.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"

// The user's settings file; the fopen emulation maps the folder token to the
// application's own folder.
inline constexpr const char* kSettingsFileName = "{kApplicationSupportFolderType}\\vovizaz.ini";

// One entry of a batch written at once.
struct CExoSettingsEntry {
    CExoText section;
    CExoText key;
    CExoText value;
};

// Caches the lines of the last file it touched, each exactly as read, so that
// rewriting the file after one change gives back every other byte unchanged.
class CExoSettingsFileInternal {
public:
    CExoSettingsFileInternal() = default;
    CExoSettingsFileInternal(const CExoSettingsFileInternal&) = delete;
    CExoSettingsFileInternal& operator=(const CExoSettingsFileInternal&) = delete;

    // True with the value of the first matching key in the first matching
    // section; false, leaving value unchanged, otherwise.
    bool ReadEntry(CExoText& value, const CExoText& fileName, const CExoText& section,
                   const CExoText& key);
    // Sets the entry in the cache and rewrites the whole file; true when the
    // file was written. The file on disk is replaced only by a complete new
    // copy, so a failed write leaves the old one as it was.
    bool WriteEntry(const CExoText& value, const CExoText& fileName, const CExoText& section,
                    const CExoText& key);
    // Sets every entry in the cache as WriteEntry would, then rewrites the
    // file once. Keys new to a section go, in the batch's order, where a
    // single new key would: first in the section. False, with the file on
    // disk unchanged, when any entry cannot be held or the file cannot be
    // written.
    bool WriteEntries(const CExoText& fileName, const std::vector<CExoSettingsEntry>& entries);
    // Forgets every cached line and the file name, so that the next operation
    // reads the file again.
    void ClearCache();

private:
    // A section's header line and the lines up to the next header, blank
    // lines included.
    struct Section {
        CExoText header;
        std::vector<CExoText> lines;
    };

    enum class LoadResult { Loaded, Missing, Failed };

    LoadResult Load(const CExoText& fileName);
    // Sets the line in the cache; a key new to its section goes at position
    // newKeyIndex among the section's lines (clamped to them), and
    // newKeyIndex counts it.
    void SetCachedEntry(const CExoText& section, const CExoText& key, const CExoText& value,
                        std::size_t& newKeyIndex);
    bool WriteCacheToFile();
    bool ReadFile(std::FILE* file);
    Section* FindSection(const CExoText& section);
    bool WriteFile() const;

    std::vector<Section> m_sections;
    CExoText m_fileName;
};

class CExoSettingsFile {
public:
    CExoSettingsFile();
    ~CExoSettingsFile();
    CExoSettingsFile(const CExoSettingsFile&) = delete;
    CExoSettingsFile& operator=(const CExoSettingsFile&) = delete;

    // As CExoSettingsFileInternal::ReadEntry, except for the display keys
    // this platform decides for itself whatever the file says:
    // "AllowWindowedMode" and "AllowHighMonitorFrequency" are always "1" and
    // "FullScreen" follows the "DisplayFullScreen" preference.
    bool ReadEntry(CExoText& value, const CExoText& fileName, const CExoText& section,
                   const CExoText& key);
    bool WriteEntry(const CExoText& value, const CExoText& fileName, const CExoText& section,
                    const CExoText& key);
    bool WriteEntries(const CExoText& fileName, const std::vector<CExoSettingsEntry>& entries);

private:
    std::unique_ptr<CExoSettingsFileInternal> m_internal;
};
