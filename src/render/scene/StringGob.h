// Text in the scene: a gob showing lines of bitmap-font text in a box at its
// transform (often fitted between two nodes of another gob, a screen on a
// terminal), word-wrapped to the box, scrolled by a visible window,
// coloured from a colour table and editable through a cursor. The GUI
// drives it through CVorString; the debug text loads its font with one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/scene/CVorString.h"
#include "render/scene/Gob.h"
#include "render/scene/SafePointer.h"

class BitmapFont;

// One line of a StringGob. Sizes are world units, 0.01 to a font pixel.
class CStringItem {
public:
    CStringItem() = default;
    virtual ~CStringItem() = default;
    CStringItem(const CStringItem&) = delete;
    CStringItem& operator=(const CStringItem&) = delete;

    // Draws the characters that fit the box at the pen.
    virtual void Draw(BitmapFont& font) const;
    Gob* GetLineGob() const { return static_cast<Gob*>(lineGob.Get()); }

    std::string text;
    // How many characters fit the box width: what is drawn.
    std::int32_t visibleLength = 0;
    std::int16_t colorIndex = 0;
    // A second value per line kept for callers.
    std::int16_t attribute = 0;
    float width = 0.0f;
    float height = 0.0f;
    // Where the base line lies below the line's top.
    float descent = 0.0f;
    // A gob (an icon) drawn at the start of the line.
    SafePointer<CVorObject> lineGob;
};

class StringGob : public Gob, public CVorString {
public:
    // A negative line limit is 1,048,576 lines.
    static constexpr std::int32_t kUnlimitedLines = 1048576;
    // Colour indices above this are refused: the table grows to the index.
    static constexpr int kMaxColorIndex = 255;
    // A box height at or below this has no height limit.
    static constexpr float kUnlimitedHeight = -5e-6f;
    static constexpr float kPixel = 0.01f;

    // Named "string0", "string1", ... in the order made. Word wrap is on
    // unless noWordWrap is 1. The font is the font table's first, if any.
    explicit StringGob(std::int32_t lineLimit = -1, std::int32_t noWordWrap = 0);
    ~StringGob() override;

    Gob* AsGob() override { return this; }
    // Draws the visible lines, the cursor and the line gobs at the gob's
    // transform; with the flag, reports "propagaterender" after.
    void Render(int flag) override;

    void FitBetweenNodes(Gob* gob, const char* firstNode, const char* secondNode) override;
    int SetFollowOffset(float a, float b, float c) override;
    void SetLineGob(int line, Gob* gob) override;

    int SetFont(const char* name) override;
    int SetFontBySize(const char* name, int size) override;
    bool ReleaseFont() override;
    int GetFontId() const override;
    const char* GetFontName() const override;
    BitmapFont* GetFont() const { return m_font; }

    void SetHorizontalAlignment(float alignment) override { m_horizontalAlignment = alignment; }
    float GetHorizontalAlignment() const override { return m_horizontalAlignment; }
    void SetVerticalAlignment(float alignment) override { m_verticalAlignment = alignment; }
    float GetVerticalAlignment() const override { return m_verticalAlignment; }
    void SetBoxWidth(float width) override { m_boxWidth = width; }
    void SetBoxHeight(float height) override { m_boxHeight = height; }
    float GetBoxWidth() const { return m_boxWidth; }
    float GetBoxHeight() const { return m_boxHeight; }
    void SetWordWrap(bool wrap) override { m_wordWrap = wrap; }
    void Relayout() override;

    void SetColor(int index, float r, float g, float b, float a) override;
    void SetColor0(float r, float g, float b, float a) override { SetColor(0, r, g, b, a); }
    void SetColor1(float r, float g, float b, float a) override { SetColor(1, r, g, b, a); }
    void GetColor0(float& r, float& g, float& b, float& a) const override;
    int GetColorCount() const override { return static_cast<int>(m_colors.size()); }

    void SetText(const char* text) override;
    void AppendText(const char* text) override;
    // Each answers the line's index, or -1 when the line limit (or the
    // index) refuses it.
    int AddLine(const char* text) override;
    int InsertLine(int line, const char* text) override;
    void RemoveLine(int line) override;
    int SetLine(int line, const char* text) override;
    const char* GetLineText(int line) const override;
    int GetLineCount() const override { return static_cast<int>(m_lines.size()); }
    int GetLineColorIndex(int line) const override;
    void SetLineColorIndex(int line, int index) override;
    int GetLineAttribute(int line) const override;
    void SetLineAttribute(int line, int attribute) override;
    float GetLineWidth(int line) const override;
    float GetLineHeight(int line) const override;
    void SetLineHeight(int line, float pixels) override;
    const std::vector<std::unique_ptr<CStringItem>>& GetLines() const override { return m_lines; }

    void GetVisibleWindow(int& first, int& count) const override;
    void SetFirstVisibleLine(int line) override;
    void ScrollToOffset(float pixels) override;

    void InsertAtCursor(const char* text) override;
    void DeleteAtCursor(int count) override;
    int GetCursorLine() const override { return m_cursorLine; }
    void SetCursorLine(int line) override;
    int GetCursorColumn() const override { return m_cursorColumn; }
    void SetCursorColumn(int column) override;
    float GetCursorX() const { return m_cursorX; }
    int PlaceCursorAt(float x, float y, float z) override;
    void SetCursorShown(bool shown) override { m_cursorShown = shown; }

private:
    CStringItem* Line(int line) const;
    CStringItem& AppendItem(const char* text);
    // Sets the line's visible length, width, height and descent for the
    // box width.
    void Measure(CStringItem& line, bool wordBreak) const;
    // Splits lines from this one on to the box width while wrapping is on
    // and the line limit allows.
    void WrapFrom(int line);
    // Pulls the next line's text up onto this one (unless this one ends a
    // paragraph) and wraps again.
    void JoinNext(int line);
    // The visible window for the box height and the first visible line.
    void Layout();
    void ScrollToShow(int line);
    void TakeFont(BitmapFont* font);
    // True when that was the last reference and the font was deleted.
    static bool DropReference(BitmapFont* font);
    float AlignmentOffset(float lineWidth) const;
    // The x of a column in a line's text.
    float ColumnX(int line, int column) const;
    // The drawing colour of a colour index; white for one the table lacks.
    std::array<float, 4> ColorOf(int index) const;
    void DrawCursor(float x) const;

    bool m_wordWrap = true;
    BitmapFont* m_font = nullptr;
    // The font a sized variant was made of, while the variant is shown.
    BitmapFont* m_baseFont = nullptr;
    std::string m_cursorText = "[";
    std::int32_t m_cursorLine = 0;
    std::int32_t m_cursorColumn = 0;
    float m_cursorX = 0.0f;
    float m_horizontalAlignment = 0.0f;
    float m_verticalAlignment = 0.0f;
    std::vector<std::unique_ptr<CStringItem>> m_lines;
    std::int32_t m_lineLimit = kUnlimitedLines;
    bool m_cursorShown = false;
    std::vector<std::array<float, 4>> m_colors{{1.0f, 1.0f, 1.0f, 1.0f}};
    std::int32_t m_firstVisible = 0;
    std::int32_t m_visibleCount = 0;
    float m_boxWidth = 0.0f;
    float m_boxHeight = -1e-5f;
    float m_totalHeight = 0.0f;
    float m_usedHeight = 0.0f;
    float m_scrollOffset = 0.0f;
    bool m_scrollMode = false;
    // Font pixels from one line to the next.
    float m_lineSpacing = 0.0f;
};
