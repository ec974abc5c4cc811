#include "exobase/CExoSystem.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

#include "exobase/CExoClock.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoRandom.h"
#include "exobase/CExoSettingsFile.h"
#include "platform/win32/FileSearch.h"
#include "platform/win32/KernelServices.h"

namespace {

struct ResourceType {
    std::uint16_t id;
    const char* extension;
};

// In table order; the last entry is the no-type entry that unknown numbers
// and extensions map to.
constexpr ResourceType kResourceTypes[CExoSystemInternal::kResourceTypeCount] = {
    {0, "res"}, {1, "bmp"}, {2, "mve"}, {3, "tga"}, {4, "wav"}, {7, "ini"}, {10, "txt"},
    {2022, "txi"}, {9999, "key"}, {9998, "dak"}, {9997, "erf"}, {2000, "plh"}, {2001, "tex"},
    {2002, "mdl"}, {2007, "lua"}, {2003, "thg"}, {2008, "slt"}, {2009, "zqt"}, {2010, "zqp"},
    {2011, "mod"}, {2012, "are"}, {2013, "set"}, {2014, "ifo"}, {2015, "bic"}, {2016, "wok"},
    {6, "plt"}, {2005, "fnt"}, {2017, "2da"}, {2018, "tlk"}, {8, "mp3"}, {9, "mpg"},
    {2024, "bti"}, {2025, "uti"}, {2026, "btc"}, {2027, "utc"}, {2031, "btt"}, {2032, "utt"},
    {2023, "git"}, {2029, "dlg"}, {2030, "itp"}, {2033, "dds"}, {2034, "bts"}, {2035, "uts"},
    {2036, "ltr"}, {2037, "gff"}, {2038, "fac"}, {2039, "bte"}, {2040, "ute"}, {2041, "btd"},
    {2042, "utd"}, {2043, "btp"}, {2044, "utp"}, {2045, "dft"}, {2046, "gic"}, {2047, "gui"},
    {2048, "css"}, {2049, "ccs"}, {2050, "btm"}, {2051, "utm"}, {2052, "dwk"}, {2053, "pwk"},
    {2054, "btg"}, {2055, "utg"}, {2056, "jrl"}, {2057, "sav"}, {2058, "utw"}, {2059, "4pc"},
    {2060, "ssf"}, {2061, "hak"}, {3000, "lyt"}, {3001, "vis"}, {3002, "rim"}, {11, "wma"},
    {3003, "pth"}, {3005, "dzn"}, {12, "wmv"}, {3004, "lip"}, {2062, "zbm"}, {2063, "bik"},
    {3006, "txb"}, {3007, "tpc"}, {3008, "mdx"}, {3009, "rsv"}, {3010, "sig"}, {13, "xmv"},
    {3011, "xbx"}, {14, "log"}, {kResourceTypeNone, ""},
};

struct StandardAlias {
    const char* name;
    const char* directory;
};

// Added in this order. ".\" folders are relative to the current folder, which
// the entry sets to the resource folder; the brace tokens name platform
// folders. MUSIC comes twice and the second one is never found.
constexpr StandardAlias kStandardAliases[] = {
    {"HD0", ".\\"},
    {"CD0", "d:\\"},
    {"OVERRIDE", ".\\override"},
    {"ERRORTEX", ".\\errortex"},
    {"TEMP", "{kTemporaryFolderType}\\temp"},
    {"MODULES", ".\\modules"},
    {"ZBMFILES", ".\\zbm"},
    {"LOGS", "{kApplicationSupportFolderType}\\logs"},
    {"LOCALVAULT", ".\\localvault"},
    {"DMVAULT", ".\\dmvault"},
    {"SERVERVAULT", ".\\servervault"},
    {"SAVES", "{kApplicationSupportFolderType}\\saves"},
    {"MUSIC", ".\\music"},
    {"STREAMMUSIC", ".\\streammusic"},
    {"MOVIES", ".\\movies"},
    {"TEMPCLIENT", ".\\tempclient"},
    {"HAK", ".\\hak"},
    {"TEXTUREPACKS", ".\\texturepacks"},
    {"STREAMWAVES", ".\\streamwaves"},
    {"DOWNLOADS", ".\\downloads"},
    {"OPTIONS", ".\\"},
    {"AMBIENT", ".\\ambient"},
    {"PATCH", ".\\patch"},
    {"PORTRAITS", ".\\portraits"},
    {"MUSIC", ".\\music"},
    {"CURRENTGAME", "{kApplicationSupportFolderType}\\currentgame"},
    {"GAMEINPROGRESS", "{kApplicationSupportFolderType}\\gameinprogress"},
    {"FUTUREGAME", "{kApplicationSupportFolderType}\\futuregame"},
    {"RIMS", ".\\rims"},
    {"RIMSXBOX", ".\\rimsxbox"},
    {"REBOOTDATA", ".\\rebootdata"},
    {"LIPS", ".\\lips"},
    {"DOCUMENTS", "{kDocumentsFolderType}"},
};

constexpr const char* kAliasSection = "Alias";

// Written for a wide character that has no one-byte form or is a control
// character.
constexpr char kUnconvertibleCharacter = 127;

// The extension pattern that takes every name.
constexpr const char* kAnyExtension = "*";
constexpr const char* kCurrentFolderEntry = ".";
constexpr const char* kParentFolderEntry = "..";

CExoSystem* g_exoSystem = nullptr;

// The search pattern for names with the extension in the folder.
CExoText SearchPattern(const CExoText& folder, const char* extension)
{
    CExoText pattern;
    const bool endsInSeparator = folder.GetChar(folder.Length() - 1) == '\\';
    pattern.Format(endsInSeparator ? "%s*.%s" : "%s\\*.%s", folder.GetChars(), extension);
    return pattern;
}

// Hands every entry the search finds to visit; false when the first search
// fails.
template <typename Visit>
bool ForEachFoundEntry(const CExoText& pattern, Visit visit)
{
    WIN32_FIND_DATAA record{};
    const HANDLE search = FindFirstFileA(pattern.GetChars(), &record);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    do {
        visit(record);
    } while (FindNextFileA(search, &record));
    FindClose(search);
    return true;
}


} // namespace

CExoSystemInternal::CExoSystemInternal()
{
    for (int i = 0; i < kResourceTypeCount; ++i) {
        m_typeIds[i] = kResourceTypes[i].id;
        m_extensions[i] = kResourceTypes[i].extension;
    }
}

const CExoText& CExoSystemInternal::GetExtensionOfType(std::uint16_t type) const
{
    for (int i = 0; i < kResourceTypeCount; ++i) {
        if (m_typeIds[i] == type) {
            return m_extensions[i];
        }
    }
    return m_extensions[kResourceTypeCount - 1];
}

std::uint16_t CExoSystemInternal::GetTypeOfExtension(const CExoText& extension) const
{
    for (int i = 0; i < kResourceTypeCount; ++i) {
        if (m_extensions[i].EqualsNoCaseAscii(extension)) {
            return m_typeIds[i];
        }
    }
    return kResourceTypeNone;
}

// The log comes first and goes last but one, so that it is there for
// warnings while the other members are made and destroyed.
CExoSystem::CExoSystem()
{
    m_log = std::make_unique<CExoLog>();
    m_clock = std::make_unique<CExoClock>();
    m_pathAliases = std::make_unique<CExoPathAliases>();
    m_settingsFile = std::make_unique<CExoSettingsFile>();
    m_random = std::make_unique<CExoRandom>();
    m_internal = std::make_unique<CExoSystemInternal>();
}

CExoSystem::~CExoSystem()
{
    m_internal.reset();
    m_settingsFile.reset();
    m_pathAliases.reset();
    m_clock.reset();
    m_log.reset();
    m_random.reset();
}

const CExoText& CExoSystem::GetExtensionOfType(std::uint16_t type) const
{
    return m_internal->GetExtensionOfType(type);
}

std::uint16_t CExoSystem::GetTypeOfExtension(const CExoText& extension) const
{
    return m_internal->GetTypeOfExtension(extension);
}

bool CExoSystem::GetDirectoryContents(CExoArray<CExoText>& names, const CExoText& aliasedDirectory,
                                      std::uint16_t type, bool directories, int order) const
{
    // An unknown alias resolves to the empty path, whose pattern would search
    // the root of the file system.
    const CExoText folder = m_pathAliases->ResolveFileName(aliasedDirectory, kResourceTypeNone);
    if (folder.IsEmpty()) {
        return false;
    }
    const CExoText& typeExtension = GetExtensionOfType(type);
    const char* const extension =
        directories || typeExtension.IsEmpty() ? kAnyExtension : typeExtension.GetChars();
    const bool byName =
        directories ? order != kDirectoryOrderFound : order == kDirectoryOrderByName;
    const bool newestFirst = !directories && order == kDirectoryOrderNewestFirst;

    // The names added so far, lower-cased, and their write times, in the
    // order of names from firstAdded on.
    const int firstAdded = names.GetCount();
    std::vector<CExoText> lowerNames;
    std::vector<FILETIME> writeTimes;
    const CExoText pattern = SearchPattern(folder, extension);
    return ForEachFoundEntry(pattern, [&](const WIN32_FIND_DATAA& record) {
        const bool isDirectory = (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const CExoText name(record.cFileName, MAX_PATH - 1);
        if (isDirectory != directories || name == kCurrentFolderEntry ||
            name == kParentFolderEntry) {
            return;
        }
        CExoText lowerName = name.ToLower();
        auto at = static_cast<std::ptrdiff_t>(lowerNames.size());
        if (byName) {
            at = std::lower_bound(lowerNames.begin(), lowerNames.end(), lowerName) -
                 lowerNames.begin();
        } else if (newestFirst) {
            // Before the first name written earlier, so equal times keep the
            // order found.
            at = std::find_if(writeTimes.begin(), writeTimes.end(),
                              [&](const FILETIME& time) {
                                  return CompareFileTime(&time, &record.ftLastWriteTime) < 0;
                              }) -
                 writeTimes.begin();
            writeTimes.insert(writeTimes.begin() + at, record.ftLastWriteTime);
        }
        lowerNames.insert(lowerNames.begin() + at, std::move(lowerName));
        names.InsertAt(firstAdded + static_cast<int>(at), name);
    });
}

std::uint32_t CExoSystem::GetDirectorySize(const CExoText& aliasedDirectory) const
{
    const CExoText folder = m_pathAliases->ResolveFileName(aliasedDirectory, kResourceTypeNone);
    if (folder.IsEmpty()) {
        return 0;
    }
    std::uint32_t total = 0;
    ForEachFoundEntry(SearchPattern(folder, kAnyExtension),
                      [&](const WIN32_FIND_DATAA& record) { total += record.nFileSizeLow; });
    return total;
}

void CExoSystem::SetUpAliases(const CExoText& overrideFileName)
{
    const CExoText overrideFile = CExoText(".\\") + overrideFileName;
    for (const StandardAlias& alias : kStandardAliases) {
        // ReadEntry leaves the default in place when the key is missing.
        CExoText directory = alias.directory;
        m_settingsFile->ReadEntry(directory, overrideFile, kAliasSection, alias.name);
        m_pathAliases->AddAlias(alias.name, directory);
    }
}

bool CExoSystem::WideToMultiByte(char* buffer, const wchar_t* wide, int maximumCount) const
{
    for (int i = 0; i < maximumCount && wide[i] != L'\0'; ++i) {
        char converted[MB_LEN_MAX];
        std::mbstate_t state{};
        // A character needing several bytes would overrun the caller's
        // buffer of one byte per character.
        const bool oneByte = std::wcrtomb(converted, wide[i], &state) == 1;
        const bool control = wide[i] >= 1 && wide[i] <= 31;
        buffer[i] = oneByte && !control ? converted[0] : kUnconvertibleCharacter;
    }
    return true;
}

CExoSystem* GetExoSystem()
{
    return g_exoSystem;
}

void SetExoSystem(CExoSystem* system)
{
    g_exoSystem = system;
}

void ReportExoWarning(int line, const char* sourceFileName, const char* comment)
{
    if (const CExoSystem* system = GetExoSystem()) {
        system->GetLog().ReportWarning(line, sourceFileName, comment);
    }
}
