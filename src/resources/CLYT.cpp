#include "resources/CLYT.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "resources/RefusedResources.h"

namespace {

constexpr std::string_view kBeginLayout = "beginlayout";
constexpr std::string_view kDoneLayout = "donelayout";
// Every line of a layout file ends in CR LF; the reader steps over two
// characters whatever they are, so files with bare LF line ends are not read.
constexpr std::size_t kLineEndLength = 2;

// Walks the text line by line. A line is everything up to the next CR or LF.
class LayoutLines {
public:
    explicit LayoutLines(std::string_view text) : m_text(text) {}

    // The next line; false at the end of the text.
    bool Next(std::string_view& line)
    {
        if (m_position >= m_text.size()) {
            return false;
        }
        const std::size_t end = std::min(m_text.find_first_of("\r\n", m_position), m_text.size());
        line = m_text.substr(m_position, end - m_position);
        m_position = end == m_text.size() ? end : std::min(end + kLineEndLength, m_text.size());
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

// Reads the fields of one line in order, as a scanf of "%s", "%d" and "%f"
// conversions would: each read skips blanks first, and a read that finds no
// field fails, after which the caller reads no further fields of the line.
class LineFields {
public:
    explicit LineFields(std::string_view line) : m_line(line) {}

    bool ReadWord(std::string& word)
    {
        SkipBlanks();
        const std::size_t start = m_position;
        while (m_position < m_line.size() && !IsBlank(m_line[m_position])) {
            ++m_position;
        }
        word = m_line.substr(start, m_position - start);
        return m_position > start;
    }

    bool ReadInt(std::int32_t& value)
    {
        SkipBlanks();
        const char* const start = m_line.c_str() + m_position;
        char* end = nullptr;
        const long parsed = std::strtol(start, &end, 10);
        if (end == start) {
            return false;
        }
        value = static_cast<std::int32_t>(std::clamp<long>(parsed, INT_MIN, INT_MAX));
        m_position += static_cast<std::size_t>(end - start);
        return true;
    }

    bool ReadFloat(float& value)
    {
        SkipBlanks();
        const char* const start = m_line.c_str() + m_position;
        char* end = nullptr;
        const float parsed = std::strtof(start, &end);
        if (end == start) {
            return false;
        }
        value = parsed;
        m_position += static_cast<std::size_t>(end - start);
        return true;
    }

private:
    static bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

    void SkipBlanks()
    {
        while (m_position < m_line.size() && IsBlank(m_line[m_position])) {
            ++m_position;
        }
    }

    // A terminated copy, so that the number conversions stop at the line's end.
    const std::string m_line;
    std::size_t m_position = 0;
};

// The count of a section's count line: its first word is not checked.
std::int32_t ReadCount(std::string_view line)
{
    LineFields fields(line);
    std::string word;
    std::int32_t count = 0;
    if (fields.ReadWord(word)) {
        fields.ReadInt(count);
    }
    return count;
}

// Fields missing from the line keep their defaults.
void ReadFloats(LineFields& fields, float* const* values, int count)
{
    for (int i = 0; i < count && fields.ReadFloat(*values[i]); ++i) {
    }
}

void ReadHook(LineFields& fields, CLYTHook& hook)
{
    std::string first;
    std::string second;
    if (!fields.ReadWord(first)) {
        return;
    }
    hook.firstName = first.c_str();
    if (!fields.ReadWord(second)) {
        return;
    }
    hook.secondName = second.c_str();
    if (fields.ReadInt(hook.value)) {
        Vector& p = hook.position;
        Quaternion& q = hook.orientation;
        float* const values[] = {&p.x, &p.y, &p.z, &q.w, &q.x, &q.y, &q.z};
        ReadFloats(fields, values, 7);
    }
}

} // namespace

CLYT::~CLYT()
{
    Unload();
}

bool CLYT::Load(const CResName& name)
{
    Unload();
    Clear();
    SetResName(name);
    CResLYT* const layout = GetRes();
    if (layout == nullptr || layout->Pin() == nullptr) {
        return false;
    }
    // The text ends at its first zero byte, if it has one.
    const char* const text = reinterpret_cast<const char*>(layout->GetLayoutText());
    const std::string_view view(text,
                                strnlen(text, static_cast<std::size_t>(layout->GetLayoutSize())));
    CExoText reason;
    if (!Parse(view, reason)) {
        Clear();
        ReportRefusedResource("CLYT::Load", *layout, reason);
        layout->Unpin();
        return false;
    }
    m_loaded = true;
    return true;
}

void CLYT::Unload()
{
    if (m_loaded) {
        m_loaded = false;
        GetRes()->Unpin();
    }
}

const CLYTHook* CLYT::GetHook(int index) const
{
    return index >= 0 && index < GetHookCount() ? &m_hooks[static_cast<std::size_t>(index)]
                                                : nullptr;
}

CResName CLYT::NameAt(const std::vector<Placement>& list, int index)
{
    return index >= 0 && index < Count(list) ? list[static_cast<std::size_t>(index)].name
                                             : CResName();
}

Vector CLYT::PositionAt(const std::vector<Placement>& list, int index)
{
    return index >= 0 && index < Count(list) ? list[static_cast<std::size_t>(index)].position
                                             : Vector();
}

void CLYT::Clear()
{
    m_rooms.clear();
    m_tracks.clear();
    m_third.clear();
    m_hooks.clear();
}

bool CLYT::Parse(std::string_view text, CExoText& reason)
{
    LayoutLines lines(text);
    std::string_view line;
    bool begun = false;
    while (!begun && lines.Next(line)) {
        begun = line == kBeginLayout;
    }
    if (!begun) {
        reason = "no \"beginlayout\" line";
        return false;
    }

    // Reads a section's count lines into its list; the lines are counted as
    // they come, so a count never sizes anything before its lines are there.
    const auto readSection = [&](std::int32_t count, const char* section, auto readLine) {
        for (std::int32_t i = 0; i < count; ++i) {
            if (!lines.Next(line)) {
                reason.Format("the %s section claims %d lines but the text ends after %d", section,
                              count, i);
                return false;
            }
            LineFields fields(line);
            readLine(fields);
        }
        return true;
    };
    const auto readPlacements = [&](std::int32_t count, const char* section,
                                    std::vector<Placement>& list) {
        return readSection(count, section, [&list](LineFields& fields) {
            Placement& placement = list.emplace_back();
            std::string word;
            if (fields.ReadWord(word)) {
                placement.name = word.c_str();
                Vector& p = placement.position;
                float* const values[] = {&p.x, &p.y, &p.z};
                ReadFloats(fields, values, 3);
            }
        });
    };

    if (!lines.Next(line)) {
        reason = "no room count line after \"beginlayout\"";
        return false;
    }
    if (!readPlacements(ReadCount(line), "room", m_rooms)) {
        return false;
    }
    // Each further section is optional: "donelayout", or the end of the
    // text, ends the layout in its place.
    const auto nextSectionCount = [&](std::int32_t& count) {
        if (!lines.Next(line) || line == kDoneLayout) {
            return false;
        }
        count = ReadCount(line);
        return true;
    };
    std::int32_t count = 0;
    if (!nextSectionCount(count)) {
        return true;
    }
    if (!readPlacements(count, "track", m_tracks)) {
        return false;
    }
    if (!nextSectionCount(count)) {
        return true;
    }
    if (!readPlacements(count, "third", m_third)) {
        return false;
    }
    if (!nextSectionCount(count)) {
        return true;
    }
    return readSection(count, "hook",
                       [this](LineFields& fields) { ReadHook(fields, m_hooks.emplace_back()); });
}
