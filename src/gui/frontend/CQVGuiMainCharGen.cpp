/*
 * Shows a character under construction and switches between three sub-panels that edit it. The
 * constructor binds the labels, makes the sub-panels, gives them this hub and puts the creature's
 * model in a lit room; OnActivate then adds the first sub-panel as a modal panel. The statistics
 * live in the creature, which hub and sub-panels share, so the refresh methods reread it and
 * rewrite the labels. Close and Finish let the sub-panels go before the hub itself.
 */
#include "gui/frontend/CQVGuiMainCharGen.h"

#include "client/CQVCCreature.h"
#include "exobase/Quaternion.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiClassSelection.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiQuickOrCustomPanel.h"
#include "gui/frontend/CQVGuiQuickPanel.h"
#include "platform/DisplayMetrics.h"
#include "render/scene/Scene.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"

namespace {

constexpr const char* kLayoutName = "MAINCG";
constexpr const char* kRoomModel = "gui3D_room";
constexpr const char* kLightModel = "charrec_light";
// The values and their captions are drawn lighter than the titles.
constexpr float kValueAlpha = 0.7f;

// Indexed by Label, so the order must match the enum. The save values run will, reflex, fortitude
// (17 to 19), while their captions run fortitude, reflex, will (23 to 25).
constexpr const char* kLabelTags[CQVGuiMainCharGen::kLabelCount] = {
    "MAIN_TITLE_LBL", "LBL_NAME", "LBL_CLASS",
    "STR_LBL", "DEX_LBL", "CON_LBL", "INT_LBL", "WIS_LBL", "CHA_LBL",
    "STR_AB_LBL", "DEX_AB_LBL", "CON_AB_LBL", "INT_AB_LBL", "WIS_AB_LBL", "CHA_AB_LBL",
    "LBL_VIT", "LBL_DEF", "NEW_WILL_LBL", "NEW_REFL_LBL", "NEW_FORT_LBL",
    "LBL_BEVEL_L", "LBL_BEVEL_M", "LBL_BEVEL_R",
    "LBL_FORTITUDE", "LBL_REFLEX", "LBL_WILL",
    "PORTRAIT_LBL",
};

// Depends on the enum's order: 3 to 19 and 23 to 25 answer true, so title, name, class, bevels and
// portrait keep their own alpha.
bool DrawnLighter(CQVGuiMainCharGen::Label label)
{
    using Hub = CQVGuiMainCharGen;
    return (label >= Hub::kStrCaption && label <= Hub::kFortitude) ||
           (label >= Hub::kFortitudeCaption && label <= Hub::kWillCaption);
}

// The class summary ("Scout (1)") up to its first bracket, keeping the
// blank before it; empty without one.
CExoText ClassTextOf(const CQVCCreatureStats& stats)
{
    const std::string summary = stats.GetClassDescription(' ').GetChars();
    const std::size_t bracket = summary.find('(');
    return bracket == std::string::npos ? CExoText() : CExoText(summary.substr(0, bracket).c_str());
}

CExoText Decimal(std::int32_t value)
{
    CExoText text;
    text.Format("%d", value);
    return text;
}

} // namespace

CQVGuiMainCharGen::CQVGuiMainCharGen(CQVGuiDirector* director, CQVCCreature* creature, CQVGuiClassSelection* owner)
    : CQVGuiPanel(director), m_creature(creature), m_owner(owner)
{
    // The class text is read once, here. SetCharacterName reuses it, so a class changed later
    // would not show.
    if (m_creature != nullptr)
        m_classText = ClassTextOf(m_creature->GetStats());
    LoadLayout(CExoText(kLayoutName));
    for (std::int32_t index = 0; index < kLabelCount; ++index) {
        CQVGuiLabel& label = m_labels[static_cast<std::size_t>(index)];
        if (index == kPortrait)
            BindControl(&m_modelView, "MODEL_LBL", true);
        BindControl(&label, GetLabelTag(static_cast<Label>(index)), true);
        if (DrawnLighter(static_cast<Label>(index)))
            label.GetText().GetStyle().SetAlpha(kValueAlpha);
    }
    ReleaseLayout();

    m_quickOrCustomPanel = new CQVGuiQuickOrCustomPanel(director, creature);
    m_quickPanel = new CQVGuiQuickPanel(director, creature);
    m_customPanel = new CQVGuiCustomPanel(director, creature);
    m_quickOrCustomPanel->SetHub(this);
    m_quickPanel->SetHub(this);
    m_customPanel->SetHub(this);
    int width = 0;
    int height = 0;
    Zel::GetGameScreenSize(&width, &height);
    // A width of 1280 gives (1280 - 1024) / 2 = 128, added to the left edge of the three
    // sub-panels. At 1024 or less they stay where their layouts put them.
    if (width > kLayoutWidth) {
        const std::int32_t shift = (width - kLayoutWidth) / 2;
        for (CQVGuiPanel* panel : {static_cast<CQVGuiPanel*>(m_quickOrCustomPanel),
                                   static_cast<CQVGuiPanel*>(m_quickPanel), static_cast<CQVGuiPanel*>(m_customPanel)}) {
            CQVGuiExtent extent = panel->GetExtent();
            extent.left += shift;
            panel->SetExtent(extent);
        }
    }
    // This records the choice alone; the panel goes onto the director in OnActivate.
    m_activeSubPanel = kQuickOrCustom;
    // An empty name leaves the name label blank, but the call also puts the class text on its
    // label.
    SetCharacterName(CExoText());
    ShowPortrait();

    CQVGuiScene& scene = m_modelView.GetScene();
    // The room is the scene's own: its light lights the model.
    if (Scene* const world = scene.GetScene())
        world->BuildRooms(kRoomModel, Vector{0.0f, 0.0f, 0.0f}, Quaternion{});
    Gob* light = scene.AddModel(kLightModel, -1);
    if (m_creature != nullptr)
        m_creature->SetupGuiScene(scene.GetScene(), scene.GetCamera(), light, nullptr);
    PlaceModel();
}

// After Close the three pointers are null, so the deletes here do nothing and no sub-panel is
// deleted twice.
CQVGuiMainCharGen::~CQVGuiMainCharGen()
{
    // Steps still held (the program quits with the hub open) go with it.
    for (CQVGuiPanel* panel : {static_cast<CQVGuiPanel*>(m_customPanel),
                               static_cast<CQVGuiPanel*>(m_quickOrCustomPanel), static_cast<CQVGuiPanel*>(m_quickPanel)})
        delete panel;
    // The creature's model belongs to its creature, not to the room.
    if (m_creature != nullptr && m_creature->GetScene() == m_modelView.GetScene().GetScene())
        m_creature->AttachToScene(nullptr);
}

// An index below zero or past the table gives an empty string instead of a read outside the array.
const char* CQVGuiMainCharGen::GetLabelTag(Label label)
{
    return label >= 0 && label < kLabelCount ? kLabelTags[label] : "";
}

// Gives null for kNoSubPanel and unknown numbers, and after Close for the three known numbers too,
// so callers must test the result.
CQVGuiPanel* CQVGuiMainCharGen::SubPanel(std::int32_t subPanel) const
{
    switch (subPanel) {
    case kQuickOrCustom:
        return m_quickOrCustomPanel;
    case kQuick:
        return m_quickPanel;
    case kCustom:
        return m_customPanel;
    default:
        return nullptr;
    }
}

void CQVGuiMainCharGen::SetLabelText(Label label, const CExoText& text)
{
    GetLabel(label).GetText().GetStyle().SetText(text);
}

void CQVGuiMainCharGen::ShowPortrait()
{
    const CResName portrait = m_creature != nullptr ? m_creature->GetStats().GetPortraitResName(0) : CResName();
    GetLabel(kPortrait).GetBorder().GetStyle().SetFill(portrait, false);
    SetLabelText(kPortrait, CExoText());
}

void CQVGuiMainCharGen::PlaceModel()
{
    if (m_creature == nullptr)
        return;
    CQVGuiScene& scene = m_modelView.GetScene();
    m_creature->PlaceInGuiScene(scene.GetScene(), scene.GetCamera(), CQVCCreature::kGuiBodyView);
}

// Going from 1 to 2 pops the modal panel, removes the choice panel, adds the quick panel as modal
// and stores 2. A number without a panel still takes the current one away and leaves kNoSubPanel.
// From that state no later call adds a panel, because there is no current one to replace.
void CQVGuiMainCharGen::SetActiveSubPanel(std::int32_t subPanel)
{
    if (subPanel == m_activeSubPanel || m_director == nullptr)
        return;
    m_director->PopModalPanel();
    CQVGuiPanel* current = SubPanel(m_activeSubPanel);
    if (current == nullptr) {
        m_activeSubPanel = kNoSubPanel;
        return;
    }
    m_director->RemovePanel(current);
    CQVGuiPanel* next = SubPanel(subPanel);
    if (next == nullptr) {
        m_activeSubPanel = kNoSubPanel;
        return;
    }
    // While AddPanel runs, m_activeSubPanel still holds the old number.
    m_director->AddPanel(next, CQVGuiDirector::kAddModal, true);
    m_activeSubPanel = subPanel;
}

void CQVGuiMainCharGen::SetCharacterName(const CExoText& name)
{
    m_characterName = name;
    SetLabelText(kName, m_characterName);
    SetLabelText(kClass, m_classText);
}

void CQVGuiMainCharGen::RefreshPortraitAndModel()
{
    ShowPortrait();
    if (m_creature == nullptr)
        return;
    CQVCCreature::AppearanceRecord record = m_creature->GetAppearanceRecord();
    // The appearance in the statistics is the one that counts here: it goes into the creature's
    // record, and the record is stored, before body and head are rebuilt.
    record.appearance = m_creature->GetStats().AppearanceType;
    m_creature->SetAppearanceRecord(record);
    m_creature->ApplyAppearanceChange(CQVCCreature::kRebuildBody | CQVCCreature::kRebuildHead);
    CQVGuiScene& scene = m_modelView.GetScene();
    m_creature->PlaceInGuiScene(scene.GetScene(), scene.GetCamera(), CQVCCreature::kGuiBodyView);
}

// Needs a creature: m_creature is not tested here, so callers do it first.
void CQVGuiMainCharGen::RecomputeSaves()
{
    CQVCCreatureStats& stats = m_creature->GetStats();
    stats.RecomputeFortitude();
    stats.RecomputeWill();
    stats.RecomputeReflex();
}

void CQVGuiMainCharGen::RefreshStatistics()
{
    if (m_creature == nullptr)
        return;
    CQVCCreatureStats& stats = m_creature->GetStats();
    RecomputeSaves();
    const std::uint8_t scores[] = {stats.Str, stats.Dex, stats.Con, stats.Int, stats.Wis, stats.Cha};
    // Works because kStrValue to kChaValue follow each other in the order of scores: index 2
    // writes constitution to kConValue.
    for (std::int32_t index = 0; index < 6; ++index)
        SetLabelText(static_cast<Label>(kStrValue + index), Decimal(scores[index]));

    // With a dexterity modifier of 2, a bonus of 0 and one class that gives 4, the sum is 10 + 2 +
    // 0 + 4 = 16. The cast reads the bonus as a signed byte, so it can also lower the result.
    std::int32_t armourClass = 10 + CQVCCreatureStats::GetAbilityModifier(stats.AdjustedDex) +
                               static_cast<std::int8_t>(stats.DexModBonus);
    const CQVRules* rules = GetRules();
    // Both limits are needed: ClassCount ends the loop at the filled slots, and kClassSlotCount
    // keeps it inside the array. A class without an entry in the rules adds nothing.
    for (std::uint8_t slot = 0; slot < stats.ClassCount && slot < CQVCCreatureStats::kClassSlotCount; ++slot) {
        const CQVCCreatureStats::ClassSlot& classSlot = stats.Classes[slot];
        if (const CQVClass* entry = rules != nullptr ? rules->GetClass(classSlot.ClassId) : nullptr)
            armourClass += entry->GetArmorClassBonus(classSlot.ClassLevel);
    }
    // The result is stored in the creature as well as shown, so a refresh changes the statistics.
    stats.ArmorClass = static_cast<std::int16_t>(armourClass);
    // The constitution modifier is added once to the hit dice total, not once for each level.
    const std::int32_t vitality = stats.GetHitDiceTotal() + CQVCCreatureStats::GetAbilityModifier(stats.AdjustedCon);
    SetLabelText(kVitality, Decimal(vitality));
    SetLabelText(kDefence, Decimal(stats.ArmorClass));
    SetLabelText(kFortitude, Decimal(stats.Fortitude));
    SetLabelText(kReflex, Decimal(stats.Reflex));
    SetLabelText(kWill, Decimal(stats.Will));
}

void CQVGuiMainCharGen::ResetCharacter()
{
    for (std::int32_t index = kStrValue; index <= kChaValue; ++index)
        SetLabelText(static_cast<Label>(index), CExoText());
    if (m_creature != nullptr) {
        CQVCLevelUpStats& stats = m_creature->GetStats();
        constexpr std::uint8_t kStart = CQVCLevelUpStats::kStartingAbility;
        stats.SetBaseStrength(kStart);
        stats.SetBaseIntelligence(kStart);
        stats.SetBaseWisdom(kStart);
        stats.SetBaseConstitution(kStart);
        stats.SetBaseDexterity(kStart, 0);
        stats.SetBaseCharisma(kStart);
        // Comes after the base scores are set back, so that the saves are worked out from the
        // reset character.
        RecomputeSaves();
    }
    // These labels go blank instead of showing the reset values; the next RefreshStatistics fills
    // them again.
    for (Label label : {kDefence, kFortitude, kReflex, kVitality, kWill})
        SetLabelText(label, CExoText());
    if (m_creature != nullptr)
        m_creature->GetStats().ResetChoices();
}

void CQVGuiMainCharGen::ReleaseSubPanel(CQVGuiPanel* panel)
{
    if (panel == nullptr)
        return;
    // Deleting a panel the director still holds would leave the director with a dangling pointer,
    // so such a panel is marked and goes later.
    if (m_director != nullptr && m_director->HasPanel(panel) != 0) {
        panel->DeleteLater();
        return;
    }
    delete panel;
}

void CQVGuiMainCharGen::Close()
{
    if (m_director != nullptr)
        m_director->PopModalPanel();
    ReleaseSubPanel(m_customPanel);
    ReleaseSubPanel(m_quickOrCustomPanel);
    ReleaseSubPanel(m_quickPanel);
    // The destructor deletes whatever these pointers still hold, so they are cleared to keep a
    // released panel from being deleted a second time.
    m_customPanel = nullptr;
    m_quickOrCustomPanel = nullptr;
    m_quickPanel = nullptr;
    m_activeSubPanel = kNoSubPanel;
    if (m_director != nullptr)
        m_director->PopModalPanel();
    DeleteLater();
}

void CQVGuiMainCharGen::Finish()
{
    // The owner is copied first, so that the step after Close does not rely on the hub's members.
    CQVGuiClassSelection* owner = m_owner;
    Close();
    if (owner != nullptr)
        owner->StartNewGame();
}

void CQVGuiMainCharGen::Draw(float timeStep)
{
    if (m_creature != nullptr && HasFlags(CQVGuiPanelFlags::kVisible)) {
        CQVGuiScene& scene = m_modelView.GetScene();
        // If the creature was put in another scene since the last frame, its model is brought back
        // before the hub is drawn. A hidden hub leaves it where it is.
        if (m_creature->GetScene() != scene.GetScene())
            PlaceModel();
        m_creature->UpdateGuiIdleAnimation(timeStep);
    }
    CQVGuiPanel::Draw(timeStep);
}

void CQVGuiMainCharGen::OnActivate()
{
    // Once Close has cleared the pointer, an activation adds no sub-panel.
    if (m_director != nullptr && m_quickOrCustomPanel != nullptr)
        m_director->AddPanel(m_quickOrCustomPanel, CQVGuiDirector::kAddModal, true);
    CQVGuiPanel::OnActivate();
}
