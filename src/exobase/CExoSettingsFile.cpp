#include "exobase/CExoSettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/types.h>

#include "exobase/CExoSystem.h"
#include "exobase/FileUtilities.h"
#include "platform/Preferences.h"
#include "platform/WinRuntime.h"

namespace {

constexpr const char* kAllowWindowedModeKey = "AllowWindowedMode";
constexpr const char* kAllowHighMonitorFrequencyKey = "AllowHighMonitorFrequency";
constexpr const char* kFullScreenKey = "FullScreen";
constexpr const char* kFullScreenPreference = "DisplayFullScreen";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

CExoText ToText(std::string_view text)
{
    return text.empty() ? CExoText() : CExoText(text.data(), static_cast<int>(text.size()));
}

// The name between the first '[' of a header and the first ']' after it; a
// header without the pair names no section.
bool GetSectionName(const CExoText& header, std::string_view& name)
{
    const std::string_view text = header.GetChars();
    const std::size_t open = text.find('[');
    const std::size_t close = open == std::string_view::npos ? open : text.find(']', open + 1);
    if (close == std::string_view::npos) {
        return false;
    }
    name = text.substr(open + 1, close - open - 1);
    return true;
}

// Where the '=' of a key line is; a line without one is no key line.
bool IsLineOfKey(const CExoText& line, const CExoText& key, std::size_t& equals)
{
    const std::string_view text = line.GetChars();
    equals = text.find('=');
    return equals != std::string_view::npos && text.substr(0, equals) == key.GetChars();
}

// Whether the file can hold the entry and give it back as written: a line
// feed would split its line, a ']' in the section would end the header early,
// and a key holding '=' or starting with '[' would read back as another key
// or as a header.
bool CanHoldEntry(const CExoText& section, const CExoText& key, const CExoText& value)
{
    const std::string_view sectionText = section.GetChars();
    const std::string_view keyText = key.GetChars();
    return sectionText.find_first_of("]\n") == std::string_view::npos &&
           keyText.find_first_of("=\n") == std::string_view::npos && !keyText.starts_with('[') &&
           std::string_view(value.GetChars()).find('\n') == std::string_view::npos;
}

// A line as cached. A zero byte ends the text early; the line keeps its line
// feed all the same, so that a rewrite does not join it to the next line.
CExoText ReadLine(std::string_view bytes)
{
    const std::size_t end = bytes.find('\0');
    if (end == std::string_view::npos) {
        return ToText(bytes);
    }
    const CExoText text = ToText(bytes.substr(0, end));
    return bytes.ends_with('\n') ? text + "\n" : text;
}

// Reports what is wrong with a settings file through the warnings log, naming
// the file.
void ReportSettingsProblem(const CExoText& fileName, const char* problem)
{
    CExoText message;
    message.Format("Settings file %s: %s", fileName.GetChars(), problem);
    ReportExoWarning(__LINE__, __FILE_NAME__, message.GetChars());
}

// The lines of one kind of damage: how many, and the first.
struct DamagedLines {
    int count = 0;
    int first = 0;

    void Note(int line)
    {
        first = count++ == 0 ? line : first;
    }

    void Report(const CExoText& fileName, const char* what) const
    {
        if (count == 0) {
            return;
        }
        CExoText problem;
        problem.Format("%d %s (first: line %d)", count, what, first);
        ReportSettingsProblem(fileName, problem.GetChars());
    }
};

bool IsBlank(std::string_view bytes)
{
    return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

bool CExoSettingsFileInternal::ReadEntry(CExoText& value, const CExoText& fileName,
                                         const CExoText& section, const CExoText& key)
{
    if (Load(fileName) != LoadResult::Loaded) {
        return false;
    }
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return false;
    }
    for (const CExoText& line : found->lines) {
        std::size_t equals = 0;
        if (IsLineOfKey(line, key, equals)) {
            std::string_view text = std::string_view(line.GetChars()).substr(equals + 1);
            if (text.ends_with('\n')) {
                text.remove_suffix(1);
            }
            value = ToText(text);
            return true;
        }
    }
    return false;
}

bool CExoSettingsFileInternal::WriteEntry(const CExoText& value, const CExoText& fileName,
                                          const CExoText& section, const CExoText& key)
{
    return WriteEntries(fileName, {{section, key, value}});
}

bool CExoSettingsFileInternal::WriteEntries(const CExoText& fileName,
                                            const std::vector<CExoSettingsEntry>& entries)
{
    for (const CExoSettingsEntry& entry : entries) {
        if (!CanHoldEntry(entry.section, entry.key, entry.value)) {
            return false;
        }
    }
    if (Load(fileName) == LoadResult::Failed) {
        return false;
    }
    // Where the next new key of each section goes, so that a batch's new keys
    // keep the batch's order.
    std::vector<std::pair<CExoText, std::size_t>> newKeyIndices;
    for (const CExoSettingsEntry& entry : entries) {
        auto slot = std::find_if(newKeyIndices.begin(), newKeyIndices.end(),
                                 [&entry](const auto& known) { return known.first == entry.section; });
        if (slot == newKeyIndices.end()) {
            slot = newKeyIndices.insert(newKeyIndices.end(), {entry.section, 0});
        }
        SetCachedEntry(entry.section, entry.key, entry.value, slot->second);
    }
    return WriteCacheToFile();
}

void CExoSettingsFileInternal::SetCachedEntry(const CExoText& section, const CExoText& key,
                                              const CExoText& value, std::size_t& newKeyIndex)
{
    const CExoText line = key + "=" + value + "\n";
    Section* found = FindSection(section);
    if (found == nullptr) {
        // The blank line sets the new section apart from the one before it.
        m_sections.push_back({CExoText("\n[") + section + "]\n", {line}});
        newKeyIndex = 1;
        return;
    }
    std::size_t equals = 0;
    const auto existing = std::find_if(found->lines.begin(), found->lines.end(),
                                       [&](const CExoText& candidate) { return IsLineOfKey(candidate, key, equals); });
    if (existing != found->lines.end()) {
        *existing = line;
        return;
    }
    // A header that ends the file may lack its line feed; the new line would
    // otherwise join it and read back as part of the header.
    if (!std::string_view(found->header.GetChars()).ends_with('\n')) {
        found->header = found->header + "\n";
    }
    newKeyIndex = std::min(newKeyIndex, found->lines.size());
    found->lines.insert(found->lines.begin() + static_cast<std::ptrdiff_t>(newKeyIndex), line);
    ++newKeyIndex;
}

bool CExoSettingsFileInternal::WriteCacheToFile()
{
    if (!WriteFile()) {
        ReportSettingsProblem(m_fileName, "cannot be written; the file on disk is left as it was");
        return false;
    }
    return true;
}

void CExoSettingsFileInternal::ClearCache()
{
    m_sections.clear();
    m_fileName = CExoText();
}

CExoSettingsFileInternal::LoadResult CExoSettingsFileInternal::Load(const CExoText& fileName)
{
    if (!m_fileName.EqualsNoCase(fileName.GetChars())) {
        ClearCache();
    }
    if (!m_sections.empty()) {
        return LoadResult::Loaded;
    }
    m_fileName = fileName;
    const FilePointer file(Zel::fopen(fileName.GetChars(), "r"));
    if (!file) {
        // Only a file that is not there may be created afresh: one that exists
        // but cannot be read must not be replaced by the few lines cached.
        if (errno == ENOENT) {
            return LoadResult::Missing;
        }
        const CExoText problem = CExoText("cannot be opened: ") + std::strerror(errno);
        ReportSettingsProblem(fileName, problem.GetChars());
        return LoadResult::Failed;
    }
    if (!ReadFile(file.get())) {
        ClearCache();
        ReportSettingsProblem(fileName, "cannot be read to its end; it is neither used nor rewritten");
        return LoadResult::Failed;
    }
    return LoadResult::Loaded;
}

bool CExoSettingsFileInternal::ReadFile(std::FILE* file)
{
    char* buffer = nullptr;
    std::size_t capacity = 0;
    ssize_t length = 0;
    bool complete = true;
    // A text file holds no zero bytes and keeps its entries in sections: a
    // file that does not is damaged, and the warnings log says where.
    int number = 0;
    DamagedLines outside;
    DamagedLines unclosed;
    DamagedLines zeroBytes;
    while ((length = ::getline(&buffer, &capacity, file)) > 0) {
        if (length > INT_MAX) {
            complete = false;
            break;
        }
        ++number;
        const std::string_view bytes(buffer, static_cast<std::size_t>(length));
        if (bytes.find('\0') != std::string_view::npos) {
            zeroBytes.Note(number);
        }
        const CExoText line = ReadLine(bytes);
        // Lines before the first section belong to none and are dropped.
        if (buffer[0] == '[') {
            if (std::string_view(line.GetChars()).find(']') == std::string_view::npos) {
                unclosed.Note(number);
            }
            m_sections.push_back({line, {}});
        } else if (!m_sections.empty()) {
            m_sections.back().lines.push_back(line);
        } else if (!IsBlank(bytes)) {
            outside.Note(number);
        }
    }
    std::free(buffer);
    zeroBytes.Report(m_fileName, "lines hold a zero byte and are cut there");
    outside.Report(m_fileName, "lines stand before the first section and are dropped");
    unclosed.Report(m_fileName, "section headers lack their closing ']' and name no section");
    // A partly read file must not be cached: a rewrite would drop the rest.
    return complete && !std::ferror(file);
}

CExoSettingsFileInternal::Section* CExoSettingsFileInternal::FindSection(const CExoText& section)
{
    for (Section& candidate : m_sections) {
        std::string_view name;
        if (GetSectionName(candidate.header, name) && name == section.GetChars()) {
            return &candidate;
        }
    }
    return nullptr;
}

bool CExoSettingsFileInternal::WriteFile() const
{
    const CExoText temporaryName = m_fileName + kTemporaryFileSuffix;
    char targetPath[Zel::kMaxPathBuffer];
    char temporaryPath[Zel::kMaxPathBuffer];
    if (!Zel::TranslateWindowsPathChecked(m_fileName.GetChars(), targetPath, sizeof(targetPath)) ||
        !Zel::TranslateWindowsPathChecked(temporaryName.GetChars(), temporaryPath,
                                          sizeof(temporaryPath))) {
        return false;
    }
    FilePointer file(Zel::fopen(temporaryName.GetChars(), "w"));
    if (!file) {
        return false;
    }
    bool written = true;
    for (const Section& section : m_sections) {
        written = written && std::fputs(section.header.GetChars(), file.get()) >= 0;
        for (const CExoText& line : section.lines) {
            written = written && std::fputs(line.GetChars(), file.get()) >= 0;
        }
    }
    written = std::fclose(file.release()) == 0 && written;
    return ReplaceWithTemporaryCopy(temporaryPath, targetPath, written);
}

CExoSettingsFile::CExoSettingsFile() : m_internal(std::make_unique<CExoSettingsFileInternal>()) {}

CExoSettingsFile::~CExoSettingsFile() = default;

bool CExoSettingsFile::ReadEntry(CExoText& value, const CExoText& fileName,
                                 const CExoText& section, const CExoText& key)
{
    if (key == kAllowWindowedModeKey || key == kAllowHighMonitorFrequencyKey) {
        value = "1";
        return true;
    }
    if (key == kFullScreenKey) {
        value = CExoText(Zel::GetPrefBool(kFullScreenPreference, true) ? 1 : 0);
        return true;
    }
    return m_internal->ReadEntry(value, fileName, section, key);
}

bool CExoSettingsFile::WriteEntry(const CExoText& value, const CExoText& fileName,
                                  const CExoText& section, const CExoText& key)
{
    return m_internal->WriteEntry(value, fileName, section, key);
}

bool CExoSettingsFile::WriteEntries(const CExoText& fileName, const std::vector<CExoSettingsEntry>& entries)
{
    return m_internal->WriteEntries(fileName, entries);
}
