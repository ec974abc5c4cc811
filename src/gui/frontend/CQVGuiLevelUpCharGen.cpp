/*
 * Raises the creature by one class level as soon as the summary is built and previews the step
 * panel's choices on the live creature. A copy taken beforehand, m_backup, holds the state to
 * count from and to return to: RefreshStatistics derives the new totals from it each time, so
 * repeated calls do not add up, and each Restore method undoes one kind of choice. Finish sends
 * both states to the server and hands the copy on, while backing out only closes. The creature is
 * looked up by id at each use and may be missing.
 */
#include "gui/frontend/CQVGuiLevelUpCharGen.h"

#include <algorithm>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "gui/ingame/CQVGuiInGameCharacter.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

constexpr const char* kLayoutName = "MAINCG";
constexpr const char* kRoomModel = "gui3D_room";
constexpr const char* kLightModel = "charrec_light";
constexpr std::int32_t kCloseSound = 0;
constexpr std::int16_t kHighestAlignment = 100;

CClientExoApp* ClientOf(const CQVGuiDirector* director)
{
    return director != nullptr ? director->GetClient() : nullptr;
}

// A level's gain: summed wide, so that a large difference of modifiers over
// many levels does not wrap, and never below 1.
std::int16_t Gain(std::int32_t die, std::int32_t modifiers, std::int32_t raisedBy, std::int32_t earlierLevels)
{
    // A modifier that changed counts again for every earlier level, downwards too: die 6, modifier
    // -1, a drop of 2 and 5 earlier levels give 6 - 1 - 10 = -5, which becomes 1.
    const std::int32_t gain = die + modifiers + raisedBy * earlierLevels;
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(gain, 1, INT16_MAX));
}

// Adds in 32 bits and holds the result in the 16-bit range, so 32000 + 1000 gives 32767 instead of
// wrapping to a negative number.
std::int16_t Sum(std::int32_t first, std::int32_t second, std::int32_t third = 0)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(first + second + third, INT16_MIN, INT16_MAX));
}

void CopyAbilities(const CQVCCreatureStats& from, CQVCCreatureStats& to)
{
    to.SetBaseStrength(from.Str);
    to.SetBaseCharisma(from.Cha);
    to.SetBaseIntelligence(from.Int);
    to.SetBaseWisdom(from.Wis);
    to.SetBaseConstitution(from.Con);
    to.SetBaseDexterity(from.Dex, 1);
}

void RecomputeSaves(CQVCCreatureStats& stats)
{
    stats.RecomputeFortitude();
    stats.RecomputeWill();
    stats.RecomputeReflex();
}

// The hit points, and the force points with the temporary adjustment
// folded into the current ones.
void CopyVitality(const CQVCCreatureStats& from, CQVCCreatureStats& to)
{
    to.BaseHitPoints = from.BaseHitPoints;
    to.MaxHitPoints = from.MaxHitPoints;
    to.CurrentHitPoints = from.CurrentHitPoints;
    to.BaseForcePoints = from.BaseForcePoints;
    to.MaxForcePoints = from.MaxForcePoints;
    // BonusForcePoints itself is not copied, so its share is added here: 20 current points with a
    // bonus of 5 arrive as 25.
    to.CurrentForcePoints = Sum(from.CurrentForcePoints, from.BonusForcePoints);
}

// The class being levelled is taken to be the last slot in use. The count is capped at the number
// of slots, so the index stays in range, and a creature without classes gets slot 0.
std::uint8_t LastSlot(const CQVCCreatureStats& stats)
{
    const std::uint8_t used = std::min<std::uint8_t>(stats.ClassCount, CQVCCreatureStats::kClassSlotCount);
    return used > 0 ? static_cast<std::uint8_t>(used - 1) : 0;
}

} // namespace

CQVGuiLevelUpCharGen::CQVGuiLevelUpCharGen(CQVGuiDirector* director, ObjectId creature, CQVCCreature* model)
    : CQVGuiPanel(director), m_model(model), m_creatureId(creature)
{
    CQVCCreature* const live = GetCreature();
    // Made even when there is no creature, because the methods below read the copy without
    // checking for null.
    m_backup = std::make_unique<CQVCCreature>();
    if (live != nullptr) {
        // The copy has to be taken before the level is raised, since every later figure counts
        // from the state before it.
        CopyCreatureStats(*live, *m_backup);
        CQVCCreatureStats& stats = live->GetStats();
        const std::uint8_t slot = LastSlot(stats);
        // Only the class level rises here; hit points, force points and saves follow when
        // RefreshStatistics runs.
        stats.ChangeClassLevel(slot, static_cast<std::uint8_t>(stats.GetClassLevel(slot) + 1));
    }
    // Reads the class summary from the copy, so it must come after the copy is filled.
    InitClassText();

    LoadLayout(CExoText(kLayoutName));
    for (std::int32_t index = 0; index < CQVGuiMainCharGen::kLabelCount; ++index) {
        if (index == CQVGuiMainCharGen::kPortrait)
            BindControl(&m_modelView, "MODEL_LBL", true);
        BindControl(&m_labels[static_cast<std::size_t>(index)],
                    CQVGuiMainCharGen::GetLabelTag(static_cast<Label>(index)), true);
    }
    BindControl(&m_levelCaption, "LBL_LEVEL", true);
    BindControl(&m_levelValue, "LBL_LEVEL_VAL", true);
    ReleaseLayout();
    GetLabel(CQVGuiMainCharGen::kTitle).GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(kTitleStrRef));

    m_stepPanel = new CQVGuiLevelUpPanel(director, creature);
    m_stepPanel->SetOwner(this);
    // Whatever ends the level-up, or the program with it open, the
    // director deletes the step panel.
    m_stepPanel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);

    m_nameText = m_backup->GetStats().GetFullName();
    ShowIdentity();
    RefreshStatistics();
    ShowPortrait();

    CQVGuiScene& scene = m_modelView.GetScene();
    scene.AddModel(kRoomModel, 0);
    Gob* const light = scene.AddModel(kLightModel, -1);
    if (m_model != nullptr)
        m_model->SetupGuiScene(scene.GetScene(), scene.GetCamera(), light, live);
    PlaceModel();

    // Kept for Finish, which puts the client back into this mode.
    if (CClientExoApp* const client = ClientOf(director))
        m_returnInputMode = client->GetInputMode();
}

CQVGuiLevelUpCharGen::~CQVGuiLevelUpCharGen()
{
    // A step panel the director is not about to delete goes here; one it
    // deletes forgets the summary first (and is forgotten when it goes).
    if (m_stepPanel != nullptr) {
        m_stepPanel->SetOwner(nullptr);
        // Only a panel that is both marked for deletion and still listed by the director is left
        // to it. In the other cases, such as a panel never marked or a director that is gone,
        // nobody else would delete it. Dropping one of the conditions would lead to a leak or a
        // second delete.
        if ((m_stepPanel->GetFlags() & CQVGuiPanelFlags::kDeletePending) == 0 || m_director == nullptr ||
            m_director->HasPanel(m_stepPanel) == 0)
            delete m_stepPanel;
    }
    // The model is the sheet's; it leaves the summary's room.
    if (m_model != nullptr && m_model->GetScene() == m_modelView.GetScene().GetScene())
        m_model->AttachToScene(nullptr);
}

// The comparison keeps a call from some other panel from clearing the pointer. Once it is null,
// the destructor, Close and OnActivate pass the step panel over.
void CQVGuiLevelUpCharGen::ForgetStepPanel(const CQVGuiLevelUpPanel* panel)
{
    if (m_stepPanel == panel)
        m_stepPanel = nullptr;
}

CQVCCreature* CQVGuiLevelUpCharGen::GetCreature() const
{
    CClientExoApp* const client = ClientOf(m_director);
    return client != nullptr ? client->GetCreatureById(m_creatureId) : nullptr;
}

// Overwrites what the destination had: its spells and feats are cleared before they are filled, so
// copying twice does not pile them up.
void CQVGuiLevelUpCharGen::CopyCreatureStats(const CQVCCreature& source, CQVCCreature& destination)
{
    const CQVCCreatureStats& from = source.GetStats();
    CQVCCreatureStats& to = destination.GetStats();
    to.SetFirstName(from.FirstName);
    to.SetLastName(from.LastName);
    to.Portrait = from.Portrait;
    to.PortraitId = from.PortraitId;
    to.SetRace(from.Race);
    // Alignment is held to 0 to 100 on the way, so a source value of 120 arrives as 100.
    to.SetGoodEvil(std::clamp<std::int16_t>(from.GoodEvil, 0, kHighestAlignment));
    to.SetBaseStrength(from.Str);
    to.SetBaseDexterity(from.Dex, 1);
    to.SetBaseConstitution(from.Con);
    to.SetBaseIntelligence(from.Int);
    to.SetBaseWisdom(from.Wis);
    to.SetBaseCharisma(from.Cha);
    CopyVitality(from, to);
    to.ClassCount = from.ClassCount;
    for (std::uint8_t slot = 0; slot < CQVCCreatureStats::kClassSlotCount; ++slot) {
        to.SetClassId(slot, from.GetClassId(slot));
        to.SetClassLevel(slot, from.GetClassLevel(slot));
        to.ClearKnownSpells(slot);
        for (std::int32_t index = 0; index < from.GetKnownSpellCount(slot, 0); ++index)
            to.AddKnownSpell(slot, from.GetKnownSpellAt(slot, 0, static_cast<std::uint32_t>(index)));
    }
    // The saves are recomputed, not copied, and so have to wait until the ability scores and class
    // levels are in place.
    RecomputeSaves(to);
    to.BaseAttackBonus = from.BaseAttackBonus;
    to.SkillPoints = from.SkillPoints;
    for (std::size_t skill = 0; skill < from.SkillRanks.size(); ++skill)
        to.SetSkillRank(static_cast<std::uint32_t>(skill), from.SkillRanks[skill]);
    to.ClearFeatLists();
    for (const std::uint16_t feat : from.FeatList) {
        // Repeated feats are dropped: a source list of 5, 7, 5 arrives as 5, 7.
        if (!to.HasFeatInList(feat))
            to.FeatList.push_back(feat);
    }
    to.AbilityPoints = from.AbilityPoints;
    to.ArmorClass = from.ArmorClass;
}

void CQVGuiLevelUpCharGen::InitClassText()
{
    // The class being levelled is the last line of the summary: its name
    // up to the bracket of its level, with the blank before it.
    std::string summary = m_backup->GetStats().GetClassDescription('\n').GetChars();
    // For the two lines "Scout (4)" and "Guard (2)" this keeps "Guard (2)", and the cut at the
    // bracket leaves "Guard " with its blank. With no line break the whole text is used, and with
    // no bracket the whole line.
    if (const std::size_t lineBreak = summary.find('\n'); lineBreak != std::string::npos)
        summary = summary.substr(lineBreak + 1);
    if (const std::size_t bracket = summary.find('('); bracket != std::string::npos)
        summary = summary.substr(0, bracket);
    m_classText = CExoText(summary.c_str());
}

void CQVGuiLevelUpCharGen::SetLabelText(Label label, std::int32_t value)
{
    CExoText text;
    text.Format("%d", value);
    GetLabel(label).GetText().GetStyle().SetText(text);
}

void CQVGuiLevelUpCharGen::ShowIdentity()
{
    GetLabel(CQVGuiMainCharGen::kName).GetText().GetStyle().SetText(m_nameText);
    GetLabel(CQVGuiMainCharGen::kClass).GetText().GetStyle().SetText(m_classText);
    CExoText level;
    // The copy still has the total from before the level, so a creature of level 6 shows 7.
    level.Format("%d", m_backup->GetStats().GetTotalLevel() + 1);
    m_levelValue.GetText().GetStyle().SetText(level);
}

void CQVGuiLevelUpCharGen::ShowPortrait()
{
    const CQVCCreature* const live = GetCreature();
    const CResName portrait = live != nullptr ? live->GetStats().GetPortraitResName(1) : CResName();
    GetLabel(CQVGuiMainCharGen::kPortrait).GetBorder().GetStyle().SetFill(portrait, false);
}

void CQVGuiLevelUpCharGen::PlaceModel()
{
    if (m_model == nullptr)
        return;
    CQVGuiScene& scene = m_modelView.GetScene();
    m_model->PlaceInGuiScene(scene.GetScene(), scene.GetCamera(), CQVCCreature::kGuiBodyView);
}

void CQVGuiLevelUpCharGen::RefreshStatistics()
{
    CQVCCreature* const live = GetCreature();
    if (live == nullptr)
        return;
    CQVCCreatureStats& stats = live->GetStats();
    const CQVCCreatureStats& before = m_backup->GetStats();
    // The step panel may just have changed the ability scores, so the saves are recomputed before
    // they are shown.
    RecomputeSaves(stats);
    // The order must match the label enum from kStrValue upwards, because each label is found by
    // adding the index.
    const std::uint8_t scores[] = {stats.Str, stats.Dex, stats.Con, stats.Int, stats.Wis, stats.Cha};
    for (std::int32_t index = 0; index < 6; ++index)
        SetLabelText(static_cast<Label>(CQVGuiMainCharGen::kStrValue + index), scores[index]);

    const std::uint8_t classId = stats.GetClassId(LastSlot(stats));
    const CQVRules* const rules = GetRules();
    const CQVClass* const entry = rules != nullptr ? rules->GetClass(classId) : nullptr;
    const std::int32_t earlierLevels = before.GetTotalLevel();
    // The server's creature still has the modifiers from before the
    // level; without one the copy stands in for it.
    const CQVSCreature* const server = live->GetServerCreature();
    const CQVSCreatureStatistics* const old = server != nullptr ? &server->GetStatistics() : nullptr;
    // The member pointer picks the server's getter for one ability; the second argument is the
    // copy's score for the same ability, used only when there is no server creature.
    const auto oldModifier = [&](std::uint8_t (CQVSCreatureStatistics::*score)() const, std::uint8_t copied) {
        return static_cast<std::int32_t>(CQVCCreatureStats::GetAbilityModifier(old != nullptr ? (old->*score)() : copied));
    };
    const auto modifier = [](std::uint8_t score) {
        return static_cast<std::int32_t>(CQVCCreatureStats::GetAbilityModifier(score));
    };

    // An unknown class or missing rules leave the die at 0; Gain still grants at least 1 point.
    const std::int32_t hitDie = entry != nullptr ? entry->hitDie : 0;
    const std::int32_t constitution = modifier(stats.AdjustedCon);
    // With hit die 10, a constitution modifier raised from 1 to 2 and 4 earlier levels, the gain
    // is 10 + 2 + 1 * 4 = 16: the better modifier also pays for the levels already taken.
    const std::int16_t vitality =
        Gain(hitDie, constitution,
             constitution - oldModifier(&CQVSCreatureStatistics::GetConstitution, before.AdjustedCon), earlierLevels);
    // The base grows by the die alone, while the maximum and current values below take the whole
    // gain.
    stats.BaseHitPoints = static_cast<std::uint16_t>(std::clamp<std::int32_t>(before.BaseHitPoints + hitDie, 0, UINT16_MAX));
    stats.MaxHitPoints = Sum(before.MaxHitPoints, vitality);
    // Current and maximum rise by the same amount, so a wound stays as deep as it was: 30 of 50
    // with a gain of 12 becomes 42 of 62.
    stats.CurrentHitPoints = Sum(before.CurrentHitPoints, vitality);

    // Force points are recounted only when the class being levelled casts; for another class the
    // three values are left as they are.
    if (IsSpellcasterClassId(classId)) {
        const std::int32_t forceDie = entry != nullptr ? entry->forceDie : 0;
        const std::int32_t wisdom = modifier(stats.AdjustedWis);
        const std::int32_t charisma = modifier(stats.AdjustedCha);
        const std::int32_t oldModifiers = oldModifier(&CQVSCreatureStatistics::GetWisdom, before.AdjustedWis) +
                                          oldModifier(&CQVSCreatureStatistics::GetCharisma, before.AdjustedCha);
        // Both modifiers count together. Die 6, modifiers 3 and 2 that were 3 and 1 before, and 4
        // earlier levels give 6 + 5 + 1 * 4 = 15.
        const std::int16_t force = Gain(forceDie, wisdom + charisma, wisdom + charisma - oldModifiers, earlierLevels);
        stats.BaseForcePoints = Sum(before.BaseForcePoints, forceDie);
        stats.MaxForcePoints = Sum(before.MaxForcePoints, force);
        stats.CurrentForcePoints = Sum(force, before.CurrentForcePoints, before.BonusForcePoints);
    }

    SetLabelText(CQVGuiMainCharGen::kDefence, stats.ArmorClass);
    SetLabelText(CQVGuiMainCharGen::kFortitude, stats.Fortitude);
    SetLabelText(CQVGuiMainCharGen::kReflex, stats.Reflex);
    // Shows the maximum computed above, so the labels have to be written after the hit points.
    SetLabelText(CQVGuiMainCharGen::kVitality, stats.MaxHitPoints);
    SetLabelText(CQVGuiMainCharGen::kWill, stats.Will);
}

// Vitality goes back with the scores because the modifiers were counted into it. The raised class
// level stays, so hit and force points show the state before the level until RefreshStatistics
// adds the gain again. The labels are not touched here.
void CQVGuiLevelUpCharGen::RestoreAbilities()
{
    CQVCCreature* const live = GetCreature();
    if (live == nullptr)
        return;
    CQVCCreatureStats& stats = live->GetStats();
    const CQVCCreatureStats& before = m_backup->GetStats();
    CopyAbilities(before, stats);
    RecomputeSaves(stats);
    CopyVitality(before, stats);
}

void CQVGuiLevelUpCharGen::RestoreSkills()
{
    CQVCCreature* const live = GetCreature();
    const CQVRules* const rules = GetRules();
    if (live == nullptr)
        return;
    CQVCCreatureStats& stats = live->GetStats();
    const CQVCCreatureStats& before = m_backup->GetStats();
    stats.SkillPoints = before.SkillPoints;
    // Goes by the number of skills in the rules, not in the copy, so a skill the copy has no rank
    // for is set to 0. Without rules only the unspent points go back.
    const std::size_t skills = rules != nullptr ? rules->GetSkillCount() : 0;
    for (std::size_t skill = 0; skill < skills; ++skill)
        stats.SetSkillRank(static_cast<std::uint32_t>(skill), skill < before.SkillRanks.size() ? before.SkillRanks[skill] : 0);
}

void CQVGuiLevelUpCharGen::RestoreFeats()
{
    CQVCCreature* const live = GetCreature();
    if (live == nullptr)
        return;
    CQVCCreatureStats& stats = live->GetStats();
    // Clearing first removes the feats picked during this level-up; the loop then brings back
    // those held before it.
    stats.ClearFeatLists();
    for (const std::uint16_t feat : m_backup->GetStats().FeatList) {
        if (!stats.HasFeatInList(feat))
            stats.FeatList.push_back(feat);
    }
}

void CQVGuiLevelUpCharGen::RestorePowers()
{
    CQVCCreature* const live = GetCreature();
    if (live == nullptr)
        return;
    CQVCCreatureStats& stats = live->GetStats();
    const CQVCCreatureStats& before = m_backup->GetStats();
    stats.ClearAllKnownSpells();
    // Each side's slot comes from its own class count, so the two counts need not agree.
    const std::uint8_t slot = LastSlot(stats);
    const std::uint8_t beforeSlot = LastSlot(before);
    for (std::int32_t index = 0; index < before.GetKnownSpellCount(beforeSlot, 0); ++index)
        stats.AddKnownSpell(slot, before.GetKnownSpellAt(beforeSlot, 0, static_cast<std::uint32_t>(index)));
}

// Sets the base scores and the points left, nothing more; the caller has to run RefreshStatistics
// for saves, vitality and labels to follow. The six scores share one type and come in an unusual
// order, strength, charisma, intelligence, wisdom, constitution, dexterity, so a swapped pair
// would compile unnoticed.
void CQVGuiLevelUpCharGen::SetAbilities(std::uint8_t strength, std::uint8_t charisma, std::uint8_t intelligence,
                                        std::uint8_t wisdom, std::uint8_t constitution, std::uint8_t dexterity,
                                        std::int32_t pointsLeft)
{
    CQVCCreature* const live = GetCreature();
    if (live == nullptr)
        return;
    CQVCCreatureStats& stats = live->GetStats();
    stats.SetBaseStrength(strength);
    stats.SetBaseCharisma(charisma);
    stats.SetBaseIntelligence(intelligence);
    stats.SetBaseWisdom(wisdom);
    stats.SetBaseConstitution(constitution);
    stats.SetBaseDexterity(dexterity, 1);
    stats.AbilityPoints = static_cast<std::uint8_t>(pointsLeft);
}

void CQVGuiLevelUpCharGen::Close()
{
    // The modal panels are taken off from the top. OnActivate puts the step panel above the
    // summary, so it has to go first, or the check for the summary below would fail and leave it
    // on the stack.
    if (m_director != nullptr && m_director->GetTopModalPanel() == m_stepPanel)
        m_director->PopModalPanel();
    // Deletion is deferred and m_stepPanel is not cleared here; ForgetStepPanel or the destructor
    // deals with it later.
    if (m_stepPanel != nullptr)
        m_stepPanel->DeleteLater();
    if (m_director != nullptr && m_director->GetTopModalPanel() == this)
        m_director->PopModalPanel();
    // The sheet keeps the summary; it only leaves the director.
    RemoveLater();
    // The constructor set the model up in this room, so the opener has to restore its own view of
    // it.
    if (m_opener != nullptr)
        m_opener->RestoreModelView();
}

void CQVGuiLevelUpCharGen::Finish()
{
    CClientExoApp* const client = ClientOf(m_director);
    CQVCCreature* const live = GetCreature();
    if (live != nullptr && client != nullptr) {
        // The server gets the state before the level and the state chosen. This must happen before
        // the copy is moved away below.
        if (CQVCMessage* const messages = client->GetMessage())
            messages->SendLevelUp(m_backup->GetStats(), live->GetStats());
        // Combined with the flags already set, so that other notices survive.
        live->SetNoticeFlags(static_cast<std::uint8_t>(live->GetNoticeFlags() | kLevelUpNotice));
        // The copy stays until the server's answer: a refusal puts it back.
        if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector())
            inGame->HoldLevelUpBackup(m_creatureId, std::move(m_backup));
    }
    // The move above leaves the pointer null, and the other methods read the copy unchecked, so an
    // empty one takes its place.
    if (m_backup == nullptr)
        m_backup = std::make_unique<CQVCCreature>();
    Close();
    if (client == nullptr)
        return;
    // The pause is lifted only when the summary was opened from the kReturnToGame mode; from
    // another mode the game stays paused.
    if (m_returnInputMode == kReturnToGame && client->IsGamePaused())
        client->SetGamePaused(0, 0, 0);
    client->SetInputMode(m_returnInputMode, 1);
}

void CQVGuiLevelUpCharGen::OnActivate()
{
    // Each activation puts the step panel back over the summary, with its back button brought up
    // to date first. Once the step panel has been forgotten, only the base handling is left.
    if (m_stepPanel != nullptr && m_director != nullptr) {
        m_stepPanel->UpdateBackButton();
        m_director->AddPanel(m_stepPanel, CQVGuiDirector::kAddModal, true);
    }
    CQVGuiPanel::OnActivate();
}

void CQVGuiLevelUpCharGen::HandleInputEvent(std::int32_t event, bool pressed)
{
    // Backing out of the summary sends nothing and leaves the statistics
    // as they are.
    if (pressed && (event == GuiEvent::kCancel || event == GuiEvent::kBack)) {
        if (m_director != nullptr)
            m_director->PlayGuiSound(kCloseSound);
        Close();
    }
    // The base still handles the event after Close, so the summary must outlive that call;
    // RemoveLater, which Close uses, does not take it away at once.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
