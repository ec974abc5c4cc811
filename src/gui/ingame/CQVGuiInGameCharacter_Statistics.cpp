// The character sheet's values, read again on every draw: the client copy
// gives the name, classes, vitality, defence and force points, the server
// creature the abilities, saves, experience and effect icons. The preview
// model is posed again only when the shown creature or its alignment
// changed, as posing loads models and textures.
#include <cstdio>

#include "client/CQVCCreature.h"
#include "gui/ingame/CQVGuiInGameCharacter.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// The three colours used by ColourBySign: raised by a bonus, unaffected, and lowered by a penalty.
const Vector kRaised{0.28f, 0.92f, 0.11f};
const Vector kNormal{0.0f, 0.66f, 0.98f};
const Vector kLowered{0.74f, 0.11f, 0.0f};
constexpr std::uint32_t kBodyAndHead = CQVCCreature::kRebuildBody | CQVCCreature::kRebuildHead;
// RefreshStatistics takes this value from GetExperienceForNextLevel to mean that there is no
// further level, so it must never be shown as a number.
constexpr std::uint32_t kNoExperience = 0xFFFFFFFF;
constexpr std::int32_t kAlignmentTop = 100;

void SetText(CQVGuiLabel& label, const CExoText& text)
{
    label.GetText().GetStyle().SetText(text);
}

// The parameter is 64 bits wide so that the unsigned 32-bit experience values keep their sign:
// 4294967295 would print as -1 if it were narrowed to 32 bits.
void SetNumber(CQVGuiLabel& label, std::int64_t value)
{
    SetText(label, CExoText(std::to_string(value).c_str()));
}

// The shared colour of a value by the sign of its adjustment.
void ColourBySign(CQVGuiLabel& label, std::int32_t adjustment)
{
    label.GetText().GetStyle().SetColor(adjustment > 0 ? kRaised : (adjustment < 0 ? kLowered : kNormal));
}

// An empty text comes back when the rules are not there or have no class for the id, so callers
// can put the result on a label without testing it.
CExoText ClassName(std::uint8_t classId)
{
    const CQVRules* const rules = GetRules();
    const CQVClass* const entry = rules != nullptr ? rules->GetClass(classId) : nullptr;
    return entry != nullptr ? entry->GetNameText() : CExoText();
}

} // namespace

// Zero gets no sign: 3 gives "+3", 0 gives "0" and -1 gives "-1". The longest 32-bit result,
// "-2147483648", needs 12 characters with its terminator, so the buffer of 16 holds it.
void CQVGuiInGameCharacter::SetModifierText(CQVGuiLabel& label, std::int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, value > 0 ? "+%d" : "%d", value);
    SetText(label, text);
}

// Works in two halves. The client's statistics are enough for the upper one; the rest needs the
// server creature, and without one those labels keep what they last showed. With no creature to
// show, nothing on the sheet changes.
void CQVGuiInGameCharacter::RefreshStatistics()
{
    CQVCCreature* const creature = GetShownCreature();
    if (creature == nullptr)
        return;
    CQVCCreatureStats& stats = creature->GetStats();
    CQVSCreature* const server = creature->GetServerCreature();
    SetText(m_name, stats.GetFullName());
    ShowClasses(*creature);

    char text[48];
    std::snprintf(text, sizeof text, "%d/%d", stats.CurrentHitPoints, stats.MaxHitPoints);
    SetText(m_vitalityStat, text);
    // Temporary hit points only choose the colour here. Without a server creature the adjustment
    // counts as 0, which gives the normal colour.
    ColourBySign(m_vitalityStat, server != nullptr ? server->temporaryHitPoints : 0);
    SetNumber(m_defenseStat, stats.GetArmorClass());
    ColourBySign(m_defenseStat, server != nullptr ? server->GetNetArmorClassEffect() : 0);
    // Only the class taken last decides whether the force points show. The test of ClassCount
    // comes first so that a creature without classes does not lead to index -1.
    const bool forceUser = stats.ClassCount > 0 && IsSpellcasterClassId(stats.GetClassId(stats.ClassCount - 1));
    if (forceUser) {
        // The bonus is added to the current points but not to the maximum, so 20 current points
        // with a bonus of 5 and a maximum of 30 read "25/30", in the raised colour.
        const auto current = static_cast<std::int16_t>(stats.CurrentForcePoints + stats.BonusForcePoints);
        std::snprintf(text, sizeof text, "%d/%d", current, stats.MaxForcePoints);
        SetText(m_forceStat, text);
        ColourBySign(m_forceStat, stats.BonusForcePoints);
    }
    m_forceCaption.SetVisible(forceUser);
    m_forceStat.SetVisible(forceUser);

    if (server != nullptr) {
        CQVSCreatureStatistics& statistics = server->GetStatistics();
        ShowAbilities(*server);
        ShowSaves(*server);
        SetNumber(m_experienceStat, statistics.Experience);
        const std::uint32_t needed = statistics.GetExperienceForNextLevel();
        // Past the table's rows there is no next level.
        const bool nextLevel = needed != kNoExperience && statistics.GetTotalLevel(0) < CQVRules::kExperienceLevels;
        // The label is filled even when there is no next level; the SetVisible call that follows
        // keeps the marker value off the screen.
        SetNumber(m_neededXp, needed);
        m_neededXp.SetVisible(nextLevel);
        m_nextLevel.SetVisible(nextLevel);
        // Browsing counts only while a slot other than the leader's is shown. The level-up buttons
        // are then hidden, even if the creature on the sheet could gain a level.
        const bool browsing = m_switcher.IsNpcBrowse() && m_switcher.GetShown() != PartyMemberSwitcher::kShownLeader;
        const bool canLevelUp = statistics.CanLevelUp() && !browsing;
        m_auto.SetVisible(canLevelUp);
        m_levelUp.SetVisible(canLevelUp);
        ShowEffectIcons(*server);
        // Both the creature and the alignment are compared, so a change of alignment on the same
        // creature also poses the model again. Without this test the costly PoseModel would run on
        // each draw.
        if (creature != m_posed || statistics.GoodEvil != m_posedAlignment)
            PoseModel(*creature, statistics.GoodEvil);
    }
}

void CQVGuiInGameCharacter::ShowClasses(CQVCCreature& creature)
{
    const CQVCCreatureStats& stats = creature.GetStats();
    // With two classes the later one comes first.
    const bool two = stats.ClassCount > 1;
    // For a creature with class 0 at level 7 and class 1 at level 3, the upper line shows class 1
    // with 3 and the lower one class 0 with 7. With a single class the lower line is emptied,
    // which clears what a two-class member left there.
    const std::uint8_t first = two ? 1 : 0;
    SetText(m_class1, ClassName(stats.GetClassId(first)));
    SetNumber(m_level1, stats.GetClassLevel(first));
    SetText(m_class2, two ? ClassName(stats.GetClassId(0)) : CExoText());
    SetText(m_level2, two ? CExoText(std::to_string(stats.GetClassLevel(0)).c_str()) : CExoText());
}

void CQVGuiInGameCharacter::ShowAbilities(CQVSCreature& creature)
{
    CQVSCreatureStatistics& statistics = creature.GetStatistics();
    struct Values {
        std::int32_t effective;
        std::int32_t base;
        std::int32_t modifier;
    };
    // The rows must stand in the order of the Ability enum, because the loop uses the same index
    // for the score and modifier labels. The Dexterity modifier is read through a call, as its
    // value depends on the argument.
    const Values values[kAbilityCount] = {
        {statistics.GetStrength(), statistics.Str, statistics.StrMod},
        {statistics.GetWisdom(), statistics.Wis, statistics.WisMod},
        {statistics.GetCharisma(), statistics.Cha, statistics.ChaMod},
        {statistics.GetIntelligence(), statistics.Int, statistics.IntMod},
        {statistics.GetConstitution(), statistics.Con, statistics.ConMod},
        {statistics.GetDexterity(), statistics.Dex, statistics.GetDexterityModifier(1)},
    };
    for (std::size_t ability = 0; ability < kAbilityCount; ++ability) {
        const Values& value = values[ability];
        SetNumber(m_scores[ability], value.effective);
        SetModifierText(m_modifiers[ability], value.modifier);
        // The colour follows the difference between effective and base score, not the modifier's
        // sign: a base of 8 raised to 9 is shown as raised even if its modifier is negative.
        ColourBySign(m_scores[ability], value.effective - value.base);
        ColourBySign(m_modifiers[ability], value.effective - value.base);
    }
    // The armour's cap on Dexterity shows on its modifier alone.
    const Values& dexterity = values[kDexterity];
    // Applies only when the score itself is unchanged; otherwise the colour from the loop stays.
    // If the modifier is 4 without the cap and 2 with it, the difference of -2 gives the lowered
    // colour.
    if (dexterity.effective == dexterity.base)
        ColourBySign(m_modifiers[kDexterity], dexterity.modifier - statistics.GetDexterityModifier(0));
}

void CQVGuiInGameCharacter::ShowSaves(CQVSCreature& creature)
{
    CQVSCreatureStatistics& statistics = creature.GetStatistics();
    // The order must match the Save enum, which indexes both the labels and these values.
    const std::int32_t values[kSaveCount] = {statistics.GetFortitudeSave(0), statistics.GetReflexSave(0),
                                             statistics.GetWillSave(0)};
    for (std::size_t save = 0; save < kSaveCount; ++save) {
        SetNumber(m_saves[save], values[save]);
        // The effect sum numbers the saves from 1, so the enum's 0, 1 and 2 are passed as 1, 2 and
        // 3. The sum only picks the colour; the number shown comes from the statistics.
        const std::int32_t bonus = creature.SumEffectBonuses(CQVSCreature::kBonusSavingThrow, nullptr, nullptr, 0, 0,
                                                             static_cast<std::int32_t>(save) + 1, 0, 0, 0, 0xFFFF);
        ColourBySign(m_saves[save], bonus);
    }
}

void CQVGuiInGameCharacter::ShowEffectIcons(const CQVSCreature& creature)
{
    const std::vector<CQVSStatusIcon>& icons = creature.statusIcons;
    std::size_t index = 0;
    // Stops at whichever ends first, the creature's icons or the labels. With 12 icons the first
    // ten are shown and the "more" label appears; with exactly ten it stays hidden.
    for (; index < icons.size() && index < m_effectIcons.size(); ++index) {
        m_effectIcons[index].GetBorder().GetStyle().SetFill(icons[index].icon, false);
        m_effectIcons[index].SetVisible(true);
    }
    m_more.SetVisible(icons.size() > m_effectIcons.size());
    // The visible icons are one unbroken run from the first label, so hiding can stop at the first
    // hidden one. Going from five icons to three hides labels 3 and 4 and stops at 5. Hiding a
    // label in the middle elsewhere would break this.
    for (; index < m_effectIcons.size() && m_effectIcons[index].IsVisible(); ++index)
        m_effectIcons[index].SetVisible(false);
}

// The look is copied to the sheet's own preview creature, and that one is put into the scene.
void CQVGuiInGameCharacter::PoseModel(CQVCCreature& creature, std::int16_t alignment)
{
    m_preview->SetAppearanceRecord(creature.GetAppearanceRecord());
    m_preview->GetStats().Portrait = creature.GetStats().GetPortraitResName(0);
    m_preview->GetStats().PortraitId = creature.GetStats().PortraitId;
    m_preview->GetStats().SetGoodEvil(creature.GetStats().GetGoodEvil());
    // Comes after the appearance, portrait and alignment have been copied, so that the rebuilt
    // body and head are those of the shown creature.
    m_preview->ApplyAppearanceChange(kBodyAndHead);
    CQVGuiScene& scene = m_modelView.GetScene();
    // The model used is the last one in the scene, so a model added to the scene after it would be
    // taken instead.
    m_preview->SetupGuiScene(scene.GetScene(), scene.GetCamera(), scene.GetModel(scene.GetModelCount() - 1),
                             &creature);
    m_preview->SetOrientation(Vector{1.0f, 0.0f, 0.0f});
    // RefreshStatistics compares this pair on its next call; setting both here is what keeps the
    // model from being posed again.
    m_posed = &creature;
    m_posedAlignment = alignment;
    // The slider runs against the alignment value: 80 puts it at 20, and 100 at 0.
    m_alignment.SetValue(kAlignmentTop - creature.GetStats().GetGoodEvil());
}
