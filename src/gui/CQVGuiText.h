// A wrapped, aligned text in a rectangle, drawn through the renderer's GUI
// string. CQVGuiTextInfo holds what it shows and how: a literal text or a
// talk-table string, a font named without its size letter (the director
// adds it for the player's font size), colours and an alignment. Labels,
// buttons, list entries and the tooltip show their words with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiDrawable.h"
#include "resources/CResName.h"

class CQVGuiText;
class CVorGUIString;

class CQVGuiTextInfo {
public:
    static constexpr std::uint8_t kAlignmentMask = 0x3F;
    static constexpr std::uint8_t kPulsing = 0x40;
    // Left and top.
    static constexpr std::uint8_t kDefaultAlignment = 9;
    static constexpr const char* kDefaultFont = "dialogfont16x16";
    // A font name is kept to this many characters.
    static constexpr std::size_t kMaxFontNameLength = 19;
    // The one talk-table string whose "CTRL" reads "CMD" on this platform.
    static constexpr std::int32_t kCommandKeyStrRef = 48014;
    static constexpr std::int32_t kNoStrRef = -1;

    // Empty, white, left and top, the default font resolved at once.
    CQVGuiTextInfo();
    CQVGuiTextInfo(const CExoText& text, const char* fontName, const Vector& colour, std::uint8_t alignment,
                   float alpha);
    // A copy is free-standing: it feeds no text.
    CQVGuiTextInfo(const CQVGuiTextInfo& other);
    // Copies the look and the words (the source's current colour becomes the
    // base colour too) and feeds them to this record's own text.
    CQVGuiTextInfo& operator=(const CQVGuiTextInfo& other);

    // A literal text.
    void SetText(const CExoText& text);
    // The talk table's text of the reference; -1 only stores it.
    void SetStrRef(std::int32_t reference);
    void SetAlignment(std::uint8_t code);
    void SetColor(const Vector& colour);
    // The current colour becomes the base colour again.
    void RestoreColor();
    void SetBaseColor(const Vector& colour) { m_baseColour = colour; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    void SetPulsing(bool pulsing);
    // Stores the name (kept to kMaxFontNameLength characters) and resolves
    // it now.
    void SetFontName(const char* name);
    // Resolves the stored name again, as after a change of the font size.
    void RefreshFont();
    void RefreshFontNow();
    // Feeds this record to the text: it gets a rendered string when it has
    // none, then the words, alignment and colour.
    void Attach(CQVGuiText* text);

    const CExoText& GetText() const { return m_text; }
    std::int32_t GetStrRef() const { return m_strRef; }
    const CResName& GetResolvedFont() const { return m_resolvedFont; }
    const std::string& GetFontName() const { return m_fontName; }
    const Vector& GetColor() const { return m_colour; }
    const Vector& GetBaseColor() const { return m_baseColour; }
    float GetAlpha() const { return m_alpha; }
    std::uint8_t GetAlignment() const { return m_bits & kAlignmentMask; }
    bool IsPulsing() const { return (m_bits & kPulsing) != 0; }

private:
    friend class CQVGuiText;
    void CopyFrom(const CQVGuiTextInfo& other);
    // Gives the new words, alignment or font to the rendered string and
    // wraps it again when its text has a size.
    void Relayout();

    CExoText m_text;
    std::int32_t m_strRef = kNoStrRef;
    CResName m_resolvedFont;
    Vector m_colour{1.0f, 1.0f, 1.0f};
    float m_alpha = 1.0f;
    Vector m_baseColour{1.0f, 1.0f, 1.0f};
    std::uint8_t m_bits = kDefaultAlignment;
    std::string m_fontName = kDefaultFont;
    CQVGuiText* m_textDrawable = nullptr;
};

class CQVGuiText : public CQVGuiDrawable {
public:
    // The width a tooltip's text is first wrapped to.
    static constexpr std::int32_t kFittingWidth = 400;
    static constexpr std::int32_t kFittingStep = 10;

    CQVGuiText();
    ~CQVGuiText() override;
    CQVGuiText(const CQVGuiText&) = delete;
    CQVGuiText& operator=(const CQVGuiText&) = delete;

    // Moves and sizes the rendered string, re-wrapping it when it has a
    // size.
    void SetExtent(const CQVGuiExtent& extent) override;
    // The wrapped text's height, one more for fonts under 16 pixels.
    int GetHeight() const override;
    void Draw(float timeStep) override;
    // The text struct's FONT, COLOR, TEXT, STRREF, ALIGNMENT and PULSING.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& control, const char* label) override;
    // A new rendered string of the style at the font scale, in the extent.
    void SetStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& style, float fontScale);
    int GetLineHeight() const;
    // The narrowest width, in steps of 10 below the fitting width, that
    // wraps to the same height, and that height (one more for fonts under
    // 16 pixels).
    void GetFittedSize(std::int32_t& width, std::int32_t& height) const;

    CQVGuiTextInfo& GetStyle() { return m_style; }
    const CQVGuiTextInfo& GetStyle() const { return m_style; }
    CVorGUIString* GetString() const { return m_string.get(); }

protected:
    // Shows other words than the style's own (an edit box's buffer).
    void ShowText(const CExoText& text);

private:
    friend class CQVGuiTextInfo;
    void CreateString(float fontScale);
    void PlaceString();

    std::unique_ptr<CVorGUIString> m_string;
    CQVGuiTextInfo m_style;
    std::int32_t m_fittingWidth = kFittingWidth;
};
