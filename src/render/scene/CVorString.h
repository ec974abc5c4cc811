// The text interface the GUI drives a text box placed in the scene through:
// its font, colours, box, lines, visible window and editing cursor.
// StringGob is the one implementation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CStringItem;
class Gob;

class CVorString {
public:
    virtual Gob* AsGob() = 0;

    // ---- Placement ----
    // Sizes the box to the span between two nodes of a gob and hangs the
    // text on the first node.
    virtual void FitBetweenNodes(Gob* gob, const char* firstNode, const char* secondNode) = 0;
    // The offsets of a translating attachment; 0 without one.
    virtual int SetFollowOffset(float a, float b, float c) = 0;
    virtual void SetLineGob(int line, Gob* gob) = 0;

    // ---- Font ----
    // The font's index in the font table; -1 without one.
    virtual int SetFont(const char* name) = 0;
    virtual int SetFontBySize(const char* name, int size) = 0;
    // True when the font was deleted with the last reference.
    virtual bool ReleaseFont() = 0;
    virtual int GetFontId() const = 0;
    virtual const char* GetFontName() const = 0;

    // ---- Box and alignment ----
    virtual void SetHorizontalAlignment(float alignment) = 0;
    virtual float GetHorizontalAlignment() const = 0;
    virtual void SetVerticalAlignment(float alignment) = 0;
    virtual float GetVerticalAlignment() const = 0;
    virtual void SetBoxWidth(float width) = 0;
    virtual void SetBoxHeight(float height) = 0;
    virtual void SetWordWrap(bool wrap) = 0;
    // Measures every line again and lays the box out.
    virtual void Relayout() = 0;

    // ---- Colours ----
    virtual void SetColor(int index, float r, float g, float b, float a) = 0;
    virtual void SetColor0(float r, float g, float b, float a) = 0;
    virtual void SetColor1(float r, float g, float b, float a) = 0;
    virtual void GetColor0(float& r, float& g, float& b, float& a) const = 0;
    virtual int GetColorCount() const = 0;

    // ---- Lines ----
    virtual void SetText(const char* text) = 0;
    virtual void AppendText(const char* text) = 0;
    virtual int AddLine(const char* text) = 0;
    virtual int InsertLine(int line, const char* text) = 0;
    virtual void RemoveLine(int line) = 0;
    virtual int SetLine(int line, const char* text) = 0;
    virtual const char* GetLineText(int line) const = 0;
    virtual int GetLineCount() const = 0;
    virtual int GetLineColorIndex(int line) const = 0;
    virtual void SetLineColorIndex(int line, int index) = 0;
    virtual int GetLineAttribute(int line) const = 0;
    virtual void SetLineAttribute(int line, int attribute) = 0;
    // In font pixels.
    virtual float GetLineWidth(int line) const = 0;
    virtual float GetLineHeight(int line) const = 0;
    virtual void SetLineHeight(int line, float pixels) = 0;
    virtual const std::vector<std::unique_ptr<CStringItem>>& GetLines() const = 0;

    // ---- Visible window ----
    virtual void GetVisibleWindow(int& first, int& count) const = 0;
    virtual void SetFirstVisibleLine(int line) = 0;
    virtual void ScrollToOffset(float pixels) = 0;

    // ---- Cursor ----
    virtual void InsertAtCursor(const char* text) = 0;
    virtual void DeleteAtCursor(int count) = 0;
    virtual int GetCursorLine() const = 0;
    virtual void SetCursorLine(int line) = 0;
    virtual int GetCursorColumn() const = 0;
    virtual void SetCursorColumn(int column) = 0;
    // 1, or 0 when the point lies below the last line.
    virtual int PlaceCursorAt(float x, float y, float z) = 0;
    virtual void SetCursorShown(bool shown) = 0;

protected:
    ~CVorString() = default;
};
