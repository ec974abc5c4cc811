// The equipment page's figures, refreshed every frame before it draws: the
// slot icons, each hand's damage and attack bonus, defence and vitality,
// with "--" where a try-on the slot does not show yet would change them.
#include <algorithm>
#include <cstdio>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiInGameEquip.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"

namespace {

// Blanks and the "--" figures are set in this colour as well, so a raised colour from an earlier
// frame never lingers on them.
const Vector kNormalColour{0.0f, 0.66f, 0.98f};
// A figure above its base value.
const Vector kRaisedColour{0.28f, 0.92f, 0.11f};
constexpr const char* kUnknown = "--";
// The left slot shows a weapon that takes both hands faded.
constexpr float kBothHandsAlpha = 0.25f;
// A WeaponWield of this value makes one weapon fill the figures of both hands; a WeaponSize of
// kTwoHandedSize alone only puts its faded icon in the left slot.
constexpr std::uint8_t kWieldBothHands = 3;
constexpr std::uint8_t kTwoHandedSize = 4;
constexpr std::int32_t kMainHand = 0;
constexpr std::int32_t kOffHand = 1;

// The text is set only when it differs, since this runs for the same labels every frame; the
// colour is set each time because a figure can keep its text and still change between normal and
// raised.
void SetFigure(CQVGuiLabel& label, const char* text, const Vector& colour)
{
    CQVGuiTextInfo& style = label.GetText().GetStyle();
    if (style.GetText() != CExoText(text))
        style.SetText(CExoText(text));
    style.SetColor(colour);
}

// "+%d" above 0, else "%d".
std::string SignedFigure(std::int32_t value)
{
    // The longest 32-bit value, "-2147483648", takes 12 bytes with its terminator, so 16 are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, value > 0 ? "+%d" : "%d", value);
    return text;
}

std::string RangeFigure(std::int32_t least, std::int32_t greatest)
{
    // Two 32-bit values of 11 characters each, the dash and the terminator come to 24 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%d-%d", least, greatest);
    return text;
}

// Tells a hand whose figures were blanked from one that shows numbers; ShowPendingChange relies on
// the blanks written earlier in the same refresh.
bool IsEmpty(const CQVGuiLabel& label)
{
    return label.GetText().GetStyle().GetText().IsEmpty();
}

} // namespace

// False without a creature, so the slots then get the ordinary empty icons.
bool CQVGuiInGameEquip::IsTinnik() const
{
    return m_creature != nullptr && m_creature->GetStats().GetRace() == kTinnikRace;
}

// The name is "i", then "d" for a Tinnik, then the slot's own part: a part "x" would give "idx"
// for a Tinnik and "ix" for anyone else.
CResName CQVGuiInGameEquip::EmptySlotIcon(std::size_t index) const
{
    char name[32];
    std::snprintf(name, sizeof name, "i%s%s", IsTinnik() ? "d" : "", kSlots[index].emptyIcon);
    return CResName(name);
}

void CQVGuiInGameEquip::SetSlotIcon(std::size_t index, const CResName& icon, float alpha)
{
    CQVGuiBorderInfo& style = m_slotLabels[index].GetBorder().GetStyle();
    style.SetFill(icon, false);
    style.SetAlpha(alpha);
}

// Used while the right hand holds nothing: the null weapon asks for the creature's bare-handed
// range. Nothing is compared with a base value here, so both figures keep the normal colour.
void CQVGuiInGameEquip::ShowUnarmedFigures(CQVSCreature& creature)
{
    std::int32_t least = 0;
    std::int32_t greatest = 0;
    CQVSCreatureStatistics::GetDamageRange(&creature, nullptr, least, greatest, kMainHand, 1);
    SetFigure(m_figures[kAttackRight], RangeFigure(least, greatest).c_str(), kNormalColour);
    SetFigure(m_figures[kToHitRight],
              SignedFigure(creature.GetStatistics().GetMeleeAttackModifier(kMainHand, 1, 0, 0)).c_str(),
              kNormalColour);
}

// Fills one hand's two figures from a weapon. The caller must pass the attack and to-hit labels
// that belong to the hand, as nothing here ties them together.
void CQVGuiInGameEquip::ShowHandFigures(CQVSCreature& creature, CQVSItem& weapon, std::int32_t hand, Figure attack,
                                        Figure toHit)
{
    CQVSCreatureStatistics& statistics = creature.GetStatistics();
    std::int32_t least = 0;
    std::int32_t greatest = 0;
    std::int32_t plainLeast = 0;
    std::int32_t plainGreatest = 0;
    CQVSCreatureStatistics::GetDamageRange(&creature, &weapon, least, greatest, hand, 1);
    // The same range is asked for again with the last argument 0, to serve as the plain range that
    // the shown one is measured against.
    CQVSCreatureStatistics::GetDamageRange(&creature, &weapon, plainLeast, plainGreatest, hand, 0);
    // All four ends are lifted to 1 before the comparison, so a gain below 1 doesn't count as
    // raised: a plain -1 to 6 against 0 to 6 reads 1-6 both times and stays in the normal colour.
    least = std::max(least, 1);
    greatest = std::max(greatest, 1);
    plainLeast = std::max(plainLeast, 1);
    plainGreatest = std::max(plainGreatest, 1);
    // One higher end is enough: 2-8 against a plain 2-7 is shown raised.
    const bool damageRaised = plainLeast < least || plainGreatest < greatest;
    SetFigure(m_figures[attack], RangeFigure(least, greatest).c_str(), damageRaised ? kRaisedColour : kNormalColour);

    const CQVBaseItemEntry* const row = weapon.GetBaseItemRow();
    const bool bothHands = row != nullptr && row->WeaponWield == kWieldBothHands;
    // Without a base item row the weapon counts as a melee weapon held in one hand.
    const std::int32_t bonus = row != nullptr && row->RangedWeapon != 0
                                   ? statistics.GetRangedAttackModifier(hand, 1)
                                   : statistics.GetMeleeAttackModifier(hand, 1, 0, bothHands ? 1 : 0);
    // The bonus must exceed the base attack bonus: with a base of 5, "+7" is raised and "+5" is
    // normal.
    SetFigure(m_figures[toHit], SignedFigure(bonus).c_str(),
              bonus > statistics.GetBaseAttackBonus() ? kRaisedColour : kNormalColour);
}

// Writes the real figures first and lets ShowPendingChange cover some of them last. That order
// matters, because each refresh overwrites the "--" of the frame before.
void CQVGuiInGameEquip::RefreshStatistics()
{
    CQVSCreature* const creature = GetServerCreature();
    CClientExoApp* const client = GetDirector() != nullptr ? GetDirector()->GetClient() : nullptr;
    if (creature == nullptr || client == nullptr)
        return;
    // Clears a faded two-handed icon left from the last frame; the loop below puts it back if the
    // right hand still holds such a weapon.
    SetSlotIcon(kLeftHandIndex, EmptySlotIcon(kLeftHandIndex), 1.0f);
    bool secondPass = false;
    for (std::size_t index = 0; index < kSlotCount; ++index) {
        const std::uint32_t slot = kSlots[index].bit;
        CQVSItem* const item = GetEquippedServerItem(slot);
        if (item == nullptr) {
            if (index == kRightHandIndex)
                ShowUnarmedFigures(*creature);
            // The left hand blanks its figures every frame; another slot
            // only as its item goes.
            if (m_slotItemIds[index] != kInvalidObjectId || index == kLeftHandIndex) {
                // The remembered id separates a slot that has just emptied from one that was empty
                // already, so the empty icon is not set again each frame.
                m_slotItemIds[index] = kInvalidObjectId;
                if (index == kLeftHandIndex) {
                    SetFigure(m_figures[kAttackLeft], "", kNormalColour);
                    SetFigure(m_figures[kToHitLeft], "", kNormalColour);
                } else if (index == kRightHandIndex) {
                    SetFigure(m_figures[kAttackRight], "", kNormalColour);
                    SetFigure(m_figures[kToHitRight], "", kNormalColour);
                }
                SetSlotIcon(index, EmptySlotIcon(index), 1.0f);
            }
        } else {
            m_slotItemIds[index] = GetEquippedItemId(slot);
            const CQVBaseItemEntry* const row = item->GetBaseItemRow();
            const bool bothHands = row != nullptr && row->WeaponWield == kWieldBothHands;
            if (index == kLeftHandIndex) {
                ShowHandFigures(*creature, *item, kOffHand, kAttackLeft, kToHitLeft);
            } else if (index == kRightHandIndex) {
                // A weapon held in both hands fills the left hand's figures
                // first, as the off hand, then the right's.
                if (bothHands && !secondPass) {
                    secondPass = true;
                    ShowHandFigures(*creature, *item, kOffHand, kAttackLeft, kToHitLeft);
                }
                ShowHandFigures(*creature, *item, kMainHand, kAttackRight, kToHitRight);
                // The left slot blanks its figures and icon whenever it is empty, so this icon and
                // the off-hand figures above last only if the left hand comes before the right in
                // kSlots.
                if (row != nullptr && (row->WeaponSize == kTwoHandedSize || bothHands))
                    SetSlotIcon(kLeftHandIndex, item->GetIconResName(), kBothHandsAlpha);
            }
            // A both-hands weapon found in the left slot doesn't set its full icon there, which
            // leaves that slot to the right hand's faded one.
            if (!(index == kLeftHandIndex && bothHands))
                SetSlotIcon(index, item->GetIconResName(), 1.0f);
        }
        if (GetFocusedControl() == &m_slotButtons[index])
            RebuildItemList(index);
    }

    char text[32];
    std::snprintf(text, sizeof text, "%d", creature->ComputeArmorClass());
    SetFigure(m_figures[kDefence], text, kNormalColour);
    std::snprintf(text, sizeof text, "%d/%d", creature->GetHitPointsLeft(0), creature->GetHitPointsMax(1));
    CQVGuiLabel& vitality = m_figures[kVitality];
    SetFigure(vitality, text, kNormalColour);
    // The height is known only once the text is set. If it runs past one line, it is written again
    // from the client creature's stats with a space after the slash, as in "112/ 140".
    if (vitality.GetText().GetHeight() > vitality.GetText().GetLineHeight()) {
        const CQVCCreatureStats& stats = m_creature->GetStats();
        std::snprintf(text, sizeof text, "%d/ %d", stats.CurrentHitPoints, stats.GetMaxHitPoints());
        SetFigure(vitality, text, kNormalColour);
    }
    ShowPendingChange();
}

// Puts "--" over the figures that a try-on may change until the slot catches up. A pending slot of
// 0 means nothing is awaited.
void CQVGuiInGameEquip::ShowPendingChange()
{
    if (m_pendingSlot == 0)
        return;
    const ObjectId now = GetEquippedItemId(m_pendingSlot);
    const CQVSItem* const pending = FindEntryItem(m_pendingItem);
    const CQVSItem* const current = GetEquippedServerItem(m_pendingSlot);
    // The wait ends when the slot holds the pending item, when that item can no longer be found,
    // or when it stacks with the one worn. Returning here leaves the real figures just written on
    // show.
    if (IsSameItem(now, m_pendingItem) || (m_pendingItem != kInvalidObjectId && pending == nullptr) ||
        (pending != nullptr && current != nullptr && pending->IsStackableWith(*current) != 0)) {
        m_pendingSlot = 0;
        return;
    }
    const auto unknown = [this](Figure figure) { SetFigure(m_figures[figure], kUnknown, kNormalColour); };
    const auto unknownAttacks = [&] {
        unknown(kAttackRight);
        unknown(kToHitRight);
        // An empty left hand stays blank instead of gaining "--".
        if (!IsEmpty(m_figures[kAttackLeft])) {
            unknown(kAttackLeft);
            unknown(kToHitLeft);
        }
    };
    switch (m_pendingSlot) {
    case CQVInventory::kSlotBody:
        unknown(kDefence);
        break;
    case CQVInventory::kSlotRightHand:
        unknownAttacks();
        break;
    case CQVInventory::kSlotLeftHand:
        // An off-hand change also puts the right hand's attack bonus in doubt, but not its damage,
        // which stays readable.
        unknown(kToHitRight);
        unknown(kAttackLeft);
        unknown(kToHitLeft);
        break;
    default:
        unknownAttacks();
        unknown(kDefence);
        unknown(kVitality);
        break;
    }
}
