// The GUI's text objects: labels, buttons, list entries, dialogue text and
// edit boxes. A text object holds a copy of its string, a bitmap font (a
// texture whose texture info gives each character's corners), a colour, a
// scale, a box in pixels of the current clip rectangle and an alignment. It
// breaks the string into lines that fit the box, measures them and draws
// them faded by the clip stack's alpha. On doubled phone screens the two
// dialogue fonts also draw from double-resolution textures with the normal
// fonts' metrics. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "exobase/Vector.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUITextLayout.h"
#include "render/scene/SafePointer.h"

class CVorTexture;

class CVorGUIString : public CVorGUIDraw {
public:
    // A new text object: the text copied, no box, no marker, aligned left and
    // top, one line of the whole text until laid out. The font is acquired
    // by name (none for a null name).
    static std::unique_ptr<CVorGUIString> New(const char* text, const char* fontName, const Vector& colour,
                                              float scale);

    virtual void DrawFullAlpha() = 0;
    virtual Vector GetColour() const = 0;
    virtual void SetColour(const Vector& colour) = 0;
    virtual const char* GetText() const = 0;
    virtual std::int16_t GetLength() const = 0;
    // Room for n characters, keeping the text, or the text cut to n.
    virtual void Resize(int n) = 0;
    // Copies the text in; the lines are not laid out again.
    virtual void SetText(const char* text) = 0;
    // Bits 0-2 the horizontal alignment, bits 3-5 the vertical one.
    virtual void SetAlignment(std::uint8_t alignment) = 0;
    virtual std::uint8_t GetAlignment() const = 0;
    // Each setter keeps the other direction's bits and adds the value's.
    virtual void SetVerticalAlignment(std::uint8_t value) = 0;
    virtual std::uint8_t GetVerticalAlignment() const = 0;
    virtual void SetHorizontalAlignment(std::uint8_t value) = 0;
    virtual std::uint8_t GetHorizontalAlignment() const = 0;
    // A character position users keep with the text; -1 for none.
    virtual void SetMarker(std::int16_t position) = 0;
    virtual std::int16_t GetMarker() const = 0;
    virtual void ClearMarker() = 0;
    // The font texture's name; null without a font.
    virtual const char* GetFontName() const = 0;
    // Lets the present font go and acquires the named one (none for null);
    // the line widths are forgotten.
    virtual void SetFont(const char* name) = 0;
    // The font's height in pixels at scale 1; 0 without a font.
    virtual int GetFontHeight() const = 0;
    // Breaks the text into lines of at most width pixels (-1: the box's).
    virtual void Layout(int width) = 0;
    // The text's height in pixels laid out for width (-1: the box's); 0
    // without a font.
    virtual int MeasureHeight(int width) = 0;
    virtual int GetLineCount() const = 0;
    virtual void GetPosition(int& x, int& y) const = 0;
    virtual void SetPosition(int x, int y) = 0;
    // As fractions of the current clip rectangle's width and height.
    virtual void GetPositionFraction(float& x, float& y) const = 0;
    virtual void SetPositionFraction(float x, float y) = 0;
    virtual void GetSize(int& width, int& height) const = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual void GetSizeFraction(float& width, float& height) const = 0;
    virtual void SetSizeFraction(float width, float height) = 0;
    // Outlines the box in blue.
    virtual void DrawBounds() = 0;
    // Draws the lines in the box, faded by alpha and the clip stack's alpha.
    virtual void Draw(float alpha) = 0;
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() const = 0;
};

class CVorGUIStringInternal : public CVorGUIString {
public:
    CVorGUIStringInternal(const char* text, const char* fontName, const Vector& colour, float scale);
    // Lets both fonts go.
    ~CVorGUIStringInternal() override;
    CVorGUIStringInternal(const CVorGUIStringInternal&) = delete;
    CVorGUIStringInternal& operator=(const CVorGUIStringInternal&) = delete;

    void DrawDefault() override { DrawFullAlpha(); }
    void DrawFullAlpha() override { Draw(1.0f); }
    Vector GetColour() const override { return m_colour; }
    void SetColour(const Vector& colour) override { m_colour = colour; }
    const char* GetText() const override { return m_text.c_str(); }
    std::int16_t GetLength() const override;
    void Resize(int n) override;
    void SetText(const char* text) override;
    void SetAlignment(std::uint8_t alignment) override { m_alignment = alignment; }
    std::uint8_t GetAlignment() const override { return m_alignment; }
    void SetVerticalAlignment(std::uint8_t value) override;
    std::uint8_t GetVerticalAlignment() const override;
    void SetHorizontalAlignment(std::uint8_t value) override;
    std::uint8_t GetHorizontalAlignment() const override;
    void SetMarker(std::int16_t position) override { m_marker = position; }
    std::int16_t GetMarker() const override { return m_marker; }
    void ClearMarker() override { m_marker = -1; }
    const char* GetFontName() const override;
    void SetFont(const char* name) override;
    int GetFontHeight() const override;
    void Layout(int width) override;
    int MeasureHeight(int width) override;
    int GetLineCount() const override { return static_cast<int>(m_lines.lengths.size()); }
    void GetPosition(int& x, int& y) const override;
    void SetPosition(int x, int y) override;
    void GetPositionFraction(float& x, float& y) const override;
    void SetPositionFraction(float x, float y) override;
    void GetSize(int& width, int& height) const override;
    void SetSize(int width, int height) override;
    void GetSizeFraction(float& width, float& height) const override;
    void SetSizeFraction(float width, float height) override;
    void DrawBounds() override;
    void Draw(float alpha) override;
    void SetScale(float scale) override { m_scale = scale; }
    float GetScale() const override { return m_scale; }

    // The laid-out lines.
    const GUITextLines& GetLines() const { return m_lines; }
    // The double-resolution font, or null.
    CVorTexture* GetLargeFont() const { return m_largeFont.Get(); }

private:
    // The metrics of the font, or null without one (or one that is no font).
    const FontMetrics* Font() const;
    // Acquires the large font the named font has on a doubled screen.
    void AcquireLargeFont(const char* fontName);
    void DropFont(SafePointer<CVorTexture>& font);

    GUITextBox m_box;
    std::string m_text;
    SafePointer<CVorTexture> m_font;
    SafePointer<CVorTexture> m_largeFont;
    Vector m_colour;
    GUITextLines m_lines;
    float m_scale = 1.0f;
    std::int16_t m_marker = -1;
    std::uint8_t m_alignment = kGUIAlignLeft | kGUIAlignTop;
};
