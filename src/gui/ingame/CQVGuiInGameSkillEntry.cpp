/*
 * Lays out, styles and draws one list row: an icon square at the left and a text label filling the
 * rest. ApplyListStyle sets the looks and ends by sizing the row, SetAbility fills in the icon and
 * name, and Draw shows either the plain or the highlighted set of frames around them. The style
 * calls hand each part its present extent back, so the geometry is decided in SetExtent alone.
 */
#include "gui/ingame/CQVGuiInGameSkillEntry.h"

#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/CQVSpellEntry.h"

namespace {

const Vector kNormal{0.0f, 0.66f, 0.98f};
const Vector kHighlight{0.98f, 1.0f, 0.0f};
constexpr const char* kIconFrame = "lbl_hex_3";
constexpr const char* kNoIcon = "inone";

CQVGuiBorderInfo FrameStyle(const Vector& colour)
{
    return CQVGuiBorderInfo(CResName(), CResName(), CResName(kIconFrame), CQVGuiBorderInfo::kFillStretched, 0, colour,
                            0, 1.0f);
}

} // namespace

void CQVGuiInGameSkillEntry::SetExtent(const CQVGuiExtent& extent)
{
    // The label gets the width left after the icon, so 43 is the least that leaves it one pixel;
    // 42 would leave 0.
    if (extent.width < kLeastWidth)
        return;
    CQVGuiControl::SetExtent(extent);
    const CQVGuiExtent icon{extent.left, extent.top, kIconSize, kIconSize};
    m_iconFrame.SetExtent(icon);
    m_iconHilightFrame.SetExtent(icon);
    m_icon.SetExtent(icon);
    // The height is fixed at 42 whatever the extent asks for. A row 300 wide at left 10 has its
    // label at left 52, 258 wide.
    const CQVGuiExtent label{extent.left + kIconSize, extent.top, extent.width - kIconSize, kIconSize};
    m_border.SetExtent(label);
    GetHilightBorder().SetExtent(label);
    // The text keeps to the area common to both borders' insides, so it fits either one and does
    // not shift when the highlight changes.
    m_text.SetExtent(IntersectExtents(m_border.GetInnerExtent(), GetHilightBorder().GetInnerExtent()));
}

void CQVGuiInGameSkillEntry::Draw(float timeStep)
{
    if (IsHighlighted()) {
        GetHilightBorder().Draw(timeStep);
        m_iconHilightFrame.Draw(timeStep);
    } else {
        m_border.Draw(timeStep);
        m_iconFrame.Draw(timeStep);
    }
    m_icon.Draw(timeStep);
    m_text.Draw(timeStep);
}

void CQVGuiInGameSkillEntry::ApplyListStyle(const CQVGuiTextInfo& textStyle, const CQVGuiBorderInfo& borderStyle,
                                            const CQVGuiBorderInfo& hilightStyle, std::int32_t width)
{
    m_text.SetStyle(m_text.GetExtent(), textStyle, 1.0f);
    // The list's styles are const and shared by its rows, so the colours and pulsing are set on
    // copies.
    CQVGuiBorderInfo border = borderStyle;
    border.SetColour(kNormal);
    m_border.SetStyle(m_border.GetExtent(), border);
    CQVGuiBorderInfo hilight = hilightStyle;
    hilight.SetColour(kHighlight);
    hilight.SetPulsing(true, true, false);
    GetHilightBorder().SetStyle(GetHilightBorder().GetExtent(), hilight);
    m_iconFrame.SetStyle(m_iconFrame.GetExtent(), FrameStyle(kNormal));
    CQVGuiBorderInfo selected = FrameStyle(kHighlight);
    selected.SetPulsing(true, false, true);
    m_iconHilightFrame.SetStyle(m_iconHilightFrame.GetExtent(), selected);
    // Sizing comes last because SetExtent derives the text's rectangle from the borders, which
    // must have their new styles by then.
    SetExtent(CQVGuiExtent{0, 0, width, kIconSize});
}

void CQVGuiInGameSkillEntry::SetAbility(std::int32_t id, std::int32_t kind)
{
    // These values stand when the lookup below finds nothing, so a reused row does not keep the
    // previous ability's icon and name.
    CResName icon(kNoIcon);
    std::int32_t name = 0;
    const CQVRules* const rules = GetRules();
    if (kind == kSkill) {
        // The sign is tested before the cast: an id of -1 would otherwise be looked up as
        // 4294967295.
        if (const CQVSkillEntry* const skill = id >= 0 ? FindSkillEntry(static_cast<std::uint32_t>(id)) : nullptr) {
            icon = CResName(skill->icon.GetChars());
            name = skill->name;
        }
    } else if (kind == kFeat) {
        if (const CQVFeatEntry* const feat =
                rules != nullptr && id >= 0 ? rules->GetFeat(static_cast<std::uint32_t>(id)) : nullptr) {
            icon = feat->icon;
            name = feat->name;
        }
    } else if (const CQVSpellEntry* const spell = FindSpellEntry(id)) {
        // Any kind other than kSkill and kFeat ends up here, not just kPower.
        icon = spell->IconResRef;
        name = static_cast<std::int32_t>(spell->Name);
    }
    m_icon.GetStyle().SetFillStyle(CQVGuiBorderInfo::kFillCentred);
    m_icon.GetStyle().SetFill(icon, false);
    m_text.GetStyle().SetStrRef(name);
}
