/*
 * Keeps text as a list of lines, cuts them to the box width with the font's measurements and draws
 * those that fit the box height. Edits measure a line and may wrap it, which pushes the excess
 * into the following line; Layout then picks the visible window that Render and PlaceCursorAt
 * read. Measurements are stored in the lines, so a new box width cuts them differently once they
 * are measured again. The cursor is a line, a column and an x that must be kept in step. Fonts are
 * shared by reference count, and the last holder deletes the font.
 */
#include "render/scene/StringGob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/WinRuntime.h"
#include "render/device/BitmapFont.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/scene/Behavior.h"
#include "render/scene/Part.h"
#include "render/scene/PartTriMesh.h"
#include "render/textures/Texture.h"

namespace {

// The height limit of a box without one: every line fits.
constexpr float kNoHeightLimit = 1e7f;
// A tenth of a font pixel, so that a box exactly as high as its lines still shows the last one
// when the float sum comes out slightly larger.
constexpr float kHeightSlack = 0.001f;
// An x past the end of any line, to measure a column's x.
constexpr float kPastAnyLine = 1e7f;
// The cursor and the text drawn a little in front of the box.
constexpr float kFrontOffset = 0.001f;
constexpr std::array<float, 4> kCursorColor{1.0f, 0.9f, 0.2f, 1.0f};
constexpr std::array<float, 4> kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// A column this far along stands for the end of its line.
constexpr int kEndOfLine = 1000000;
// Fonts are found in the font table by this many leading characters.
constexpr int kFontNameCompared = 16;

// Each new text box takes the name held here and writes the next.
std::string& NextName()
{
    static std::string name = "string0";
    return name;
}

// The held name is copied before it is overwritten: the first call answers "string0" and leaves
// "string1" for the next.
std::string TakeStringGobName()
{
    static int counter = 0;
    std::string name = NextName();
    char next[32];
    std::snprintf(next, sizeof next, "string%d", ++counter);
    NextName() = next;
    return name;
}

// Case is ignored, and names that agree in their first 16 characters count as the same font; the
// first in table order wins.
BitmapFont* FindFont(const char* name)
{
    for (int i = 0; i < BitmapFont::GetFontCount(); ++i) {
        BitmapFont* font = BitmapFont::GetFont(i);
        if (_strnicmp(font->GetName(), name, kFontNameCompared) == 0)
            return font;
    }
    return nullptr;
}

// Compares addresses without reading the font, so it may be asked about a pointer whose font is
// already deleted.
bool IsRegistered(const BitmapFont* font)
{
    for (int i = 0; i < BitmapFont::GetFontCount(); ++i)
        if (BitmapFont::GetFont(i) == font)
            return true;
    return false;
}

// A line keeps its line feed as its last character. That is what tells the end of a paragraph from
// a break made by wrapping.
bool EndsParagraph(const std::string& text)
{
    return !text.empty() && text.back() == '\n';
}

// The last column a cursor stands on in the line: before its line feed.
int LastColumn(const std::string& text)
{
    return static_cast<int>(text.size()) - (EndsParagraph(text) ? 1 : 0);
}

void UseColor(const std::array<float, 4>& color)
{
    SetFontTextColour(color[0], color[1], color[2], color[3]);
}

} // namespace

void CStringItem::Draw(BitmapFont& font) const
{
    // visibleLength dates from the last Measure, so it is clamped to the text as it is now.
    const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(visibleLength, 0, static_cast<std::int32_t>(text.size())));
    font.DrawText(std::string_view(text).substr(0, count));
}

// A limit of 0 is kept as it is, and AddLine then refuses every line.
StringGob::StringGob(std::int32_t lineLimit, std::int32_t noWordWrap)
    : Gob(TakeStringGobName().c_str()),
      m_wordWrap(noWordWrap != 1),
      m_lineLimit(lineLimit < 0 ? kUnlimitedLines : lineLimit)
{
    TakeFont(BitmapFont::GetFont(0));
}

StringGob::~StringGob()
{
    ReleaseFont();
}

// ---- Font ----

void StringGob::TakeFont(BitmapFont* font)
{
    // The font held before is not released here. Callers release it first, or its count would
    // never come down.
    m_font = font;
    if (m_font == nullptr)
        return;
    ++m_font->referenceCount;
    // The spacing is kept in font pixels: a font height of 0.16 gives 16. Without metrics the
    // earlier spacing stays.
    if (const FontMetrics* metrics = m_font->GetMetrics())
        m_lineSpacing = metrics->fontHeight / kPixel;
}

// The answer speaks for the shown font alone; the base font of a variant may be deleted here as
// well. Both pointers end null, so a second call does nothing.
bool StringGob::ReleaseFont()
{
    const bool deleted = DropReference(m_font);
    DropReference(m_baseFont);
    m_font = nullptr;
    m_baseFont = nullptr;
    return deleted;
}

// The table lookup has to come before the decrement, which writes through the pointer. A count
// going from 2 to 1 answers false; from 1 to 0 it deletes the font.
bool StringGob::DropReference(BitmapFont* font)
{
    // The renderer's end deletes every font, held or not: one no longer in
    // the table is gone already.
    if (font == nullptr || !IsRegistered(font) || --font->referenceCount > 0)
        return false;
    delete font;
    return true;
}

int StringGob::SetFont(const char* name)
{
    // The old font goes before the new one is looked up, so a null or failing name leaves the gob
    // without a font and its lines with their old measurements.
    ReleaseFont();
    if (name == nullptr)
        return -1;
    BitmapFont* font = FindFont(name);
    if (font == nullptr) {
        font = new BitmapFont(name);
        // A texture without glyph metrics makes no font.
        if (font->GetIndex() < 0) {
            delete font;
            return -1;
        }
    }
    TakeFont(font);
    Relayout();
    return font->GetIndex();
}

// Sizes from 0 to 255 pass unchanged, as the variant takes one byte. When the variant can't be
// made, the base font stays in use and its index is the answer.
int StringGob::SetFontBySize(const char* name, int size)
{
    if (SetFont(name) < 0)
        return -1;
    // A maskedIndex of 0 means that the base font has no variant yet.
    BitmapFont* base = m_font;
    // The variant is made once and found again by the index the base font
    // keeps, while that index still names a copy of it.
    BitmapFont* variant = base->maskedIndex != 0 ? BitmapFont::GetFont(base->maskedIndex) : nullptr;
    if (variant == nullptr || variant == base || _stricmp(variant->GetName(), base->GetName()) != 0) {
        variant = new BitmapFont(base->GetIndex(), static_cast<unsigned char>(size));
        if (variant->GetIndex() < 0) {
            delete variant;
            return base->GetIndex();
        }
        base->maskedIndex = variant->GetIndex();
    }
    // The base font stays held while its variant is shown, so that the
    // variant is found through it again.
    ++variant->referenceCount;
    // The reference SetFont took on the base moves to m_baseFont, so only the variant's count is
    // raised above. ReleaseFont later drops one of each.
    m_baseFont = base;
    m_font = variant;
    Relayout();
    return variant->GetIndex();
}

int StringGob::GetFontId() const
{
    return m_font != nullptr ? m_font->GetIndex() : -1;
}

const char* StringGob::GetFontName() const
{
    return m_font != nullptr ? m_font->GetName() : "";
}

// ---- Placement ----

void StringGob::FitBetweenNodes(Gob* gob, const char* firstNode, const char* secondNode)
{
    // A missing gob or node leaves box, text and attachment as they were.
    const Part* first = gob != nullptr ? gob->FindPart(firstNode) : nullptr;
    const Part* second = gob != nullptr ? gob->FindPart(secondNode) : nullptr;
    if (first == nullptr || second == nullptr)
        return;
    Vector from;
    Vector to;
    Quaternion firstOrientation;
    Quaternion secondOrientation;
    first->GetWorldTransform(from, firstOrientation);
    second->GetWorldTransform(to, secondOrientation);
    // The world-space difference is turned into the first node's frame, where x is the box's width
    // and y its height. A span of (3, -2, 0.5) gives a box 3 wide and 2 high; the depth is
    // ignored.
    const Vector span = RotateVector(firstOrientation.Inverse(), to - from);
    m_boxWidth = std::fabs(span.x);
    m_boxHeight = std::fabs(span.y);
    Relayout();
    AttachToPart(gob, firstNode, kAttach);
}

int StringGob::SetFollowOffset(float a, float b, float c)
{
    // Works on an attachment that is already there. Without one nothing is created and the answer
    // is 0.
    auto* follow = static_cast<CVorBehaviorAttachTranslate*>(GetBehavior(CVorBehaviorAttachTranslate::kTypeId));
    if (follow == nullptr)
        return 0;
    follow->translation = {a, b, c};
    return 1;
}

void StringGob::SetLineGob(int line, Gob* gob)
{
    if (CStringItem* item = Line(line))
        item->lineGob.Set(gob);
}

// ---- Colours ----

void StringGob::SetColor(int index, float r, float g, float b, float a)
{
    // Index -1 empties the table, after which every index draws white.
    if (index == -1) {
        m_colors.clear();
        return;
    }
    if (index < 0 || index > kMaxColorIndex)
        return;
    // Gaps are filled with white: setting index 5 in a table of one entry adds 1 to 4 as white.
    if (static_cast<std::size_t>(index) >= m_colors.size())
        m_colors.resize(static_cast<std::size_t>(index) + 1, kWhite);
    m_colors[static_cast<std::size_t>(index)] = {r, g, b, a};
}

void StringGob::GetColor0(float& r, float& g, float& b, float& a) const
{
    const std::array<float, 4> color = ColorOf(0);
    r = color[0];
    g = color[1];
    b = color[2];
    a = color[3];
}

std::array<float, 4> StringGob::ColorOf(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_colors.size() ? m_colors[static_cast<std::size_t>(index)]
                                                                            : kWhite;
}

// ---- Lines ----

CStringItem* StringGob::Line(int line) const
{
    return line >= 0 && static_cast<std::size_t>(line) < m_lines.size() ? m_lines[static_cast<std::size_t>(line)].get()
                                                                         : nullptr;
}

// Does not check the line limit; callers do that first. The reference stays good when the list
// grows, because the list holds pointers to the items.
CStringItem& StringGob::AppendItem(const char* text)
{
    m_lines.push_back(std::make_unique<CStringItem>());
    CStringItem& item = *m_lines.back();
    item.text = text != nullptr ? text : "";
    Measure(item, false);
    return item;
}

void StringGob::Measure(CStringItem& line, bool wordBreak) const
{
    // Without a font the whole text counts as visible, and width, height and descent keep their
    // values.
    if (m_font == nullptr) {
        line.visibleLength = static_cast<std::int32_t>(line.text.size());
        return;
    }
    // The line's present height and descent go in with the text, so a height given through
    // SetLineHeight reaches FitText; what comes back replaces it.
    FontTextLayout layout;
    layout.text = line.text;
    layout.baselineOffset = line.descent;
    layout.lineHeight = line.height;
    m_font->FitText(layout, wordBreak, m_boxWidth);
    line.visibleLength = layout.count;
    line.width = layout.width;
    line.height = layout.lineHeight;
    line.descent = layout.baselineOffset;
}

// Each round measures a line, cuts it and puts the rest in front of the next line, which the
// following round then cuts. In "hello world" with 5 characters fitting, the space is taken along:
// cut is 6, "hello " stays and "world" moves down. The loop stops at the first line with nothing
// to pass on, so lines below that are not measured again.
void StringGob::WrapFrom(int first)
{
    for (std::size_t i = static_cast<std::size_t>(std::max(first, 0)); i < m_lines.size(); ++i) {
        CStringItem& line = *m_lines[i];
        Measure(line, true);
        const std::string& text = line.text;
        const auto visible = static_cast<std::size_t>(std::clamp<std::int32_t>(line.visibleLength, 0, static_cast<std::int32_t>(text.size())));
        std::size_t cut = visible;
        if (cut < text.size() && text[cut] == ' ')
            ++cut;
        if (cut < text.size() && text[cut] == '\n')
            ++cut;
        // A word wider than the box has nowhere to break: the line keeps
        // it whole (drawn to the box's edge) and the wrapping ends.
        const bool overlongWord = visible < text.size() && text[visible] != ' ' && text[visible] != '\n';
        // A cut of 0 must stop as well: the line would hand its whole text down and stay empty,
        // and the next would do the same.
        if (!text.empty() && (cut == 0 || overlongWord))
            return;
        if (cut >= text.size() || !m_wordWrap)
            return;
        const bool last = i + 1 == m_lines.size();
        // At the line limit the last line keeps its surplus text. It is not lost, but only the
        // visible length is drawn.
        if (last && static_cast<std::int32_t>(m_lines.size()) >= m_lineLimit)
            return;
        // The rest has to be copied before the resize, as text refers to the same string.
        std::string rest = text.substr(cut);
        line.text.resize(cut);
        // A line made by wrapping takes over the colour and attribute of the line it continues; a
        // line that already exists keeps its own.
        if (last) {
            const std::int16_t colorIndex = line.colorIndex;
            const std::int16_t attribute = line.attribute;
            CStringItem& next = AppendItem("");
            next.colorIndex = colorIndex;
            next.attribute = attribute;
        }
        m_lines[i + 1]->text.insert(0, rest);
    }
}

// One line is pulled up at most. If the two are too long together, WrapFrom pushes the excess in
// front of the line after them.
void StringGob::JoinNext(int line)
{
    CStringItem* item = Line(line);
    CStringItem* next = Line(line + 1);
    if (item == nullptr)
        return;
    if (next != nullptr && !EndsParagraph(item->text)) {
        item->text += next->text;
        m_lines.erase(m_lines.begin() + line + 1);
        if (line + 1 < m_firstVisible)
            --m_firstVisible;
    }
    WrapFrom(line);
}

// Measures for the present font and box but moves no text between lines, so breaks made for an
// earlier width stay.
void StringGob::Relayout()
{
    for (const auto& line : m_lines)
        Measure(*line, false);
    Layout();
}

void StringGob::Layout()
{
    const auto count = static_cast<std::int32_t>(m_lines.size());
    m_totalHeight = 0.0f;
    for (const auto& line : m_lines)
        m_totalHeight += line->height;
    float limit = m_boxHeight <= kUnlimitedHeight ? kNoHeightLimit : m_boxHeight + kHeightSlack;
    if (m_scrollMode)
        limit += m_scrollOffset;
    // Lines may have been removed since the last call, so the start is brought back into the list,
    // or to 0 when it is empty.
    m_firstVisible = std::clamp(m_firstVisible, 0, std::max(count - 1, 0));
    float sum = 0.0f;
    m_visibleCount = 0;
    for (std::int32_t i = m_firstVisible; i < count; ++i) {
        const float height = m_lines[static_cast<std::size_t>(i)]->height;
        const bool fits = sum + height <= limit;
        // Scrolling shows the line the scroll offset cuts into as well.
        if (fits || m_scrollMode) {
            sum += height;
            ++m_visibleCount;
        }
        if (!fits)
            break;
    }
    m_usedHeight = sum;
}

void StringGob::SetText(const char* text)
{
    // The scroll position is not reset; Layout merely clamps the first visible line to the new
    // count.
    m_lines.clear();
    AppendText(text);
    const auto count = static_cast<std::int32_t>(m_lines.size());
    if (m_cursorLine > count - 1) {
        m_cursorLine = std::max(count - 1, 0);
        m_cursorColumn = kEndOfLine;
    }
    // Just the x is worked out here. The column may stay past the end, even at kEndOfLine, since
    // InsertAtCursor and DeleteAtCursor clamp it before use.
    if (const CStringItem* line = Line(m_cursorLine); line != nullptr && m_cursorColumn > LastColumn(line->text))
        m_cursorX = ColumnX(m_cursorLine, m_cursorColumn);
}

void StringGob::AppendText(const char* text)
{
    if (m_lines.empty()) {
        AddLine(text);
        return;
    }
    // New text goes behind a closing line feed too; with wrapping on, WrapFrom then cuts after the
    // feed and moves it to a new line.
    CStringItem& last = *m_lines.back();
    last.text += text != nullptr ? text : "";
    Measure(last, false);
    if (m_wordWrap)
        WrapFrom(static_cast<int>(m_lines.size()) - 1);
    Layout();
}

int StringGob::AddLine(const char* text)
{
    if (static_cast<std::int32_t>(m_lines.size()) >= m_lineLimit)
        return -1;
    AppendItem(text);
    const int index = static_cast<int>(m_lines.size()) - 1;
    // Runs with wrapping off too, where it measures the line and stops. Wrapped text may take
    // several lines; the index answered is that of its first.
    if (m_font != nullptr)
        WrapFrom(index);
    Layout();
    return index;
}

int StringGob::InsertLine(int line, const char* text)
{
    if (static_cast<std::int32_t>(m_lines.size()) >= m_lineLimit)
        return -1;
    // An index below 0 inserts at the front and one past the end appends. The text is measured but
    // not wrapped, so it stays one line.
    const int at = std::clamp(line, 0, static_cast<int>(m_lines.size()));
    auto item = std::make_unique<CStringItem>();
    item->text = text != nullptr ? text : "";
    Measure(*item, false);
    m_lines.insert(m_lines.begin() + at, std::move(item));
    Layout();
    return at;
}

void StringGob::RemoveLine(int line)
{
    if (Line(line) == nullptr)
        return;
    m_lines.erase(m_lines.begin() + line);
    // Keeps the same lines in view when one above the window goes.
    if (line < m_firstVisible)
        --m_firstVisible;
    Layout();
}

int StringGob::SetLine(int line, const char* text)
{
    // The lines up to it are made empty, so an index past the line limit
    // would have no end.
    if (line < 0 || line >= m_lineLimit)
        return -1;
    const bool created = static_cast<std::size_t>(line) >= m_lines.size();
    while (static_cast<std::size_t>(line) >= m_lines.size())
        AppendItem("");
    CStringItem& item = *m_lines[static_cast<std::size_t>(line)];
    item.text = text != nullptr ? text : "";
    Measure(item, false);
    // A replaced line is measured, but its new height counts in the window from the next Layout.
    if (created)
        Layout();
    return line;
}

const char* StringGob::GetLineText(int line) const
{
    const CStringItem* item = Line(line);
    return item != nullptr ? item->text.c_str() : nullptr;
}

int StringGob::GetLineColorIndex(int line) const
{
    const CStringItem* item = Line(line);
    return item != nullptr ? item->colorIndex : -1;
}

void StringGob::SetLineColorIndex(int line, int index)
{
    // Unlike SetColor, which refuses an index out of range, this pulls it into 0 to 255.
    if (CStringItem* item = Line(line))
        item->colorIndex = static_cast<std::int16_t>(std::clamp(index, 0, kMaxColorIndex));
}

int StringGob::GetLineAttribute(int line) const
{
    const CStringItem* item = Line(line);
    return item != nullptr ? item->attribute : 0;
}

void StringGob::SetLineAttribute(int line, int attribute)
{
    if (CStringItem* item = Line(line))
        item->attribute = static_cast<std::int16_t>(attribute);
}

float StringGob::GetLineWidth(int line) const
{
    const CStringItem* item = Line(line);
    return item != nullptr ? item->width / kPixel : 0.0f;
}

float StringGob::GetLineHeight(int line) const
{
    const CStringItem* item = Line(line);
    return item != nullptr ? item->height / kPixel : 0.0f;
}

void StringGob::SetLineHeight(int line, float pixels)
{
    // 12 pixels are stored as 0.12. The window takes account of it at the next Layout.
    if (CStringItem* item = Line(line))
        item->height = pixels * kPixel;
}

// ---- Visible window ----

void StringGob::GetVisibleWindow(int& first, int& count) const
{
    first = m_firstVisible;
    count = m_visibleCount;
}

void StringGob::SetFirstVisibleLine(int line)
{
    // Leaving scroll mode puts the first line flush with the top and shows whole lines only.
    m_scrollMode = false;
    m_scrollOffset = 0.0f;
    m_firstVisible = line;
    Layout();
}

void StringGob::ScrollToOffset(float pixels)
{
    m_scrollMode = true;
    const float offset = pixels * kPixel;
    float above = 0.0f;
    // An offset at or past the total height falls back to the last line. With no lines this is -1,
    // which Layout clamps to 0.
    m_firstVisible = static_cast<std::int32_t>(m_lines.size()) - 1;
    m_scrollOffset = 0.0f;
    if (m_totalHeight > offset) {
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const float height = m_lines[i]->height;
            if (above + height > offset) {
                m_firstVisible = static_cast<std::int32_t>(i);
                m_scrollOffset = offset - above;
                break;
            }
            above += height;
        }
    }
    Layout();
}

void StringGob::ScrollToShow(int line)
{
    if (line < m_firstVisible) {
        m_firstVisible = line;
        Layout();
        return;
    }
    // Line heights differ, so the window moves one line at a time and is counted afresh. The
    // second condition ends the loop when the box is too low even for the wanted line.
    while (line >= m_firstVisible + m_visibleCount && m_firstVisible < line) {
        ++m_firstVisible;
        Layout();
    }
}

// ---- Cursor ----

float StringGob::AlignmentOffset(float lineWidth) const
{
    // The alignment is the share of free width left of the line: a line of 1.2 in a box of 2.0
    // starts at 0.4 for 0.5. A line wider than the box gives a negative offset.
    return (m_boxWidth - lineWidth) * m_horizontalAlignment;
}

float StringGob::ColumnX(int line, int column) const
{
    const CStringItem* item = Line(line);
    if (item == nullptr || m_font == nullptr)
        return 0.0f;
    // The x asked for lies past any line, so the column is what ends the search. The result counts
    // from the line's start, without alignment.
    FontCaret caret;
    caret.stopIndex = column;
    return m_font->HitPosition(caret, item->text, false, kPastAnyLine);
}

void StringGob::InsertAtCursor(const char* text)
{
    if (m_cursorLine < 0 || text == nullptr)
        return;
    const auto length = static_cast<int>(std::string_view(text).size());
    if (CStringItem* line = Line(m_cursorLine)) {
        const auto column = static_cast<std::size_t>(std::clamp<int>(m_cursorColumn, 0, static_cast<int>(line->text.size())));
        m_cursorColumn = static_cast<std::int32_t>(column);
        line->text.insert(column, text);
        // The item pointer outlives this call, as the list holds the items by pointer.
        WrapFrom(m_cursorLine);
        // With wrapping off, characters beyond the box width are dropped from the text itself.
        if (!m_wordWrap)
            line->text.resize(std::min<std::size_t>(line->text.size(), std::max(line->visibleLength, 0)));
    } else if (static_cast<std::int32_t>(m_lines.size()) < m_lineLimit) {
        AppendItem(text);
        m_cursorLine = static_cast<std::int32_t>(m_lines.size()) - 1;
        m_cursorColumn = 0;
        WrapFrom(m_cursorLine);
    } else {
        return;
    }
    Layout();
    // The column counts from the line the insertion began on; SetCursorColumn carries it into the
    // lines wrapping made. Column 4 plus 3 characters on a line cut to 5 ends at column 2 of the
    // next.
    SetCursorColumn(m_cursorColumn + length);
}

void StringGob::DeleteAtCursor(int count)
{
    CStringItem* line = Line(m_cursorLine);
    if (line == nullptr || count <= 0)
        return;
    const auto size = static_cast<int>(line->text.size());
    const int column = std::clamp<int>(m_cursorColumn, 0, size);
    // Deletion stops at the end of this line, but its line feed belongs to it: deleting one
    // character at column 2 of "ab\n" removes the feed, and JoinNext pulls the next line up.
    count = std::min(count, size - column);
    // Also true for an empty line, where both are 0: it is removed.
    if (column == 0 && count == size) {
        RemoveLine(m_cursorLine);
        if (m_cursorLine >= GetLineCount()) {
            m_cursorLine = std::max(GetLineCount() - 1, 0);
            m_cursorColumn = kEndOfLine;
        }
    } else {
        line->text.erase(static_cast<std::size_t>(column), static_cast<std::size_t>(count));
        m_cursorColumn = column;
        JoinNext(m_cursorLine);
    }
    Layout();
    SetCursorColumn(m_cursorColumn);
}

void StringGob::SetCursorLine(int line)
{
    const int count = GetLineCount();
    if (line == count) {
        // The line after the last is open only below a finished paragraph
        // that the line limit lets another follow.
        if (count > 0 && EndsParagraph(m_lines.back()->text) && count < m_lineLimit) {
            m_cursorLine = line;
            m_cursorColumn = 0;
            m_cursorX = 0.0f;
        }
        return;
    }
    CStringItem* target = Line(line);
    if (target == nullptr || m_font == nullptr)
        return;
    const CStringItem* current = Line(m_cursorLine);
    const float x = m_cursorX + AlignmentOffset(current != nullptr ? current->width : 0.0f) -
                    AlignmentOffset(target->width);
    FontCaret caret;
    m_cursorX = m_font->HitPosition(caret, target->text, false, x);
    m_cursorLine = line;
    m_cursorColumn = caret.index;
    ScrollToShow(line);
}

// Takes a column outside the line and walks to the line it falls in. A large column runs on to the
// last line of the text, so callers passing kEndOfLine set the cursor to the last line first.
void StringGob::SetCursorColumn(int column)
{
    int line = m_cursorLine;
    const int count = GetLineCount();
    if (line < 0 || line >= count) {
        m_cursorColumn = 0;
        m_cursorX = 0.0f;
        return;
    }
    // Column -1 below "ab\n" becomes 2, just before the line feed.
    while (column < 0 && line > 0) {
        --line;
        column += LastColumn(m_lines[static_cast<std::size_t>(line)]->text) + 1;
    }
    column = std::max(column, 0);
    while (line + 1 < count) {
        const std::string& text = m_lines[static_cast<std::size_t>(line)]->text;
        const auto length = static_cast<int>(text.size());
        // A column equal to the length stays at the end of a wrapped line, but after a line feed
        // it is column 0 of the next line.
        if (column < length || (column == length && !EndsParagraph(text)))
            break;
        column -= length;
        ++line;
    }
    m_cursorLine = line;
    m_cursorColumn = std::min(column, LastColumn(m_lines[static_cast<std::size_t>(line)]->text));
    m_cursorX = ColumnX(m_cursorLine, m_cursorColumn);
}

int StringGob::PlaceCursorAt(float x, float y, float z)
{
    Vector point = RotateVector(GetOrientation().Inverse(), Vector{x, y, z} - GetPosition());
    // Undoes the vertical shift Render applies for scrolling and alignment; the two formulas must
    // change together.
    point.y -= m_scrollOffset - (m_boxHeight - m_usedHeight) * m_verticalAlignment;
    const int count = GetLineCount();
    if (count == 0)
        return 0;
    int line = -1;
    if (point.y > 0.0f) {
        line = std::max(m_firstVisible - 1, 0);
    } else {
        float top = 0.0f;
        for (int i = m_firstVisible; i < m_firstVisible + m_visibleCount && i < count; ++i) {
            top -= m_lines[static_cast<std::size_t>(i)]->height;
            if (point.y >= top) {
                line = i;
                break;
            }
        }
    }
    // A point below the shown lines puts the cursor at the end of the whole text and answers 0.
    if (line < 0) {
        m_cursorLine = count - 1;
        SetCursorColumn(kEndOfLine);
        return 0;
    }
    const CStringItem& item = *m_lines[static_cast<std::size_t>(line)];
    if (m_font == nullptr)
        return 0;
    FontCaret caret;
    m_cursorX = m_font->HitPosition(caret, item.text, false, point.x - AlignmentOffset(item.width));
    m_cursorLine = line;
    m_cursorColumn = caret.index;
    return 1;
}

// ---- Drawing ----

void StringGob::DrawCursor(float x) const
{
    UseColor(kCursorColor);
    glTranslatef(x, 0.0f, kFrontOffset);
    m_font->DrawText(m_cursorText);
    glTranslatef(-x, 0.0f, -kFrontOffset);
}

void StringGob::Render(int flag)
{
    if (m_font == nullptr || m_font->GetTexture() == nullptr) {
        // Reported even with nothing to draw, just as after a full draw.
        if (flag != 0)
            ReportEvent("propagaterender");
        return;
    }
    glPushMatrix();
    ApplyPartTransform(GetPosition(), GetOrientation(), 1);
    m_font->GetTexture()->Bind();
    const bool lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    glDisable(GL_LIGHTING);
    UseColor(ColorOf(0));

    // Free height is shared out by the alignment: a box of 1.0 with 0.6 used starts 0.2 lower at
    // 0.5. The scroll offset moves the text up.
    glTranslatef(0.0f, m_scrollOffset - (m_boxHeight - m_usedHeight) * m_verticalAlignment + kFrontOffset, 0.0f);
    // Lines start on whole pixels.
    const auto snap = [](float x) { return std::trunc(x / kPixel) * kPixel; };
    float penX = 0.0f;
    int colorIndex = 0;
    const int end = std::min(m_firstVisible + m_visibleCount, GetLineCount());
    for (int i = m_firstVisible; i < end; ++i) {
        const CStringItem& line = *m_lines[static_cast<std::size_t>(i)];
        const float x = snap(AlignmentOffset(line.width));
        // The pen moves relative to the last line, with penX holding its present x, so whatever is
        // drawn in between must leave the matrix as it found it. Down by the descent here and by
        // the remainder after drawing adds up to the line's height.
        glTranslatef(x - penX, -line.descent, 0.0f);
        penX = x;
        if (Gob* lineGob = line.GetLineGob()) {
            // The line gob is drawn with the lighting found on entry. It may bind a texture of its
            // own, so the font's is bound again after it.
            if (lighting)
                glEnable(GL_LIGHTING);
            lineGob->Render(0);
            glDisable(GL_LIGHTING);
            m_font->GetTexture()->Bind();
        }
        // The colour is sent when the index changes; the start value 0 matches the colour set
        // before the loop.
        if (line.colorIndex != colorIndex) {
            colorIndex = line.colorIndex;
            UseColor(ColorOf(colorIndex));
        }
        line.Draw(*m_font);
        if (i == m_cursorLine && m_cursorShown) {
            DrawCursor(m_cursorX);
            UseColor(ColorOf(colorIndex));
        }
        glTranslatef(0.0f, -(line.height - line.descent), 0.0f);
    }
    // A cursor below the last line, when the box has room for it.
    const float spacing = m_lineSpacing * kPixel;
    const bool roomBelow = m_boxHeight <= kUnlimitedHeight || m_usedHeight + spacing <= m_boxHeight + kHeightSlack;
    // The open line after the last has no item, so the loop can't draw its cursor. The window must
    // also reach the end of the text.
    if (m_cursorShown && m_cursorLine == GetLineCount() && end == GetLineCount() && roomBelow) {
        const FontMetrics* metrics = m_font->GetMetrics();
        const float descent = metrics != nullptr ? metrics->baselineHeight : 0.0f;
        glTranslatef(snap(AlignmentOffset(0.0f)) - penX, -descent, 0.0f);
        DrawCursor(0.0f);
    }

    if (lighting)
        glEnable(GL_LIGHTING);
    // Popped before the event, so its receivers see the caller's matrix. The colour is not part of
    // the matrix stack and is set back to white at the end.
    glPopMatrix();
    if (flag != 0)
        ReportEvent("propagaterender");
    UseColor(kWhite);
}
