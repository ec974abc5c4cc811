// The character sheet's construction, its keys and buttons, the level-ups
// it starts and the party-member switching.
#include "gui/ingame/CQVGuiInGameCharacter.h"

#include <cstdio>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "exobase/Quaternion.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiLevelUpCharGen.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiScriptSelect.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// Names of resources loaded by the constructor: the layout for the controls, and the room and
// light models for the 3D view.
constexpr const char* kLayoutName = "character";
constexpr const char* kRoomModel = "gui3D_room";
constexpr const char* kLightModel = "charrec_light";
constexpr std::int32_t kSoundAccept = 0;
constexpr std::int32_t kSoundSwitch = 1;
constexpr std::int32_t kEventSecondAccept = 45;
constexpr std::int32_t kEventClose = 46;
constexpr std::int32_t kEventMenuBack = 223;
constexpr std::int32_t kEventTurnLeft = 59;
constexpr std::int32_t kEventTurnRight = 60;
constexpr std::int32_t kGlyphOffset = -30;
// Index of the last row of the experience table, since rows count from 0. GetLevelReached stops
// here and so never asks for a row beyond the table.
constexpr std::int32_t kMaxLevel = CQVRules::kExperienceLevels - 1;

// Tags of the abilities in the sheet's order: score, caption, modifier.
struct AbilityTags {
    const char* score;
    const char* caption;
    const char* modifier;
};
// The position in this table is the index of the ability in m_scores, m_abilityCaptions and
// m_modifiers: 0 is strength, 1 wisdom, 5 dexterity. Code that fills those arrays has to use the
// same order, or values land beside the wrong captions.
constexpr AbilityTags kAbilityTags[CQVGuiInGameCharacter::kAbilityCount] = {
    {"LBL_STR", "LBL_STRENGTH", "LBL_STR_MOD"},     {"LBL_WIS", "LBL_WISDOM", "LBL_WIS_MOD"},
    {"LBL_CHA", "LBL_CHARISMA", "LBL_CHA_MOD"},     {"LBL_INT", "LBL_INTELLIGENCE", "LBL_INT_MOD"},
    {"LBL_CON", "LBL_CONSTITUTION", "LBL_CON_MOD"}, {"LBL_DEX", "LBL_DEXTERITY", "LBL_DEX_MOD"},
};
// First the caption's tag, then the value's. The row is the index in m_saveCaptions and m_saves: 0
// fortitude, 1 reflex, 2 will.
constexpr const char* kSaveTags[CQVGuiInGameCharacter::kSaveCount][2] = {
    {"LBL_FORTITUDE", "LBL_FORTITUDE_STAT"}, {"LBL_REFLEX", "LBL_REFLEX_STAT"}, {"LBL_WILL", "LBL_WILL_STAT"}};

// Null when the panel has no director or the director has no client, so callers test the result
// before using it.
CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

} // namespace

// Runs in three stages: bind members to the controls of the layout, build the 3D view around the
// preview creature, then wire up handlers and focus. The preview is made in the initialiser list
// and lives as long as the sheet. The level-up panel is not made here; OpenLevelUp makes one each
// time it is needed.
CQVGuiInGameCharacter::CQVGuiInGameCharacter(CQVGuiDirector* director)
    : CQVGuiPanel(director), m_preview(std::make_unique<CQVCCreature>())
{
    // Every BindControl call has to stand between this and ReleaseLayout, because the tags are
    // looked up in the loaded layout.
    LoadLayout(kLayoutName);
    const std::pair<CQVGuiLabel*, const char*> labels[] = {
        {&m_name, "LBL_NAME"},
        {&m_classCaption, "LBL_CLASS"},
        {&m_levelCaption, "LBL_LEVEL"},
        {&m_class1, "LBL_CLASS1"},
        {&m_level1, "LBL_LEVEL1"},
        {&m_class2, "LBL_CLASS2"},
        {&m_level2, "LBL_LEVEL2"},
        {&m_vitalityCaption, "LBL_VITALITY"},
        {&m_defenseCaption, "LBL_DEFENSE"},
        {&m_forceCaption, "LBL_FORCE"},
        {&m_vitalityStat, "LBL_VITALITY_STAT"},
        {&m_defenseStat, "LBL_DEFENSE_STAT"},
        {&m_forceStat, "LBL_FORCE_STAT"},
        {&m_experienceCaption, "LBL_EXPERIENCE"},
        {&m_experienceStat, "LBL_EXPERIENCE_STAT"},
        {&m_nextLevel, "LBL_NEXT_LEVEL"},
        {&m_neededXp, "LBL_NEEDED_XP"},
        {&m_more, "LBL_MORE"},
        {&m_bevel, "LBL_BEVEL"},
        {&m_bevel2, "LBL_BEVEL2"},
        {&m_adorn, "LBL_ADORN"},
        {&m_light, "LBL_LIGHT"},
        {&m_dark, "LBL_DARK"},
    };
    for (const auto& [label, tag] : labels)
        BindControl(label, tag, true);
    for (std::size_t ability = 0; ability < kAbilityCount; ++ability) {
        BindControl(&m_scores[ability], kAbilityTags[ability].score, true);
        BindControl(&m_abilityCaptions[ability], kAbilityTags[ability].caption, true);
        BindControl(&m_modifiers[ability], kAbilityTags[ability].modifier, true);
    }
    for (std::size_t save = 0; save < kSaveCount; ++save) {
        BindControl(&m_saveCaptions[save], kSaveTags[save][0], true);
        BindControl(&m_saves[save], kSaveTags[save][1], true);
    }
    for (std::int32_t index = 0; index < kEffectIcons; ++index) {
        char tag[16];
        // Layout tags count from 1 and the array from 0: m_effectIcons[0] binds to LBL_GOOD1. The
        // prefix takes 8 of the 16 bytes, which leaves room for the digits and the final zero.
        std::snprintf(tag, sizeof tag, "LBL_GOOD%d", index + 1);
        BindControl(&m_effectIcons[static_cast<std::size_t>(index)], tag, true);
        // The icons start hidden, so none shows before there is an effect to display.
        m_effectIcons[static_cast<std::size_t>(index)].SetVisible(false);
    }
    BindControl(&m_alignment, "SLD_ALIGN", true);
    BindControl(&m_modelView, "LBL_3DCHAR", true);
    BindControl(&m_turn, "BTN_3DCHAR", true);
    const std::pair<CQVGuiButton*, const char*> buttons[] = {
        {&m_auto, "BTN_AUTO"},          {&m_levelUp, "BTN_LEVELUP"},      {&m_change1, "BTN_CHANGE1"},
        {&m_change2, "BTN_CHANGE2"},    {&m_charLeft, "BTN_CHARLEFT"},    {&m_charRight, "BTN_CHARRIGHT"},
        {&m_exit, "BTN_EXIT"},          {&m_scripts, "BTN_SCRIPTS"},
    };
    for (const auto& [button, tag] : buttons)
        BindControl(button, tag, true);
    ReleaseLayout();

    m_charLeft.SetFocusable(false);
    m_charRight.SetFocusable(false);
    m_charLeft.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameCharacter::OnCharLeftButton);
    m_charRight.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameCharacter::OnCharRightButton);
    // One arrow picture serves both: the right one is turned round.
    m_charRight.GetBorder().GetStyle().SetFillRotation(180.0f);
    m_charRight.GetHilightBorder().GetStyle().SetFillRotation(180.0f);
    m_more.SetVisible(false);

    // The turn button works on the repeating speed presses instead of kAccept, so holding it keeps
    // turning the model. The two speed events turn it in opposite directions.
    m_turn.SetEventHandler(GuiEvent::kSpeedPress, this, &CQVGuiInGameCharacter::OnTurnLeft);
    m_turn.SetEventHandler(GuiEvent::kSpeedAltPress, this, &CQVGuiInGameCharacter::OnTurnRight);
    m_turn.SetRepeatInterval(kTurnRepeat);
    // The initial delay equals the repeat interval, so the second step follows the first after the
    // same wait as all later ones.
    m_turn.SetInitialDelay(kTurnRepeat);

    CQVGuiScene& scene = m_modelView.GetScene();
    // The room is built at the origin with a default orientation. A view without a scene skips
    // this.
    if (Scene* const world = scene.GetScene())
        world->BuildRooms(kRoomModel, Vector{0.0f, 0.0f, 0.0f}, Quaternion{});
    if (Gob* const light = scene.AddModel(kLightModel, -1)) {
        if (Camera* const camera = scene.GetCamera()) {
            // The camera takes its place from the "camerahook" part of the light model, so that
            // model sets the viewpoint as well. If the model fails to load, the camera is neither
            // attached nor given its field of view.
            camera->AttachToPart(light, "camerahook", Gob::kAttach);
            camera->SetFieldOfView(CQVCCreature::kGuiFieldOfView);
        }
    }
    // Made once and kept for the life of the sheet; opening it later only sets its creature and
    // adds it to the director.
    m_scriptSelect = std::make_unique<CQVGuiScriptSelect>(director);

    m_auto.GetCaption().GetStyle().SetPulsing(true);
    m_levelUp.GetCaption().GetStyle().SetPulsing(true);
    m_auto.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameCharacter::OnAutoLevelButton);
    m_levelUp.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameCharacter::OnLevelUpButton);
    m_change1.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameCharacter::OnChangeMemberButton);
    m_change2.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameCharacter::OnChangeMemberButton);
    // The handler is a method of the base panel, so the target is passed as a base pointer to
    // match it.
    m_exit.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_scripts.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this),
                              &CQVGuiPanel::HandleControlEvent41);
    // These controls stay out of keyboard and gamepad focus, which leaves the two level-up buttons
    // as the places focus can move between.
    for (CQVGuiControl* const control :
         std::initializer_list<CQVGuiControl*>{&m_change1, &m_change2, &m_exit, &m_scripts, &m_alignment, &m_turn})
        control->SetFocusable(false);
    for (CQVGuiButton* const button : {&m_change1, &m_change2}) {
        button->SetHelpStrRef(kChangeHelpStrRef);
        // Neither change button stands for a party member until the switcher has been refreshed.
        button->SetUserValue(PartyMemberSwitcher::kMemberNone);
    }
    // Gives the first change button the action that HandleInputEvent answers with ShowNextMember.
    m_change1.SetKeyAction(kNextLeaderAction);
    m_auto.SetFocusable(true);
    m_levelUp.SetFocusable(true);
    // With only two stops, up and down both lead to the other button, so focus goes round in
    // either direction.
    for (const std::int32_t direction : {CQVGuiNavigable::kUp, CQVGuiNavigable::kDown}) {
        m_auto.SetNeighbor(direction, &m_levelUp);
        m_levelUp.SetNeighbor(direction, &m_auto);
    }
    SetFocusedControl(&m_auto, false);
    AddGamepadGlyphToCaption(m_scripts, 'x');
    const CQVGuiExtent change = m_change1.GetExtent();
    m_leaderGlyph.AttachTo(*this, 'y', change.left, change.top, kGlyphOffset, kGlyphOffset);
}

CQVGuiInGameCharacter::~CQVGuiInGameCharacter()
{
    // The director refers to its panels by plain pointer, so both are taken out of it before they
    // are destroyed. Otherwise it would go on using freed panels.
    if (CQVGuiDirector* const director = GetDirector()) {
        for (CQVGuiPanel* const panel :
             {static_cast<CQVGuiPanel*>(m_scriptSelect.get()), static_cast<CQVGuiPanel*>(m_levelUpPanel.get())}) {
            if (panel != nullptr && director->HasPanel(panel) != 0)
                director->RemovePanel(panel);
        }
    }
    // The level-up panel holds a plain pointer to the preview creature, so it has to go while the
    // preview still exists.
    m_levelUpPanel.reset();
    m_scriptSelect.reset();
    // The preview's model belongs to it, not to the view's scene.
    if (m_preview->GetScene() != nullptr)
        m_preview->AttachToScene(nullptr);
}

void CQVGuiInGameCharacter::Draw(float timeStep)
{
    // Refreshed on each draw and before the base draws, so a change in the creature appears in the
    // same frame without anyone notifying the sheet.
    RefreshStatistics();
    CQVGuiPanel::Draw(timeStep);
}

CQVCCreature* CQVGuiInGameCharacter::GetShownCreature() const
{
    // The switcher decides who is shown, in the party and in NPC browsing alike. The result can be
    // null.
    return m_switcher.GetShownCreature();
}

CQVSCreature* CQVGuiInGameCharacter::GetShownServerCreature() const
{
    CQVCCreature* const creature = GetShownCreature();
    return creature != nullptr ? creature->GetServerCreature() : nullptr;
}

void CQVGuiInGameCharacter::OnActivate()
{
    // The reset comes first because GetShownCreature answers from the switcher; refreshing earlier
    // could use the choice left from the last visit.
    m_switcher.Reset();
    RefreshStatistics();
    RefreshMemberButtons();
    CQVGuiPanel::OnActivate();
}

void CQVGuiInGameCharacter::OnDeactivate()
{
    // The next refresh poses the model again.
    m_posed = nullptr;
    CQVGuiPanel::OnDeactivate();
}

void CQVGuiInGameCharacter::RefreshMemberButtons()
{
    m_switcher.Refresh(true);
}

void CQVGuiInGameCharacter::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The sheet acts on presses only, but the base panel below receives each event, releases and
    // handled keys included.
    if (pressed) {
        CQVGuiDirector* const director = GetDirector();
        CClientExoApp* const client = ClientOf(*this);
        switch (event) {
        case GuiEvent::kCancel:
        case kEventSecondAccept:
        case kEventClose:
        case kEventMenuBack:
            if (client != nullptr)
                client->CloseInGameMenuToGame();
            break;
        case GuiEvent::kEvent41:
            if (director != nullptr) {
                director->PlayGuiSound(kSoundAccept);
                // Scripts are offered for the party leader, member 0, whoever the sheet shows.
                // While browsing NPCs the leader is left null, so the sound plays but no panel
                // opens.
                CQVCCreature* const leader = m_switcher.IsNpcBrowse() || client == nullptr || client->GetCore() == nullptr
                                                 ? nullptr
                                                 : client->GetCreatureById(client->GetCore()->party.GetMemberId(0));
                if (leader != nullptr) {
                    // The script panel works with server ids, while the leader found here is a
                    // client creature, so its id is converted first.
                    m_scriptSelect->SetCreature(CServerExoApp::ServerIdFromClientId(leader->GetId()));
                    director->AddPanel(m_scriptSelect.get(),
                                       CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
                }
            }
            break;
        case GuiEvent::kEvent42:
        case kNextLeaderAction:
            ShowNextMember();
            break;
        case kEventTurnLeft:
            TurnModel(-kTurnStep);
            break;
        case kEventTurnRight:
            TurnModel(kTurnStep);
            break;
        default:
            break;
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

// Steps to the next member by key. Browsing moves the switcher alone; otherwise the party's leader
// really changes. The buttons are refreshed in both cases.
void CQVGuiInGameCharacter::ShowNextMember()
{
    if (CQVGuiDirector* const director = GetDirector())
        director->PlayGuiSound(kSoundSwitch);
    if (m_switcher.IsNpcBrowse()) {
        m_switcher.BrowseNext();
    } else if (CClientExoApp* const client = ClientOf(*this)) {
        client->CyclePartyLeader(0, 0, 1);
    }
    RefreshMemberButtons();
}

void CQVGuiInGameCharacter::OnChangeMemberButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    CClientExoApp* const client = ClientOf(*this);
    if (!m_switcher.IsNpcBrowse()) {
        // The second change button moves the leader on by 2 places and the first by 1. With leader
        // A followed by B and C, the first asks for B and the second for C. A refused change
        // returns before the sound and the refresh.
        if (client == nullptr || !client->CyclePartyLeader(0, 0, control == &m_change2 ? 2 : 1))
            return;
    } else if (!m_switcher.BrowseTo(control)) {
        return;
    }
    if (CQVGuiDirector* const director = GetDirector())
        director->PlayGuiSound(kSoundSwitch);
    RefreshMemberButtons();
}

void CQVGuiInGameCharacter::OnCharLeftButton(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        m_switcher.ScrollLeft();
}

void CQVGuiInGameCharacter::OnCharRightButton(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        m_switcher.ScrollRight();
}

void CQVGuiInGameCharacter::OnTurnLeft(CQVGuiControl* control)
{
    (void)control;
    TurnModel(-kTurnStep);
}

void CQVGuiInGameCharacter::OnTurnRight(CQVGuiControl* control)
{
    (void)control;
    TurnModel(kTurnStep);
}

void CQVGuiInGameCharacter::TurnModel(float degrees)
{
    // The step is applied to the orientation the preview has now, so turns add up: three presses
    // to the right turn it by 3 * kTurnStep, and one to the left takes one step back.
    const Quaternion turn = QuaternionFromEulerDegrees(degrees, 0.0f, 0.0f);
    m_preview->SetOrientation(RotateVector(turn, m_preview->GetOrientation()));
}

// True only with an in-game director that reports a level-up and while the core's leaderChanged is
// 0. True also guarantees a client with a core, which OpenLevelUp relies on when it uses the
// client without a test of its own.
bool CQVGuiInGameCharacter::CanStartLevelUp() const
{
    CClientExoApp* const client = ClientOf(*this);
    const CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr && inGame->IsLevelUpAvailable() && client->GetCore() != nullptr &&
           client->GetCore()->leaderChanged == 0;
}

// Returns 1 when the panel was opened and 0 when no level-up can start now. A nonzero fromScript
// makes the panel return to the game when it closes; 0 returns to this sheet.
std::int32_t CQVGuiInGameCharacter::OpenLevelUp(std::int32_t fromScript)
{
    CQVGuiDirector* const director = GetDirector();
    CClientExoApp* const client = ClientOf(*this);
    if (!CanStartLevelUp() || director == nullptr)
        return 0;
    RefreshStatistics();
    // The assignment below destroys the earlier panel, so the director has to let go of it first.
    if (m_levelUpPanel != nullptr && director->HasPanel(m_levelUpPanel.get()) != 0)
        director->RemovePanel(m_levelUpPanel.get());
    // The panel borrows the sheet's preview creature and does not own it. RestoreModelView puts
    // the model back into the sheet's own view.
    m_levelUpPanel = std::make_unique<CQVGuiLevelUpCharGen>(director, client->GetPlayerCreatureId(), m_preview.get());
    m_levelUpPanel->SetOpener(this);
    m_levelUpPanel->SetReturnInputMode(fromScript == 0 ? CQVGuiLevelUpCharGen::kReturnToSheet
                                                       : CQVGuiLevelUpCharGen::kReturnToGame);
    director->AddPanel(m_levelUpPanel.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
    return 1;
}

void CQVGuiInGameCharacter::RestoreModelView()
{
    CQVGuiScene& scene = m_modelView.GetScene();
    // Uses the sheet's scene and camera with the body view, whatever scene the preview was in
    // before.
    m_preview->PlaceInGuiScene(scene.GetScene(), scene.GetCamera(), CQVCCreature::kGuiBodyView);
}

void CQVGuiInGameCharacter::OnLevelUpButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || !CanStartLevelUp())
        return;
    if (CQVGuiDirector* const director = GetDirector())
        director->PlayGuiSound(kSoundAccept);
    OpenLevelUp(0);
}

void CQVGuiInGameCharacter::OnAutoLevelButton(CQVGuiControl* control)
{
    // The test for an available level-up is made here; AskAutoLevelUp itself checks only that
    // there is a director and a leader.
    if (!control->GetLastPressed() || !CanStartLevelUp())
        return;
    if (CQVGuiDirector* const director = GetDirector())
        director->PlayGuiSound(kSoundAccept);
    AskAutoLevelUp();
}

// The level that the experience is enough for, always at least level + 1. Each further row the
// experience meets adds one: from level 4, with rows 5 and 6 met and row 7 not, the result is 7.
// Without rules it is simply level + 1. Callers must already know that a level-up is due, since
// the first step is not tested.
std::int32_t CQVGuiInGameCharacter::GetLevelReached(std::int32_t level, std::uint32_t experience)
{
    const CQVRules* const rules = GetRules();
    std::int32_t reached = level + 1;
    // Past the table's last row every level would seem passed.
    while (rules != nullptr && reached < kMaxLevel && experience >= rules->GetExperienceForLevel(reached))
        ++reached;
    return reached;
}

void CQVGuiInGameCharacter::AskAutoLevelUp()
{
    CQVGuiDirector* const director = GetDirector();
    CClientExoApp* const client = ClientOf(*this);
    CQVCCreature* const leader = client != nullptr && client->GetCore() != nullptr
                                     ? client->GetCreatureById(client->GetCore()->party.GetMemberId(0))
                                     : nullptr;
    CTlkTable* const talk = GetTlkTable();
    if (director == nullptr || leader == nullptr)
        return;
    const std::int32_t level = leader->GetStats().GetTotalLevel();
    const std::int32_t reached = GetLevelReached(level, leader->GetStats().Experience);
    CExoText message;
    if (talk != nullptr) {
        // Token 0 is the present level and token 1 the level to be reached, such as 4 and 7. Both
        // must be stored before ExpandTokens puts them into the text. Without a talk table the box
        // still opens, with an empty message.
        talk->StoreCustomToken(0, CExoText(std::to_string(level).c_str()));
        talk->StoreCustomToken(1, CExoText(std::to_string(reached).c_str()));
        message = talk->GetText(kAutoLevelUpStrRef);
        talk->ExpandTokens(message);
    }
    CQVGuiMessageBox& box = director->GetMessageBox();
    box.SetAllowCancel(true);
    box.SetMessageText(message);
    // The answer arrives later through the callback; nothing is levelled up in this method.
    box.SetCallback(this, &CQVGuiInGameCharacter::OnAutoLevelConfirmed, nullptr);
    director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

void CQVGuiInGameCharacter::OnAutoLevelConfirmed(CQVGuiMessageBox& box, void* user)
{
    (void)user;
    if (!box.IsConfirmed())
        return;
    CClientExoApp* const client = ClientOf(*this);
    // The leader is looked up again instead of being kept from the question, because the box is
    // answered later and the creature might be gone by then. If there is no leader or no server
    // creature, the confirmation has no effect.
    CQVCCreature* const leader = client != nullptr && client->GetCore() != nullptr
                                     ? client->GetCreatureById(client->GetCore()->party.GetMemberId(0))
                                     : nullptr;
    if (CQVSCreature* const creature = leader != nullptr ? leader->GetServerCreature() : nullptr)
        creature->GetStatistics().AutoLevelUp(0);
}
