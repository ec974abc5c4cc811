/*
 * Fills the party portraits of the heads-up display from the server's creatures and turns presses
 * on them into a menu page or a change of leader. Bind comes first: it ties a slot to the layout's
 * controls, records which of them exist and gives the button its slot. UpdatePartySlots then
 * copies each member's numbers into a slot, picks at most one state mark and counts the effects,
 * which DrawEffectMarkers turns into rows of markers. The tooltip is built from the same copied
 * numbers, and TooltipDirty tells an open one to rebuild. UpdatePartySlots and OnPress share one
 * mapping between members and slots, so a change to it belongs in both.
 */
#include "gui/ingame/CQVGuiPartySlot.h"

#include <algorithm>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "render/gui/GUIDraw.h"
#include "resources/C2DA.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// The tooltip's captions: vitality, Force, level, experience to level.
constexpr std::uint32_t kVitalityStrRef = 1061;
constexpr std::uint32_t kForceStrRef = 1060;
constexpr std::uint32_t kLevelStrRef = 32154;
constexpr std::uint32_t kExperienceStrRef = 48459;
// The status-summary event of a waiting level-up.
constexpr std::int32_t kLevelUpSummaryEvent = 9;
// The message line's text while the leader is disabled, its colour, and
// the default text's colour.
constexpr std::uint32_t kDisabledMessage = 47915;
constexpr std::uint32_t kDefaultMessage = 48208;
// The character sheet's and the equipment page's menu buttons.
constexpr std::int32_t kCharacterPage = 2;
constexpr std::int32_t kEquipmentPage = 0;

void Move(CQVGuiControl& control, std::int32_t dx, std::int32_t dy)
{
    // This is a copy, so the shift takes effect only through SetExtent below.
    CQVGuiExtent extent = control.GetExtent();
    extent.left += dx;
    extent.top += dy;
    control.SetExtent(extent);
}

// Null when the button's owner is no main interface; OnPress then does nothing.
CQVGuiMainInterface* HudOf(const CQVGuiControl& control)
{
    return dynamic_cast<CQVGuiMainInterface*>(control.GetOwnerPanel());
}

} // namespace

// Fills each tag pattern with the index, so slot 2 looks for LBL_CHAR2, PB_VIT2 and so on. A
// control whose tag the layout lacks is hidden and left out of boundControls, and IsBound later
// keeps it from being shown or drawn.
void CQVGuiPartySlot::Bind(CQVGuiPanel& panel, std::int32_t slotIndex, std::int32_t dx, std::int32_t dy)
{
    index = slotIndex;
    struct Part {
        CQVGuiControl* control;
        const char* tag;
        bool store;
    };
    const Part parts[] = {{&portrait, "LBL_CHAR%d", true},
                          {&vitality, "PB_VIT%d", true},
                          {&force, "PB_FORCE%d", true},
                          {&levelUp, "LBL_LEVELUP%d", true},
                          {&levelUpBackground, "LBL_LVLUPBG%d", true},
                          {&back, "LBL_BACK%d", true},
                          {&debilitated, "LBL_DEBILATATED%d", true},
                          {&disabled, "LBL_DISABLED%d", true},
                          {&increaseMarker, "LBL_CMBTEFCTINC%d", false},
                          {&reductionMarker, "LBL_CMBTEFCTRED%d", false},
                          {&button, "BTN_CHAR%d", true}};
    // Starts afresh, so binding the slot again doesn't list a control twice.
    boundControls.clear();
    for (const Part& part : parts) {
        CExoText tag;
        tag.Format(part.tag, slotIndex);
        part.control->SetOwner(&panel);
        if (!panel.HasControlTag(tag)) {
            part.control->SetVisible(false);
            continue;
        }
        // The two markers pass false here and stay out of the panel's control array, because
        // DrawEffectMarkers draws them itself, several times over at different heights.
        panel.BindControl(part.control, tag, part.store);
        boundControls.push_back(part.control);
        Move(*part.control, dx, dy);
    }
    levelUp.GetBorder().GetStyle().SetPulsing(true, false, true);
    // The markers are drawn inside the portrait's clip.
    for (CQVGuiLabel* const marker : {&increaseMarker, &reductionMarker})
        Move(*marker, -portrait.GetExtent().left, -portrait.GetExtent().top);
    // Taken after the move above, so the home place already includes dx and dy.
    homeX = static_cast<std::int16_t>(vitality.GetExtent().left);
    homeY = static_cast<std::int16_t>(vitality.GetExtent().top);
    button.SetUserValue(slotIndex);
    button.SetFocusable(false);
    button.SetEventHandler(GuiEvent::kAccept, &button, &CQVGuiCharButton::OnPress);
    // Gives the alternative click a handler that does nothing.
    button.SetEventHandler(GuiEvent::kAltClick, &button, std::function<void(CQVGuiControl*)>([](CQVGuiControl*) {}));
    button.SetSlot(this);
    TooltipDirty = 0;
    CurrentHitPoints = MaxHitPoints = CurrentForce = MaxForce = Level = ExperienceToLevel = 0;

    // The back plates' pictures, each a pixel corrected, all a pixel left.
    CQVGuiExtent plate = back.GetExtent();
    switch (slotIndex) {
    case 1:
        back.GetBorder().GetStyle().SetFill(CResName("ios_lbl_miport2"), false);
        plate.top += 1;
        plate.width += 1;
        break;
    case 2:
        back.GetBorder().GetStyle().SetFill(CResName("ios_lbl_miport3"), false);
        plate.height -= 1;
        break;
    case 3:
        back.GetBorder().GetStyle().SetFill(CResName("ios_lbl_miport1"), false);
        plate.height -= 1;
        break;
    // Index 4 keeps the layout's picture, top and size; just the shift to the left below applies
    // to it.
    default:
        break;
    }
    plate.left -= 1;
    back.SetExtent(plate);
}

bool CQVGuiPartySlot::IsBound(const CQVGuiControl& control) const
{
    return std::find(boundControls.begin(), boundControls.end(), &control) != boundControls.end();
}

// Showing leaves the four state marks as they are, since UpdatePartySlots sets them right
// afterwards. Hiding clears them too and zeroes the effect counts, so DrawEffectMarkers finds
// nothing to draw for a hidden slot.
void CQVGuiPartySlot::SetShown(bool shown)
{
    for (CQVGuiControl* const control :
         std::initializer_list<CQVGuiControl*>{&portrait, &back, &vitality, &force, &button})
        control->SetVisible(shown && IsBound(*control));
    if (!shown) {
        for (CQVGuiControl* const mark :
             std::initializer_list<CQVGuiControl*>{&levelUp, &levelUpBackground, &debilitated, &disabled})
            mark->SetVisible(false);
        IncreaseCount = 0;
        ReductionCount = 0;
    }
}

std::vector<std::int32_t> CQVGuiPartySlot::MarkerTops(std::int32_t count, bool isLeader, bool increase,
                                                      std::int32_t markerTop, std::int32_t portraitHeight)
{
    // The limit also keeps the index into kLeaderSteps below within its five values.
    count = std::clamp(count, 0, isLeader ? kLeaderMarkers : kMemberMarkers);
    std::vector<std::int32_t> tops;
    if (count == 0)
        return tops;
    // Example for the leader with 4 effects and a marker top of 40: the step is 10 and half is 15,
    // so increases lie at 25, 35, 45 and 55, reductions at 55, 45, 35 and 25. A member with 2
    // increases gets half = 5 / 2 = 2, so 38 and 43.
    if (count < 5) {
        const std::int32_t step = isLeader ? 10 : 5;
        // Centred on the marker's own place: increases go down from above
        // it, reductions up from below it.
        const std::int32_t half = (count - 1) * step / 2;
        std::int32_t y = increase ? markerTop - half : markerTop + half;
        for (std::int32_t n = 0; n < count; ++n, y += increase ? step : -step)
            tops.push_back(y);
        return tops;
    }
    // From five on, the row starts at the portrait's edge and the marker's own place no longer
    // counts. The steps for 5 to 9 markers are chosen with the shortening below so that first and
    // last are 40 pixels apart for the leader at each count: 4 x 10, 5 x 8, 6 x 7 - 2, 7 x 6 - 2
    // and 8 x 5. Other members reach this part with exactly 5 markers.
    constexpr std::int32_t kLeaderSteps[] = {10, 8, 7, 6, 5};
    const std::int32_t step = isLeader ? kLeaderSteps[count - 5] : 5;
    std::int32_t y = increase ? 1 : portraitHeight - (isLeader ? 17 : 9);
    for (std::int32_t n = 0; n < count; ++n) {
        tops.push_back(y);
        // With 7 or 8 the steps after the first and the third are a pixel
        // shorter.
        const std::int32_t shortened = (count == 7 || count == 8) && (n == 0 || n == 2) ? 1 : 0;
        // Seven increases for the leader give 1, 7, 14, 20, 27, 34 and 41. Reductions use the same
        // distances upwards from near the bottom edge.
        y += increase ? step - shortened : -(step - shortened);
    }
    return tops;
}

// Draws one label repeatedly, moved to each computed top. Bind made the label's place relative to
// the portrait, which is what the clip rectangle pushed here expects.
void CQVGuiPartySlot::DrawEffectMarkers(bool isLeader, bool increase)
{
    CQVGuiLabel& marker = increase ? increaseMarker : reductionMarker;
    if (!IsBound(marker) || !IsBound(portrait))
        return;
    const CQVGuiExtent frame = portrait.GetExtent();
    const CQVGuiExtent home = marker.GetExtent();
    const std::vector<std::int32_t> tops =
        MarkerTops(increase ? IncreaseCount : ReductionCount, isLeader, increase, home.top, frame.height);
    // With no markers the clip isn't pushed at all, and when the push fails the function leaves
    // without a pop, so pushes and pops stay paired.
    if (tops.empty() ||
        !PushGUIClipRect(frame.left, frame.top, frame.width, frame.height, Vector{-1.0f, -1.0f, -1.0f}, false, 1.0f))
        return;
    for (const std::int32_t top : tops) {
        CQVGuiExtent at = home;
        at.top = top;
        marker.SetExtent(at);
        marker.Draw(0.0f);
    }
    // The next call computes its tops from this extent; without the reset the rows would wander
    // from frame to frame.
    marker.SetExtent(home);
    PopGUIClipRect();
}

void CQVGuiCharButton::BuildTooltipText()
{
    if (m_slot == nullptr)
        return;
    CQVGuiDirector* const director = GetDirector();
    // Returns the text by value. The temporaries live until the end of the Format statement, so
    // the character pointers taken from them hold during the call; storing such a pointer in a
    // variable first would leave it dangling.
    const auto text = [director](std::uint32_t reference) {
        return director != nullptr ? director->GetTalkTableText(reference) : CExoText();
    };
    const CQVGuiPartySlot& slot = *m_slot;
    // A maximum of 0 marks a member without Force points, whose tooltip leaves that line out.
    if (slot.MaxForce != 0)
        m_tooltipText.Format("%s %s\n%s: %d/%d\n%s: %d/%d\n%s: %d\n%s: %d", slot.FirstName.GetChars(),
                             slot.LastName.GetChars(), text(kVitalityStrRef).GetChars(), slot.CurrentHitPoints,
                             slot.MaxHitPoints, text(kForceStrRef).GetChars(), slot.CurrentForce, slot.MaxForce,
                             text(kLevelStrRef).GetChars(), slot.Level, text(kExperienceStrRef).GetChars(),
                             slot.ExperienceToLevel);
    else
        m_tooltipText.Format("%s %s\n%s: %d/%d\n%s: %d\n%s: %d", slot.FirstName.GetChars(),
                             slot.LastName.GetChars(), text(kVitalityStrRef).GetChars(), slot.CurrentHitPoints,
                             slot.MaxHitPoints, text(kLevelStrRef).GetChars(), slot.Level,
                             text(kExperienceStrRef).GetChars(), slot.ExperienceToLevel);
}

std::int32_t CQVGuiCharButton::ShowHelp()
{
    if (!IsVisible())
        return 0;
    BuildTooltipText();
    if (CQVGuiDirector* const director = GetDirector())
        director->ShowTooltip(m_tooltipText);
    // From here on Draw keeps the text current while the numbers change.
    SetTooltipShown(true);
    return 1;
}

void CQVGuiCharButton::Draw(float timeStep)
{
    // The flag is cleared only when an open tooltip has been rebuilt. Changes made while it is
    // closed leave it set, which costs one extra rebuild on the first frame after ShowHelp.
    if (IsTooltipShown() && m_slot != nullptr && m_slot->TooltipDirty != 0) {
        BuildTooltipText();
        if (CQVGuiDirector* const director = GetDirector())
            director->SetTooltipText(m_tooltipText);
        m_slot->TooltipDirty = 0;
    }
    CQVGuiButton::Draw(timeStep);
}

void CQVGuiCharButton::OnPress(CQVGuiControl* control)
{
    (void)control;
    CQVGuiMainInterface* const hud = HudOf(*this);
    CQVGuiDirector* const director = GetDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    if (!GetLastPressed() || hud == nullptr || client == nullptr)
        return;
    CClientAppCore& core = *client->GetCore();
    const std::int64_t slotIndex = GetUserValue();
    if (slotIndex == 1) {
        const CQVCCreature* const leader = client->GetCreatureById(core.party.GetMemberId(0));
        const CQVSCreature* const server = leader != nullptr ? leader->GetServerCreature() : nullptr;
        // Without a server creature for the leader this is false and the equipment page opens.
        const bool levelUp = server != nullptr && server->GetStatistics().CanLevelUp();
        hud->PressMenuButton(levelUp ? kCharacterPage : kEquipmentPage);
        return;
    }
    // Reverses the placing in UpdatePartySlots. In a party of two the second member sits in slot
    // 3, where slot - 1 would give 2, a member that doesn't exist, so 1 is used. In a party of
    // three, slots 2 and 3 give members 1 and 2.
    const std::int32_t member = core.party.GetMemberCount() < 3 ? 1 : static_cast<std::int32_t>(slotIndex - 1);
    const CQVCCreature* const creature = client->GetCreatureById(core.party.GetMemberId(member));
    const CQVSCreature* const server = creature != nullptr ? creature->GetServerCreature() : nullptr;
    if (server != nullptr && CQVSCreature::IsDownedPartyMember(server) == 0 && server->IsDead() == 0)
        core.ChangePartyLeader(member, 1);
}

void CQVGuiMainInterface::UpdatePartySlots()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client == nullptr)
        return;
    CClientAppCore& core = *client->GetCore();
    CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector();
    const std::int32_t members = core.party.GetMemberCount();
    const C2DA* const icons = GetRulesTable(CQVRulesTableSet::EffectIcon);
    // Records the slots that belong to a member, so the loop at the end can hide the rest.
    std::array<bool, kPartySlots> filled{};
    for (std::int32_t member = 0; member < std::min(members, 3); ++member) {
        // The leader takes slot 1. A lone companion goes to slot 3 and slot 2 stays empty; two
        // companions take slots 2 and 3.
        const std::int32_t slotIndex = members == 2 && member == 1 ? 3 : member + 1;
        CQVGuiPartySlot& slot = GetPartySlot(slotIndex);
        CQVCCreature* const creature = client->GetCreatureById(core.party.GetMemberId(member));
        CQVSCreature* const server = creature != nullptr ? creature->GetServerCreature() : nullptr;
        filled[static_cast<std::size_t>(slotIndex - 1)] = true;
        // A member whose creature can't be found keeps its slot, but hidden, and the others don't
        // move up.
        if (server == nullptr) {
            slot.SetShown(false);
            continue;
        }
        const CQVCLevelUpStats& names = creature->GetStats();
        slot.FirstName = names.GetFirstName();
        slot.LastName = names.GetLastName();
        slot.portrait.GetBorder().GetStyle().SetFill(names.GetPortraitResName(1), false);
        // Stores a number and marks the tooltip for a rebuild only if it differs, so an unchanged
        // member costs no new text each frame.
        const auto update = [&slot](std::int32_t& field, std::int32_t value) {
            if (field != value) {
                field = value;
                slot.TooltipDirty = 1;
            }
        };
        update(slot.MaxHitPoints, server->GetHitPointsMax(1));
        update(slot.CurrentHitPoints, server->GetHitPointsLeft(0));
        // A maximum of at least 1 keeps the bar's range from being empty and the clamp's upper
        // bound from falling below its lower one. The clamp shows hit points below zero as an
        // empty bar, while the tooltip keeps the real number.
        slot.vitality.SetMaxValue(std::max(1, slot.MaxHitPoints));
        slot.vitality.SetCurrentValue(std::clamp(slot.CurrentHitPoints, 0, std::max(1, slot.MaxHitPoints)));
        slot.vitality.GetFill().GetStyle().SetFill(
            CResName(server->poisoned != 0 ? CQVGuiPartySlot::kPoisonedFill : CQVGuiPartySlot::kVitalityFill), false);
        const CQVSCreatureStatistics& stats = server->GetStatistics();
        update(slot.MaxForce, server->ComputeMaxForcePoints());
        update(slot.CurrentForce, static_cast<std::int16_t>(stats.CurrentForce + stats.ForcePointsBonus));
        // Without Force points the bar gets the range 1 and the value 0, so it appears empty.
        if (slot.MaxForce == 0) {
            slot.force.SetMaxValue(1);
            slot.force.SetCurrentValue(0);
        } else {
            slot.force.SetMaxValue(slot.MaxForce);
            slot.force.SetCurrentValue(std::clamp(slot.CurrentForce, 0, slot.MaxForce));
        }
        update(slot.Level, stats.GetTotalLevel(0));
        // Subtracted in 64 bits so the difference can't wrap. With 3000 needed and 2500 earned it
        // is 500; with 3500 earned it is -500, stored as 0.
        const std::int64_t toLevel =
            static_cast<std::int64_t>(stats.GetExperienceForNextLevel()) - static_cast<std::int64_t>(stats.Experience);
        update(slot.ExperienceToLevel, toLevel > 0 ? static_cast<std::int32_t>(std::min<std::int64_t>(toLevel, INT32_MAX)) : 0);

        // The states exclude one another in this order: down, level-up waiting, weakened. A
        // disabled member who can level up therefore shows the level-up mark alone, and effect
        // markers appear only when none of the three holds.
        const bool down = server->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(server) != 0;
        const bool levelUp = !down && stats.CanLevelUp();
        const bool weakened = !down && !levelUp && CQVSCreature::IsDisabled(server) != 0;
        slot.IncreaseCount = 0;
        slot.ReductionCount = 0;
        // The flag makes the summary event come once per waiting level-up rather than every frame.
        // It is set again as soon as levelUp is false, which includes being down, so a member who
        // gets up with the level-up still waiting is announced again.
        if (levelUp && creature->IsLevelUpUnannounced()) {
            if (inGame != nullptr)
                inGame->AddStatusSummaryEvent(kLevelUpSummaryEvent, 0);
            creature->SetLevelUpUnannounced(false);
        } else if (!levelUp) {
            creature->SetLevelUpUnannounced(true);
        }
        // Only the leader's state changes the message line, and only while m_hudMessageSeconds is
        // -1; a message with another value there is left alone.
        if (weakened && member == 0 && m_hudMessageSeconds == -1.0f)
            ShowHudMessage(kDisabledMessage);
        if (!down && !levelUp && !weakened) {
            std::int32_t increase = 0;
            std::int32_t reduction = 0;
            // Counts an effect by its icon row's Good column: nonzero is an increase, 0 a
            // reduction. Icons without a value there, or without the table, count as neither.
            for (const CQVSStatusIcon& icon : server->statusIcons) {
                std::int32_t good = 0;
                if (icons == nullptr || !icons->GetInt(icon.row, CExoText("Good"), good))
                    continue;
                ++(good != 0 ? increase : reduction);
            }
            // The counts are single bytes; without the limit 256 effects would wrap to 0 and show
            // no marker.
            slot.IncreaseCount = static_cast<std::uint8_t>(std::min(increase, 255));
            slot.ReductionCount = static_cast<std::uint8_t>(std::min(reduction, 255));
        }
        // Puts the default text back only if the line still holds the disabled message, so other
        // messages aren't overwritten.
        if (member == 0 && !weakened && m_hudMessageStrRef == kDisabledMessage && m_hudMessageSeconds == -1.0f)
            ShowHudMessage(kDefaultMessage);
        slot.SetShown(true);
        // SetShown(true) doesn't touch the marks, so each is set on every pass; otherwise a mark
        // from an earlier state would stay.
        slot.disabled.SetVisible(down && slot.IsBound(slot.disabled));
        slot.levelUp.SetVisible(levelUp && slot.IsBound(slot.levelUp));
        slot.levelUpBackground.SetVisible(levelUp && slot.IsBound(slot.levelUpBackground));
        slot.debilitated.SetVisible(weakened && slot.IsBound(slot.debilitated));
    }
    for (std::size_t at = 0; at < kPartySlots; ++at) {
        if (!filled[at])
            m_partySlots[at].SetShown(false);
    }
}
