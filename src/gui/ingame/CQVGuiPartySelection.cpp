/*
 * Lets the player pick which companions travel in the party and then makes the world match the
 * choice. Setup comes before the panel is shown, because OnActivate reads the forced members and
 * script mode it stores. OnActivate fills the entries from the server's party state and notes each
 * one's place in the client's formation; toggling afterwards changes only the entries and the pick
 * count. OnDone, a confirmed message box or a cancel ends in ApplySelection, which removes those
 * deselected, spawns those added, runs the exit script and restores the input mode. OnDeactivate
 * then despawns creatures that were loaded only to be shown.
 */
#include "gui/ingame/CQVGuiPartySelection.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "exobase/CExoSystem.h"
#include "game/CQVParty.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResTGA.h"
#include "resources/CResTPC.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

constexpr const char* kLayoutName = "partyselection";
constexpr std::int32_t kSoundAccept = 0;
constexpr std::int32_t kSoundClose = 5;
constexpr std::int32_t kPopSoundMode = 0;
// The alignment below which a companion's dark large portrait is shown.
constexpr std::int32_t kDarkSideBelow = 50;
constexpr float kSpawnRadius = 5.0f;
constexpr float kBevelTurn = 180.0f;

const Vector kHighlightColour{0.98f, 1.0f, 0.0f};
const Vector kSelectedColour{0.28f, 0.92f, 0.11f};
const Vector kActiveCaption{0.0f, 0.66f, 0.98f};
const Vector kActiveBorder{1.0f, 1.0f, 1.0f};
const Vector kDimCaption{0.0f, 0.33f, 0.49f};
const Vector kDimBorder{0.35f, 0.35f, 0.35f};

CServerExoApp* Server()
{
    return GetServerExoApp();
}

// Null when there is no server; the panel's methods test for that before they use it.
CQVSPartyState* PartyState()
{
    CServerExoApp* const server = Server();
    return server != nullptr ? &server->GetPartyState() : nullptr;
}

// Where a newcomer taking the formation's free place is spawned: that
// place's point on the leader's trail while its record holds a stored
// position, else the counter's place behind the player's character.
Vector SpawnPoint(const CQVParty& formation, std::int32_t freePlace, const CQVSCreature& player, std::int32_t place)
{
    // A record position equal to a default Vector counts as nothing stored, so the trail is used
    // only once the place has a real point on it.
    if (!(formation.GetFormationRecord(freePlace).position == Vector{}))
        return formation.GetPlacePoint(freePlace);
    // The larger of the two numbers wins: with free place 1 and counter 2 the newcomer is put at
    // place 2, so one that follows another does not fall back to a lower place.
    return formation.GetFormationPosition(player.GetPosition(), player.GetOrientation(), std::max(freePlace, place));
}

// A free spot within the spawn radius of the point for the creature; the
// point itself when none is found.
Vector SpotNear(CServerExoApp& server, ObjectId creature, const Vector& point)
{
    // The search writes its answer into spot, so on failure the untouched point is returned, not
    // whatever spot then holds.
    Vector spot = point;
    return server.FindPlacementNear(spot, creature, 1, point, kSpawnRadius) ? spot : point;
}

// Whether the newcomer could walk straight from the point to the spot in
// the area: a clear walk, or one that only a creature, or the walker's own
// size, stops.
bool WalksStraight(CQVSArea& area, CQVSCreature& newcomer, const Vector& from, const Vector& spot)
{
    CQVSPathSearch& walker = newcomer.GetPathSearch();
    // The area holds one current walker. It is set to the newcomer for this test alone and put
    // back straight after, so the area does not go on working with a creature that was merely
    // being tried out.
    CQVSPathSearch* const previous = area.GetCurrentWalker();
    area.SetCurrentWalker(&walker);
    const std::int32_t result = area.CheckStraightWalk(from, spot, &walker.personalSpace, 0, nullptr, walker.height);
    area.SetCurrentWalker(previous);
    return result == CQVSArea::kWalkReached || result == CQVSArea::kWalkCreature;
}

// Gets the creature for a companion slot, or null when the party has none to give or there is no
// server. With load 0 callers ask for a creature that is already there; with load 1 they have it
// brought in when it is not.
CQVSCreature* SlotCreature(CQVSPartyState& party, std::int32_t slot, std::int32_t load)
{
    CServerExoApp* const server = Server();
    const ObjectId id = party.FetchNPCCreature(slot, load, 0);
    return server != nullptr && id != kInvalidObjectId ? server->FindCreature(id) : nullptr;
}

void SetButtonLook(CQVGuiButton& button, bool active)
{
    button.GetCaption().GetStyle().SetColor(active ? kActiveCaption : kDimCaption);
    button.GetBorder().GetStyle().SetColour(active ? kActiveBorder : kDimBorder);
}

// True if the image exists in either of the two texture formats; false without a resource manager,
// so callers fall back to the plain name.
bool ImageExists(const CResName& name)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    return manager != nullptr && (manager->HasResource(name, CResTGA::kResourceType) ||
                                  manager->HasResource(name, CResTPC::kResourceType));
}

} // namespace

// Binds the controls to the layout by tag, which has to happen between LoadLayout and
// ReleaseLayout. Slot n uses the tags LBL_NAn, LBL_CHARn and BTN_NPCn, so slot 3 binds LBL_NA3,
// LBL_CHAR3 and BTN_NPC3.
CQVGuiPartySelection::CQVGuiPartySelection(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    char tag[16];
    for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
        CQVGuiPartySelectionButton& entry = GetEntry(slot);
        std::snprintf(tag, sizeof tag, "LBL_NA%d", slot);
        BindControl(&entry.notAvailable, CExoText(tag), true);
        std::snprintf(tag, sizeof tag, "LBL_CHAR%d", slot);
        BindControl(&entry.portrait, CExoText(tag), true);
        std::snprintf(tag, sizeof tag, "BTN_NPC%d", slot);
        BindControl(&entry, CExoText(tag), true);
        entry.SetEventHandler(GuiEvent::kEvent41, this, &CQVGuiPartySelection::OnToggleMember);
        entry.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiPartySelection::OnToggleMember);
        entry.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiPartySelection::OnMemberHighlighted);
        entry.SetEventHandler(GuiEvent::kUnhighlight, this, &CQVGuiPartySelection::OnMemberUnhighlighted);
        entry.GetHilightBorder().GetStyle().SetColour(kHighlightColour);
        entry.GetHilightBorder().GetStyle().SetPulsing(true, true, false);
        entry.Set(CQVGuiPartySelectionButton::kForced, false);
        // The slot number ties the entry to the same-numbered companion in the party state; every
        // later lookup goes through it.
        entry.slot = slot;
        entry.SetUserValue(slot);
        // The labels lie over the entry's frame; taps reach the entry.
        entry.notAvailable.SetPointerTransparent(true);
        entry.portrait.SetPointerTransparent(true);
    }
    BindControl(&m_count, "LBL_COUNT", true);
    BindControl(&m_name, "LBL_NPC_NAME", true);
    BindControl(&m_level, "LBL_NPC_LEVEL", true);
    BindControl(&m_largePortrait, "LBL_3D", true);
    BindControl(&m_title, "LBL_TITLE", true);
    BindControl(&m_available, "LBL_AVAILABLE", true);
    BindControl(&m_bevelLeft, "LBL_BEVEL_L", true);
    BindControl(&m_bevelRight, "LBL_BEVEL_R", true);
    BindControl(&m_bevelMiddle, "LBL_BEVEL_M", true);
    BindControl(&m_done, "BTN_DONE", true);
    BindControl(&m_back, "BTN_BACK", true);
    BindControl(&m_accept, "BTN_ACCEPT", true);
    ReleaseLayout();
    m_bevelRight.GetBorder().GetStyle().SetFillRotation(kBevelTurn);
    m_done.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiPartySelection::OnDone);
    m_done.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiPartySelection::OnDone);
    // The handler is a method of the base panel, so the target is passed as that class too.
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_accept.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiPartySelection::OnToggleMember);
    for (CQVGuiButton* const button : {&m_done, &m_back, &m_accept})
        button->SetFocusable(false);
    m_current = nullptr;
    m_scriptMode = 0;
    AddGamepadGlyphToCaption(m_done, 'a');
    // A radio entry sends the accept on its second press: done.
    for (CQVGuiPartySelectionButton& entry : m_entries)
        entry.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiPartySelection::OnDone);
}

CQVGuiPartySelection::~CQVGuiPartySelection() = default;

// Stores what the opener asked for; call it before the panel is activated. Script mode makes
// OnDone ask for confirmation and forbids cancelling, and the mode kept here is the input mode
// that ApplySelection restores.
void CQVGuiPartySelection::Setup(const Request& request)
{
    m_request = request;
    m_exitScript = request.script;
    // The name is later run as a script resource, so one that cannot be a resource name is cleared
    // in both copies. An empty name means that no script runs on exit.
    if (!m_exitScript.IsEmpty() && !CResName::IsPlainName(m_exitScript)) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "party selection's exit script is no resource name; dropped");
        m_exitScript = CExoText();
        m_request.script = CExoText();
    }
    m_scriptMode = request.fromScript != 0 ? 1 : 0;
    m_restoreMode = request.mode;
    SetForcedMembers(request.first, request.second);
}

// Marks up to two slots that must be in the party. A number outside the slot range, such as -1, is
// skipped, so one forced member or none can be given. Naming the same slot twice has the effect of
// naming it once. The marks stay until ApplySelection clears them.
void CQVGuiPartySelection::SetForcedMembers(std::int32_t first, std::int32_t second)
{
    for (const std::int32_t slot : {first, second}) {
        if (slot < 0 || slot >= kSlotCount)
            continue;
        GetEntry(slot).Set(CQVGuiPartySelectionButton::kForced, true);
        m_forced = 1;
    }
}

// Finds the entry by address, and returns null for a control that is not one of the entries.
CQVGuiPartySelectionButton* CQVGuiPartySelection::EntryOf(CQVGuiControl* control)
{
    for (CQVGuiPartySelectionButton& entry : m_entries) {
        if (&entry == control)
            return &entry;
    }
    return nullptr;
}

// Sets the entry's selected flag together with its frame. It leaves m_picked alone, so a caller
// that changes the selection has to adjust the count itself. An unselected entry's normal frame is
// made fully transparent, which is why its colour need not be reset.
void CQVGuiPartySelection::SetEntryLook(CQVGuiPartySelectionButton& entry, bool selected)
{
    entry.selected = selected ? 1 : 0;
    CQVGuiBorderInfo& normal = entry.GetBorder().GetStyle();
    normal.SetAlpha(selected ? 1.0f : 0.0f);
    if (selected)
        normal.SetColour(kSelectedColour);
    CQVGuiBorderInfo& highlight = entry.GetHilightBorder().GetStyle();
    highlight.SetColour(selected ? kSelectedColour : kHighlightColour);
    highlight.SetPulsing(true, true, false);
}

void CQVGuiPartySelection::RefreshCount()
{
    // Shows how many places are left, not how many are taken, so it must be called after each
    // change of m_picked.
    m_count.GetText().GetStyle().SetText(CExoText(std::to_string(kMaxPicks - m_picked).c_str()));
}

// Shows a text in the director's shared message box. With confirm set, closing the box calls
// OnConfirmClosed, which applies the selection if OK was chosen.
void CQVGuiPartySelection::ShowMessage(std::uint32_t stringRef, bool allowCancel, bool confirm)
{
    CQVGuiDirector* const director = GetDirector();
    if (director == nullptr)
        return;
    CQVGuiMessageBox& box = director->GetMessageBox();
    box.SetAllowCancel(allowCancel);
    // The box is shared, so a plain notice has to clear the callback; otherwise one set by an
    // earlier confirmation would run when the notice closes. The null arguments cannot tell the
    // compiler the target type, hence the explicit template argument.
    if (confirm)
        box.SetCallback(this, &CQVGuiPartySelection::OnConfirmClosed, nullptr);
    else
        box.SetCallback<CQVGuiPartySelection>(nullptr, nullptr, nullptr);
    box.SetMessageStrRef(stringRef);
    director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

void CQVGuiPartySelection::UpdateAcceptButton(bool adding)
{
    CQVGuiDirector* const director = GetDirector();
    const std::uint32_t caption = adding ? kAddStrRef : kRemoveStrRef;
    m_accept.GetCaption().GetStyle().SetText(director != nullptr ? director->GetTalkTableText(caption) : CExoText());
    // Removing is possible at any count, adding only while fewer than two are picked. With two
    // picked, the button is bright on a selected entry and dim on an unselected one.
    SetButtonLook(m_accept, !adding || m_picked <= 1);
    AddGamepadGlyphToCaption(m_accept, 'x');
}

// Rebuilds every entry from the party state each time the panel opens. It loads creatures that are
// not in the world for their portraits and clears their keep flag, so that OnDeactivate can take
// them away again.
void CQVGuiPartySelection::OnActivate()
{
    CQVGuiDirector* const director = GetDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    CQVSPartyState* const party = PartyState();
    SetButtonLook(m_back, m_scriptMode == 0 && m_forced == 0);
    // Without forced members the count starts from the present party, and the loop below only
    // marks its members as selected. With forced members it starts at 0 and the loop adds one for
    // each available forced entry, so present members who are not forced start unselected.
    m_picked = m_forced != 0 || party == nullptr ? 0 : party->GetMemberCount();
    CQVParty* const formation = client != nullptr ? &client->GetCore()->party : nullptr;
    if (formation != nullptr) {
        // The player's own creature is made leader if it stands at any place but 0. This comes
        // before the loop, so the places noted in partyPosition are those after the change of
        // leader.
        const std::int32_t own = formation->IndexOfMember(formation->GetPlayerCreatureId());
        if (own > 0)
            formation->HandLeadership(own);
    }
    if (party != nullptr)
        party->OpenGameInProgressSource();
    for (CQVGuiPartySelectionButton& entry : m_entries) {
        SetEntryLook(entry, false);
        entry.partyPosition = -1;
        if (party == nullptr || party->GetNPCAvailability(entry.slot) == 0) {
            // An unavailable companion cannot be toggled, and its keep flag is set because nothing
            // was loaded for it that would need despawning.
            entry.Set(CQVGuiPartySelectionButton::kToggleable, false);
            entry.Set(CQVGuiPartySelectionButton::kKeep, true);
            entry.notAvailable.SetVisible(true);
            entry.portrait.SetVisible(false);
            continue;
        }
        CResName portrait;
        // First look for a creature that is already in the world. That one is saved and kept; only
        // when there is none is one loaded for its portrait, to be despawned on closing unless it
        // joins the party.
        if (CQVSCreature* const present = SlotCreature(*party, entry.slot, 0)) {
            party->SaveNPCCreature(entry.slot, 0);
            portrait = present->GetPortraitResName();
            entry.Set(CQVGuiPartySelectionButton::kKeep, true);
        } else {
            if (CQVSCreature* const shown = SlotCreature(*party, entry.slot, 1))
                portrait = shown->GetPortraitResName();
            entry.Set(CQVGuiPartySelectionButton::kKeep, false);
        }
        entry.Set(CQVGuiPartySelectionButton::kToggleable, true);
        if (party->IsSlotInParty(entry.slot) && formation != nullptr) {
            // The formation stores client object ids while the party state has server ids, so the
            // id is converted before the search. The value stays -1 for a companion who is not in
            // the party; LeaveCompanions and JoinCompanions compare it with the selected flag.
            entry.partyPosition =
                formation->IndexOfMember(CClientExoApp::ServerToClientObjectId(party->GetNPCCreatureId(entry.slot)));
        }
        if (m_forced != 0) {
            if (entry.Has(CQVGuiPartySelectionButton::kForced)) {
                SetEntryLook(entry, true);
                ++m_picked;
                // A forced member is selected and locked, so it can be neither removed here nor
                // counted as an open choice in OnDone.
                entry.Set(CQVGuiPartySelectionButton::kToggleable, false);
            }
        } else if (party->IsSlotInParty(entry.slot)) {
            SetEntryLook(entry, true);
        }
        // A companion that may not be chosen is shown faded and locked, but keeps the selected
        // look if it is in the party, so it stays there when the selection is applied.
        if (party->GetNPCSelectable(entry.slot) == 0) {
            entry.portrait.GetBorder().GetStyle().SetAlpha(kFadedAlpha);
            entry.Set(CQVGuiPartySelectionButton::kToggleable, false);
        } else {
            entry.portrait.GetBorder().GetStyle().SetAlpha(1.0f);
        }
        entry.portrait.SetVisible(true);
        entry.portrait.GetBorder().GetStyle().SetFill(portrait, false);
        entry.notAvailable.SetVisible(false);
    }
    RefreshCount();
    if (party != nullptr)
        party->CloseGameInProgressSource();
    SetFocusedControl(&m_accept, false);
    CQVGuiPanel::OnActivate();
    if (client != nullptr)
        client->ShowTutorialPopup(kTutorial);
    // The first entry gets the focus after the base class has activated the panel, and the handler
    // is called directly so that the name, level, portrait and accept button are filled from the
    // start.
    SetFocusedControl(&GetEntry(0), false);
    OnMemberHighlighted(&GetEntry(0));
}

// Makes the entry the current one, which is the one the accept button toggles, and shows its
// details. The previous entry loses its highlight here.
void CQVGuiPartySelection::OnMemberHighlighted(CQVGuiControl* control)
{
    CQVGuiPartySelectionButton* const entry = EntryOf(control);
    CQVSPartyState* const party = PartyState();
    if (entry == nullptr)
        return;
    CQVGuiDirector* const director = GetDirector();
    const auto text = [director](std::uint32_t reference) {
        return director != nullptr ? director->GetTalkTableText(reference) : CExoText();
    };
    if (party == nullptr || party->GetNPCAvailability(entry->slot) == 0) {
        for (CQVGuiControl* const label : {&m_largePortrait, &m_name, &m_level})
            label->SetVisible(false);
        m_accept.GetCaption().GetStyle().SetText(text(kAddStrRef));
        SetButtonLook(m_accept, m_picked <= 1);
        AddGamepadGlyphToCaption(m_accept, 'x');
        if (m_current != nullptr)
            m_current->SetHighlighted(false);
        // With no current entry the accept button has nothing to toggle, so OnToggleMember returns
        // without doing anything.
        m_current = nullptr;
        return;
    }
    // Load 0 is enough, since OnActivate has already brought in the creatures of the available
    // slots.
    if (CQVSCreature* const creature = SlotCreature(*party, entry->slot, 0)) {
        const CQVSCreatureStatistics& stats = creature->GetStatistics();
        // The large portrait's name is the portrait's name plus "3", and a further "e" for an
        // alignment below 50 if that image exists. A portrait "abc" at alignment 49 gives "abc3e",
        // or "abc3" when there is no such image; at 50 it is "abc3".
        std::string large = creature->GetPortraitResName().GetText().GetChars();
        large += "3";
        if (stats.GoodEvil < kDarkSideBelow && ImageExists(CResName((large + "e").c_str())))
            large += "e";
        m_largePortrait.GetBorder().GetStyle().SetFill(CResName(large.c_str()), false);
        // The total level is shown with the name of the last class in the list. With no class the
        // name is left empty, which avoids asking for index -1.
        const std::int32_t classes = stats.ClassCount;
        CExoText level;
        level.Format("%s %d %s", text(kLevelStrRef).GetChars(), stats.GetTotalLevel(0),
                     classes > 0 ? stats.GetClassNameText(classes - 1).GetChars() : "");
        m_level.GetText().GetStyle().SetText(level);
        m_name.GetText().GetStyle().SetText(stats.GetFullName());
        for (CQVGuiControl* const label : {&m_largePortrait, &m_name, &m_level})
            label->SetVisible(true);
        UpdateAcceptButton(entry->selected == 0);
    } else {
        m_name.GetText().GetStyle().SetText(CExoText("I am broken"));
        m_level.GetText().GetStyle().SetText(CExoText("So very very broken"));
        m_name.SetVisible(true);
        m_level.SetVisible(true);
        m_largePortrait.SetVisible(false);
        m_accept.GetCaption().GetStyle().SetText(text(kAddStrRef));
        SetButtonLook(m_accept, m_picked <= 1);
        AddGamepadGlyphToCaption(m_accept, 'x');
    }
    if (m_current != nullptr && m_current != entry)
        m_current->SetHighlighted(false);
    m_current = entry;
    entry->SetHighlighted(true);
}

// Does nothing on purpose of the design: the details and the current entry stay until another
// entry is highlighted, so the accept button still has its target when the pointer moves to it.
void CQVGuiPartySelection::OnMemberUnhighlighted(CQVGuiControl* control)
{
    (void)control;
}

// Handles both the entries and the accept button; the button stands for the current entry. Only
// the press counts, not the release, or one tap would toggle twice.
void CQVGuiPartySelection::OnToggleMember(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    CQVGuiDirector* const director = GetDirector();
    if (control->GetLastEvent() == static_cast<std::uint32_t>(GuiEvent::kSecondAccept) && director != nullptr)
        director->PlayGuiSound(control->GetClickSound());
    CQVGuiPartySelectionButton* const entry = control == &m_accept ? m_current : EntryOf(control);
    if (entry == nullptr)
        return;
    // A locked entry changes nothing and explains itself: one text for a member who is forced,
    // another for one who cannot be chosen.
    if (!entry->Has(CQVGuiPartySelectionButton::kToggleable)) {
        ShowMessage(entry->Has(CQVGuiPartySelectionButton::kForced) ? kForcedStrRef : kNotSelectableStrRef, false,
                    false);
        return;
    }
    // Deselecting always works; selecting needs fewer than two picks. With two already picked, a
    // third entry falls through both branches and stays unselected, and the refresh below leaves
    // the display as it was.
    if (entry->selected != 0) {
        --m_picked;
        SetEntryLook(*entry, false);
    } else if (m_picked <= 1) {
        ++m_picked;
        SetEntryLook(*entry, true);
    }
    UpdateAcceptButton(entry->selected == 0);
    RefreshCount();
}

void CQVGuiPartySelection::OnDone(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    CQVGuiDirector* const director = GetDirector();
    if (director != nullptr)
        director->PlayGuiSound(kSoundAccept);
    // Outside script mode the choice is applied at once, without a question.
    if (m_scriptMode == 0) {
        ApplySelection();
        return;
    }
    std::int32_t toggleable = 0;
    std::int32_t forced = 0;
    std::int32_t selected = 0;
    for (const CQVGuiPartySelectionButton& entry : m_entries) {
        toggleable += entry.Has(CQVGuiPartySelectionButton::kToggleable) ? 1 : 0;
        forced += entry.Has(CQVGuiPartySelectionButton::kForced) ? 1 : 0;
        selected += entry.selected;
    }
    // Confirmation is asked only if there was something to choose: at least one entry can be
    // toggled and the two places are not both forced. The selection is then applied from
    // OnConfirmClosed. With three entries that can be toggled and two forced, it is applied
    // directly.
    if (toggleable >= 1 && forced != 2) {
        // Picks the wording of the question. With a single entry that can be toggled, the
        // full-choice text is used even if that entry is not selected.
        const bool full = toggleable == 1 || selected >= kMaxPicks;
        ShowMessage(full ? kFullChoiceStrRef : kShortChoiceStrRef, true, true);
        return;
    }
    ApplySelection();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
        inGame->SetInGameMenuOpen(false);
}

// Cancelling the question leaves the panel open with the selection as it is.
void CQVGuiPartySelection::OnConfirmClosed(CQVGuiMessageBox& box, void* user)
{
    (void)user;
    if (box.IsConfirmed())
        ApplySelection();
}

void CQVGuiPartySelection::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && (event == GuiEvent::kCancel || event == GuiEvent::kBack)) {
        CQVGuiDirector* const director = GetDirector();
        if (director != nullptr)
            director->PlayGuiSound(kSoundAccept);
        // A script or a forced member requires an answer, so cancelling is refused with a notice.
        if (m_scriptMode != 0 || m_forced != 0) {
            ShowMessage(kNoCancelStrRef, false, false);
        } else {
            // Cancelling sets each selection back to who was in the formation on opening.
            // ApplySelection then finds nobody to remove or add, but still closes the panel, runs
            // the exit script and restores the input mode.
            for (CQVGuiPartySelectionButton& entry : m_entries)
                SetEntryLook(entry, entry.partyPosition != -1);
            ApplySelection();
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

// Takes out of the party those who were in it and are no longer selected. It leaves the creatures
// in the world with their keep flag cleared, and OnDeactivate despawns them.
void CQVGuiPartySelection::LeaveCompanions()
{
    CQVGuiDirector* const director = GetDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    CQVSPartyState* const party = PartyState();
    if (client == nullptr || party == nullptr)
        return;
    CQVParty& formation = client->GetCore()->party;
    for (CQVGuiPartySelectionButton& entry : m_entries) {
        if (entry.partyPosition == -1 || entry.selected != 0)
            continue;
        CQVCCreature* const copy = client->GetCreatureById(formation.GetMemberId(entry.partyPosition));
        if (copy == nullptr)
            continue;
        // Members behind the leaving one move up a place, so their noted places are lowered to
        // match. If those at places 1 and 2 both leave, the second is noted as 1 by the time it is
        // looked up; with a stale 2 the lookup would miss it.
        for (CQVGuiPartySelectionButton& other : m_entries) {
            if (&other != &entry && other.partyPosition > entry.partyPosition)
                --other.partyPosition;
        }
        formation.RemoveMember(copy->GetId());
        entry.partyPosition = -1;
        if (CQVSCreature* const creature = copy->GetServerCreature()) {
            creature->SetPlayerControlled(0, 1);
            party->RemovePartyMember(entry.slot);
            entry.Set(CQVGuiPartySelectionButton::kKeep, false);
        }
    }
}

// Spawns the entries that are selected but not yet in the formation, finds each a reachable spot
// and adds it to the party. One that fails to spawn or is refused is skipped, and the others still
// join.
void CQVGuiPartySelection::JoinCompanions()
{
    CQVGuiDirector* const director = GetDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    CServerExoApp* const server = Server();
    CQVSPartyState* const party = PartyState();
    if (client == nullptr || server == nullptr || party == nullptr)
        return;
    CQVParty& formation = client->GetCore()->party;
    // The player's own character: the client's, else the server's player.
    const CQVCCreature* const own = client->GetCreatureById(client->GetPlayerCreatureId());
    CQVSCreature* const player =
        own != nullptr && own->GetServerCreature() != nullptr ? own->GetServerCreature()
                                                              : server->FindCreature(server->GetPlayerCreatureId());
    if (player == nullptr)
        return;
    CQVSModule* const module = server->GetModule();
    CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    std::int32_t place = 1;
    for (CQVGuiPartySelectionButton& entry : m_entries) {
        if (entry.selected == 0 || entry.partyPosition != -1)
            continue;
        // The next free place of the formation.
        const std::int32_t free = std::min(formation.GetMemberCount(), CQVParty::kFormationPlaces - 1);
        const Vector wanted = SpawnPoint(formation, free, *player, place);
        const ObjectId id = party->SpawnPartyMember(entry.slot, 1, wanted, player->GetOrientation(), 0);
        CQVSCreature* const creature = id != kInvalidObjectId ? server->FindCreature(id) : nullptr;
        if (creature == nullptr)
            continue;
        Vector spot = SpotNear(*server, id, wanted);
        // A spot the party's first member cannot walk to in a straight line
        // (across a wall, over the edge of the floor) gives way to one by
        // the leader's trail at the free place's trail position.
        const CQVCCreature* const first = client->GetCreatureById(formation.GetMemberId(0));
        const CQVSCreature* const leader = first != nullptr ? first->GetServerCreature() : nullptr;
        if (area != nullptr && leader != nullptr && !WalksStraight(*area, *creature, leader->GetPosition(), spot))
            spot = SpotNear(*server, id,
                            formation.GetTrailPoint(formation.GetFormationRecord(free).pathPosition).position);
        // The position is settled before the creature is added to the party, so a refused one is
        // the only kind that has to be taken back out.
        creature->SetPosition(spot);
        creature->SetOrientation(player->GetOrientation());
        if (party->AddPartyMember(entry.slot, id) == 0) {
            // Refused: the spawned creature does not stay in the world.
            party->DespawnNPC(entry.slot, 0);
            entry.Set(CQVGuiPartySelectionButton::kKeep, false);
            continue;
        }
        // The creature starts with no old orders: the queue and path are cleared before control is
        // switched and its first AI tick runs.
        creature->ClearActionQueue(1);
        // No walk it was on before it was spawned goes on.
        creature->GetPathSearch().ClearPath();
        creature->SetPlayerControlled(1, 1);
        creature->RunAiTick();
        // The player perceives the newcomer at once; the check avoids a second entry for the same
        // creature.
        if (player->FindPerceptionEntry(id) == nullptr)
            player->AddPerceptionEntry(id, 1, 1, 0, 0);
        // Noted only after the party has accepted the creature. A place other than -1 also keeps a
        // further pass from spawning it again.
        entry.partyPosition = formation.IndexOfMember(CClientExoApp::ServerToClientObjectId(id));
        entry.Set(CQVGuiPartySelectionButton::kKeep, true);
        ++place;
    }
}

// The common end of every way out of the panel. Members leave before others join, so the places
// they free can be used by the newcomers.
void CQVGuiPartySelection::ApplySelection()
{
    CQVGuiDirector* const director = GetDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    LeaveCompanions();
    JoinCompanions();
    // The forced marks hold for one use of the panel; left set, they would lock the same entries
    // the next time it opens.
    for (CQVGuiPartySelectionButton& entry : m_entries)
        entry.Set(CQVGuiPartySelectionButton::kForced, false);
    if (CServerAppCore* const core = GetServerAppCore())
        core->UpdateAllPlayers(1);
    m_forced = 0;
    if (director != nullptr) {
        // The modal panel is popped only if it is this one, so another panel on top is not closed
        // by mistake. The removal itself is put off, as this code runs from the panel's own
        // handlers.
        if (director->GetTopModalPanel() == this)
            director->PopModalPanel();
        director->RemovePanelLater(this);
    }
    // The exit script runs here, once: nothing is left pending for the
    // client's next frame.
    CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    if (!m_exitScript.IsEmpty()) {
        // The name is copied and cleared before the script runs, so a script that leads back here
        // does not start itself again. By now the party is already changed, and the script sees
        // the new members.
        const CExoText script = m_exitScript;
        m_exitScript = CExoText();
        if (inGame != nullptr)
            inGame->SetGuiScriptRunning(true);
        if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine())
            machine->RunNamedScript(script, kInvalidObjectId, 0);
        if (inGame != nullptr)
            inGame->SetGuiScriptRunning(false);
    }
    if (m_restoreMode == kRestoreFromScript) {
        if (client != nullptr && client->IsGamePaused())
            client->SetGamePaused(0, 0, 0);
        if (director != nullptr)
            director->PlayGuiSound(kSoundClose);
        if (CExoSoundSystem* const sound = GetSoundSystem())
            sound->SetSoundMode(kPopSoundMode);
    }
    if (client != nullptr)
        client->SetInputMode(m_restoreMode, 0);
    // The message box gives back its saved input mode when it goes. Setting the same mode there
    // keeps a box that closes after this from undoing the one just restored.
    if (director != nullptr)
        director->GetMessageBox().SetSavedInputMode(m_restoreMode);
}

// Despawns creatures without the keep flag whose slot is not in the party: those loaded for a
// portrait and not chosen, and those who were dismissed. The party check spares a member whose
// flag was never set.
void CQVGuiPartySelection::OnDeactivate()
{
    if (CQVSPartyState* const party = PartyState()) {
        for (CQVGuiPartySelectionButton& entry : m_entries) {
            if (!entry.Has(CQVGuiPartySelectionButton::kKeep) && !party->IsSlotInParty(entry.slot))
                party->DespawnNPC(entry.slot, 0);
        }
    }
    CQVGuiPanel::OnDeactivate();
}
