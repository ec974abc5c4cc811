/*
 * Keeps a text's words, font, colour and alignment in a record and passes changes on to the
 * renderer's string that shows them. Each CQVGuiText owns its string and one CQVGuiTextInfo, whose
 * pointer back to the text lets the setters reach that string. A record without a text just stores
 * what it is given. Wrapping needs a box with both a width and a height, so it is put off until
 * PlaceString or Relayout finds one.
 */
#include "gui/CQVGuiText.h"

#include <algorithm>
#include <cstring>

#include "gui/CQVGuiDirector.h"
#include "gui/GuiPulse.h"
#include "render/gui/CVorGUIString.h"
#include "resources/CResGFF.h"
#include "resources/CTlkTable.h"

namespace {

constexpr const char* kCtrl = "CTRL";
constexpr const char* kCmd = "CMD";
// Fonts shorter than this draw a pixel apart from the next line.
constexpr int kSmallLineHeight = 16;
constexpr float kUnscaled = 1.0f;

// The search goes on behind each match, so replaced words are not searched again. In "Press CTRL"
// the match is at 6, start moves to 10 and the result is "Press CMD". The pattern must not be
// empty, as start moves on by its length.
CExoText ReplaceAll(const CExoText& text, const char* from, const char* to)
{
    const CExoText pattern(from);
    const int patternLength = static_cast<int>(std::strlen(from));
    CExoText result;
    int start = 0;
    for (int found = text.FindSubstring(pattern, 0); found >= 0; found = text.FindSubstring(pattern, start)) {
        result = result + text.Mid(start, found - start) + CExoText(to);
        start = found + patternLength;
    }
    return result + text.Mid(start, -1);
}

// The name with the director's size letter (a name with no room for it is
// used as it stands).
CResName ResolveFont(const std::string& name)
{
    CExoText resolved(name.c_str());
    if (const CQVGuiDirector* director = GetGlobalGuiDirector()) {
        director->ResolveFontName(resolved);
    }
    return CResName(resolved);
}

int PlusOneForSmallFonts(int lineHeight, int value)
{
    return lineHeight < kSmallLineHeight ? value + 1 : value;
}

} // namespace

CQVGuiTextInfo::CQVGuiTextInfo()
{
    RefreshFontNow();
}

// The mask keeps the pulsing bit out of the alignment: 0x49 is stored as 9.
CQVGuiTextInfo::CQVGuiTextInfo(const CExoText& text, const char* fontName, const Vector& colour,
                               std::uint8_t alignment, float alpha)
    : m_text(text), m_colour(colour), m_alpha(alpha), m_baseColour(colour), m_bits(alignment & kAlignmentMask)
{
    SetFontName(fontName);
}

CQVGuiTextInfo::CQVGuiTextInfo(const CQVGuiTextInfo& other)
{
    CopyFrom(other);
    // Copied rather than resolved again, as the new record has no rendered string that must be
    // told of a font change.
    m_resolvedFont = other.m_resolvedFont;
}

CQVGuiTextInfo& CQVGuiTextInfo::operator=(const CQVGuiTextInfo& other)
{
    if (this != &other) {
        CopyFrom(other);
        // The font is resolved before Attach, which may create a string from it. The record keeps
        // its own text pointer throughout.
        RefreshFontNow();
        Attach(m_textDrawable);
    }
    return *this;
}

// Leaves out the resolved font and the text pointer. RefreshFontNow compares against the old
// resolved font, so copying it here would hide a change from the rendered string.
void CQVGuiTextInfo::CopyFrom(const CQVGuiTextInfo& other)
{
    m_text = other.m_text;
    m_strRef = other.m_strRef;
    m_fontName = other.m_fontName;
    m_colour = other.m_colour;
    m_baseColour = other.m_colour;
    m_alpha = other.m_alpha;
    m_bits = other.m_bits;
}

void CQVGuiTextInfo::SetText(const CExoText& text)
{
    m_text = text;
    // Marks the words as literal, so a talk-table reference set earlier no longer counts.
    m_strRef = kNoStrRef;
    Relayout();
}

void CQVGuiTextInfo::SetStrRef(std::int32_t reference)
{
    m_strRef = reference;
    // The words shown so far stay in place. Any other reference replaces them, with an empty text
    // if there is no talk table.
    if (reference == kNoStrRef) {
        return;
    }
    CTlkTable* table = GetTlkTable();
    m_text = table != nullptr ? table->GetText(static_cast<std::uint32_t>(reference)) : CExoText();
    if (reference == kCommandKeyStrRef) {
        m_text = ReplaceAll(m_text, kCtrl, kCmd);
    }
    Relayout();
}

void CQVGuiTextInfo::SetAlignment(std::uint8_t code)
{
    m_bits = static_cast<std::uint8_t>((m_bits & ~kAlignmentMask) | (code & kAlignmentMask));
    Relayout();
}

// The base colour is left alone so that RestoreColor can undo this. A colour does not affect
// wrapping, so no new layout is needed.
void CQVGuiTextInfo::SetColor(const Vector& colour)
{
    m_colour = colour;
    if (m_textDrawable != nullptr && m_textDrawable->m_string != nullptr) {
        m_textDrawable->m_string->SetColour(colour);
    }
}

void CQVGuiTextInfo::RestoreColor()
{
    SetColor(m_baseColour);
}

void CQVGuiTextInfo::SetPulsing(bool pulsing)
{
    m_bits = static_cast<std::uint8_t>((m_bits & ~kPulsing) | (pulsing ? kPulsing : 0));
}

void CQVGuiTextInfo::SetFontName(const char* name)
{
    m_fontName = name != nullptr ? name : "";
    if (m_fontName.size() > kMaxFontNameLength) {
        m_fontName.resize(kMaxFontNameLength);
    }
    RefreshFontNow();
}

void CQVGuiTextInfo::RefreshFont()
{
    RefreshFontNow();
}

void CQVGuiTextInfo::RefreshFontNow()
{
    const CResName resolved = ResolveFont(m_fontName);
    // An unchanged font costs no layout. When it does change, the lines are wrapped again.
    if (resolved == m_resolvedFont) {
        return;
    }
    m_resolvedFont = resolved;
    if (m_textDrawable != nullptr && m_textDrawable->m_string != nullptr) {
        m_textDrawable->m_string->SetFont(m_resolvedFont.GetCString());
        Relayout();
    }
}

void CQVGuiTextInfo::Attach(CQVGuiText* text)
{
    m_textDrawable = text;
    if (text == nullptr) {
        return;
    }
    // An existing string is kept along with its font scale; one made here is unscaled.
    if (text->m_string == nullptr) {
        text->CreateString(kUnscaled);
    }
    text->m_string->SetColour(m_colour);
    Relayout();
}

// Words and alignment reach the string even while the box is empty, so that a later PlaceString
// can wrap them without asking the record again.
void CQVGuiTextInfo::Relayout()
{
    if (m_textDrawable == nullptr || m_textDrawable->m_string == nullptr) {
        return;
    }
    CVorGUIString& string = *m_textDrawable->m_string;
    string.SetText(m_text.GetChars());
    string.SetAlignment(GetAlignment());
    const CQVGuiExtent& extent = m_textDrawable->GetExtent();
    if (extent.width != 0 && extent.height != 0) {
        string.Layout(-1);
    }
}

CQVGuiText::CQVGuiText()
{
    m_style.m_textDrawable = this;
}

CQVGuiText::~CQVGuiText() = default;

// Replaces any string the text had. The alignment is not passed here and has to follow through
// Attach or Relayout.
void CQVGuiText::CreateString(float fontScale)
{
    m_string = CVorGUIString::New(m_style.m_text.GetChars(), m_style.m_resolvedFont.GetCString(), m_style.m_colour,
                                  fontScale);
}

void CQVGuiText::PlaceString()
{
    if (m_string == nullptr) {
        return;
    }
    m_string->SetPosition(m_extent.left, m_extent.top);
    m_string->SetSize(m_extent.width, m_extent.height);
    if (m_extent.width != 0 && m_extent.height != 0) {
        m_string->Layout(-1);
    }
}

void CQVGuiText::SetExtent(const CQVGuiExtent& extent)
{
    m_extent = extent;
    PlaceString();
}

int CQVGuiText::GetHeight() const
{
    if (m_string == nullptr) {
        return 0;
    }
    // The extra pixel is added once for the whole text, not per line: a 12-pixel font measuring 36
    // gives 37, a 16-pixel font measuring 48 stays at 48.
    return PlusOneForSmallFonts(m_string->GetFontHeight(), m_string->MeasureHeight(-1));
}

int CQVGuiText::GetLineHeight() const
{
    // Without a string the line height counts as 0, which is below the small-font limit, so the
    // result is 1.
    const int lineHeight = m_string != nullptr ? m_string->GetFontHeight() : 0;
    return PlusOneForSmallFonts(lineHeight, lineHeight);
}

void CQVGuiText::GetFittedSize(std::int32_t& width, std::int32_t& height) const
{
    width = 0;
    height = 0;
    if (m_string == nullptr) {
        return;
    }
    // The string lays out nothing in a box without a size, as a tooltip's
    // text has before it is placed: it is measured in a box of the fitting
    // width, then given its own box back.
    int boxWidth = 0;
    int boxHeight = 0;
    m_string->GetSize(boxWidth, boxHeight);
    m_string->SetSize(m_fittingWidth, boxHeight);
    const int fitted = m_string->MeasureHeight(m_fittingWidth);
    width = m_fittingWidth;
    // A text that keeps its height down to the last step fits that step.
    for (std::int32_t trial = m_fittingWidth - kFittingStep; trial >= kFittingStep; trial -= kFittingStep) {
        // Starting from 400, widths 390, 380 and so on are tried. If 250 still gives the same
        // height and 240 does not, the width is 250.
        if (m_string->MeasureHeight(trial) != fitted) {
            break;
        }
        width = trial;
    }
    m_string->SetSize(boxWidth, boxHeight);
    height = PlusOneForSmallFonts(m_string->GetFontHeight(), fitted);
}

void CQVGuiText::Draw(float)
{
    if (m_string == nullptr) {
        return;
    }
    // While pulsing, the shared pulse replaces the style's own alpha.
    m_string->Draw(m_style.IsPulsing() ? GetGuiPulseAlpha() : m_style.GetAlpha());
}

void CQVGuiText::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& control, const char* label)
{
    CResGFFStruct text;
    // A control without this struct keeps its text and style as they are.
    if (!layout.ReadStruct(text, control, label)) {
        return;
    }
    bool found = false;
    m_style.SetFontName(
        layout.ReadResName(text, "FONT", found, CResName(CQVGuiTextInfo::kDefaultFont)).GetCString());
    const Vector colour = layout.ReadVector(text, "COLOR", found, Vector{1.0f, 1.0f, 1.0f});
    m_style.SetColor(colour);
    m_style.SetBaseColor(colour);
    // The literal text goes first because SetText clears the reference. If STRREF is present, its
    // words then replace TEXT.
    m_style.SetText(layout.ReadText(text, "TEXT", found, CExoText()));
    const std::uint32_t reference = layout.ReadUInt32(text, "STRREF", found, 0xFFFFFFFF);
    if (reference != 0xFFFFFFFF) {
        m_style.SetStrRef(static_cast<std::int32_t>(reference));
    }
    m_style.SetAlignment(static_cast<std::uint8_t>(
        layout.ReadInt32(text, "ALIGNMENT", found, CQVGuiTextInfo::kDefaultAlignment)));
    m_style.SetPulsing((layout.ReadUInt8(text, "PULSING", found, 0) & 0x01) != 0);
    CreateString(kUnscaled);
    PlaceString();
    // Gives the new string the alignment, which CreateString did not pass, and wraps the text
    // again with it.
    m_style.Attach(this);
}

void CQVGuiText::SetStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& style, float fontScale)
{
    // Dropping the old string first keeps the font refresh from laying it out again. CopyFrom is
    // used instead of assignment, which would attach the record and create an unscaled string
    // before the font scale could be applied.
    m_string.reset();
    m_style.CopyFrom(style);
    m_style.RefreshFontNow();
    CreateString(fontScale);
    m_style.Attach(this);
    m_extent = extent;
    PlaceString();
    m_string->SetAlignment(m_style.GetAlignment());
}

void CQVGuiText::ShowText(const CExoText& text)
{
    // The words overwrite the style's stored text and clear its talk-table reference, so GetText
    // returns them afterwards.
    m_style.SetText(text);
}
