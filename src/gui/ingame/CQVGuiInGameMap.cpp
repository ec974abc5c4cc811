/*
 * Runs the map page: the area's picture under the hider with its note markers, plus buttons to
 * travel back and to choose the party. OnActivate picks the picture, has the hider build its notes
 * and calls CheckActions, which stores what is allowed in m_actions and the reason for a refusal
 * in m_refusal. Draw and the input handlers work from those two values. ConfirmReturn asks through
 * the director's message box, and OnReturnConfirmed closes the menu and runs the return script.
 * Picture and hider are drawn by hand inside a clip rectangle, after the panel's own controls.
 */
#include "gui/ingame/CQVGuiInGameMap.h"

#include <cfloat>
#include <cstdio>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "game/CQVParty.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/DisplayMetrics.h"
#include "render/gui/GUIDraw.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"

namespace {

constexpr const char* kLayoutName = "map";
// The area's name fills the gap, so an area named "abc" has the picture "lbl_mapabc".
constexpr const char* kMapPictureFormat = "lbl_map%s";
constexpr std::int32_t kSoundAccept = 0;
constexpr std::int32_t kSoundNote = 1;
constexpr std::int32_t kGameInputMode = 0;
constexpr std::int32_t kEventCloseMenu = 223;
// Screens wider than this have half the surplus added to the left of the map viewport; see
// GetViewport.
constexpr std::int32_t kReferenceWidth = 1024;
// Note markers are laid out again by a draw of this frame value.
constexpr float kLayoutFrame = 0.001f;

const Vector kAllowedCaption{0.0f, 0.66f, 0.98f};
const Vector kAllowedBorder{1.0f, 1.0f, 1.0f};
const Vector kRefusedCaption{0.0f, 0.33f, 0.49f};
const Vector kRefusedBorder{0.35f, 0.35f, 0.35f};

// Changes only the colours. A refused button can still be pressed, and its handler then explains
// the refusal.
void SetButtonLook(CQVGuiButton& button, bool allowed)
{
    button.GetCaption().GetStyle().SetColor(allowed ? kAllowedCaption : kRefusedCaption);
    button.GetBorder().GetStyle().SetColour(allowed ? kAllowedBorder : kRefusedBorder);
}

// The server creatures of the client's party, the leader first.
std::vector<CQVSCreature*> PartyCreatures(CClientExoApp& client)
{
    std::vector<CQVSCreature*> creatures;
    const CQVParty& party = client.GetCore()->party;
    for (std::int32_t index = 0; index < party.GetMemberCount(); ++index) {
        // A member without a client copy, or whose copy has no server creature, is left out, so
        // the result can be shorter than the party or empty.
        const CQVCCreature* const copy = client.GetCreatureById(party.GetMemberId(index));
        if (CQVSCreature* const creature = copy != nullptr ? copy->GetServerCreature() : nullptr)
            creatures.push_back(creature);
    }
    return creatures;
}

// Whether a creature hostile to a member (reputation 10 or less) has seen
// one: only objects from the smallest (member x - perception range) on can
// have.
bool EnemySeesParty(const CQVSArea& area, const std::vector<CQVSCreature*>& members)
{
    // Finds the smallest x at which to start: members at x 20 and 35 with ranges 10 and 30 reach
    // down to 10 and 5, so the search starts from 5.
    float from = FLT_MAX;
    for (const CQVSCreature* const member : members) {
        const float reach = member->GetPosition().x - member->GetPerceptionRangePrimary();
        if (reach < from)
            from = reach;
    }
    std::int32_t first = 0;
    // Without members the start would still be FLT_MAX, so that case ends before the search. The
    // search also ends here when no object lies from that x on.
    if (members.empty() || area.FindObjectIndexByX(first, from) == 0)
        return false;
    const std::vector<ObjectId>& objects = area.GetObjectIds();
    // Goes from the first index to the end of the area's objects, which relies on their being
    // ordered by x. Doors, items and other objects that are not creatures are skipped.
    for (std::size_t index = static_cast<std::size_t>(first); index < objects.size(); ++index) {
        CQVSObject* const object = FindServerObject(objects[index]);
        const CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
        if (creature == nullptr)
            continue;
        for (const CQVSCreature* const member : members) {
            if (member == creature || member->GetReputationToward(creature->GetId()) > CQVGuiInGameMap::kHostileReputation)
                continue;
            // The entry belongs to the other creature and tells what it perceives of the member,
            // not the reverse. No entry, or one without the seen bit, does not count.
            const CQVSPerceptionEntry* const entry = creature->FindPerceptionEntry(member->GetId());
            if (entry != nullptr && (entry->flags & CQVSPerceptionEntry::kSeen) != 0)
                return true;
        }
    }
    return false;
}

} // namespace

CQVGuiInGameMap::CQVGuiInGameMap(CQVGuiDirector* director) : CQVGuiPanel(director), m_hider(this)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_map, "LBL_Map", false);
    // The shift is applied once, and the shifted position serves both the label and the hider's
    // origin below, so the two stay aligned.
    CQVGuiExtent map = m_map.GetExtent();
    map.left += kMapShiftX;
    map.top += kMapShiftY;
    m_map.SetExtent(map);
    BindControl(&m_note, "LBL_MapNote", true);
    BindControl(&m_area, "LBL_Area", true);
    BindControl(&m_compass, "LBL_COMPASS", true);
    BindControl(&m_return, "BTN_RETURN", true);
    BindControl(&m_party, "BTN_PRTYSLCT", true);
    BindControl(&m_exit, "BTN_EXIT", true);
    BindControl(&m_up, "BTN_UP", true);
    BindControl(&m_down, "BTN_DOWN", true);
    ReleaseLayout();
    m_picture.SetExtent(CQVGuiExtent{0, 0, 512, CQVSAreaMap::kMapHeight});
    m_hider.SetExtent(CQVGuiExtent{0, 0, CQVSAreaMap::kMapWidth, CQVSAreaMap::kMapHeight});
    m_hider.SetOrigin(map.left, map.top);
    // The hider joins the control array for the sake of HitTest. Draw draws it separately, above
    // the picture and clipped to the viewport.
    AddControl(&m_hider);
    m_hider.SetVisible(false);
    m_refusal = 0;
    // Both actions count as allowed until the first OnActivate has CheckActions decide.
    m_actions = kPartySelectionAllowed | kReturnAllowed;
    for (CQVGuiButton* const button : {&m_return, &m_party, &m_exit, &m_up, &m_down})
        button->SetFocusable(false);
    // The first three handlers are members of the base panel and need a base pointer; the two
    // arrow handlers belong to this class and take this.
    auto* const panel = static_cast<CQVGuiPanel*>(this);
    m_return.SetEventHandler(GuiEvent::kAccept, panel, &CQVGuiPanel::HandleControlEvent41);
    m_party.SetEventHandler(GuiEvent::kAccept, panel, &CQVGuiPanel::HandleControlAccept);
    m_exit.SetEventHandler(GuiEvent::kAccept, panel, &CQVGuiPanel::HandleControlCancel);
    m_up.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameMap::OnUpButton);
    m_down.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameMap::OnDownButton);
    AddGamepadGlyphToCaption(m_return, 'x');
    AddGamepadGlyphToCaption(m_party, 'a');
}

// The hider is a member and is destroyed before the base panel, whose control array has held its
// address since the constructor. It is taken out first so that the base never meets a dead
// control.
CQVGuiInGameMap::~CQVGuiInGameMap()
{
    ForgetControl(&m_hider);
}

void CQVGuiInGameMap::SetMapNoteText(const CExoText& text)
{
    CExoText shown;
    // An empty text empties the label, so that the caption and its colon do not stand there alone.
    if (!text.IsEmpty()) {
        const CExoText caption = m_director != nullptr ? m_director->GetTalkTableText(kNoteCaptionStrRef) : CExoText();
        shown.Format("%s: %s", caption.GetChars(), text.GetChars());
    }
    m_note.GetText().GetStyle().SetText(shown);
}

// Tests the reasons in turn: an area that cannot be left, a party not gathered, an enemy that sees
// a member. The first that holds sets m_refusal and clears both actions. Without a player or an
// area the first and last tests are passed over.
void CQVGuiInGameMap::CheckActions()
{
    CServerExoApp* const server = GetServerExoApp();
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const CQVSCreature* const player = server != nullptr ? server->FindCreature(server->GetPlayerCreatureId()) : nullptr;
    const CQVSArea* const area = player != nullptr ? player->LookUpArea() : nullptr;
    m_actions = 0;
    if (area != nullptr && area->IsUnescapable() != 0) {
        m_refusal = kUnescapableStrRef;
    } else {
        m_actions = kPartySelectionAllowed;
        m_refusal = 0;
        const CServerClientLink* const link = GetServerClientLink();
        if (link != nullptr && !link->IsPartyGatheredAroundPlayer()) {
            m_actions = 0;
            m_refusal = kNotGatheredStrRef;
        }
    }
    // The search through the area's objects runs only while nothing else has refused, so it cannot
    // replace an earlier reason.
    if ((m_actions & kPartySelectionAllowed) != 0 && area != nullptr && client != nullptr &&
        EnemySeesParty(*area, PartyCreatures(*client))) {
        m_actions = 0;
        m_refusal = kEnemySeesStrRef;
    }
    // Returning needs everything party selection needs, and map travel switched on as well. With
    // travel off only the party bit is set and m_refusal stays 0, a case ConfirmReturn has to
    // handle.
    if ((m_actions & kPartySelectionAllowed) != 0 && server != nullptr &&
        server->GetPartyState().IsMapTravelEnabled() != 0)
        m_actions |= kReturnAllowed;
}

void CQVGuiInGameMap::ShowActionLooks()
{
    SetButtonLook(m_return, (m_actions & kReturnAllowed) != 0);
    SetButtonLook(m_party, (m_actions & kPartySelectionAllowed) != 0);
}

void CQVGuiInGameMap::OnActivate()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    const CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    // The area's name as the server sent it with the area.
    const CQVCModule* const clientModule = client != nullptr ? client->GetModule() : nullptr;
    const CQVCArea* const clientArea = clientModule != nullptr ? clientModule->GetArea() : nullptr;
    m_area.GetText().GetStyle().SetText(clientArea != nullptr ? clientArea->GetDescription().name : CExoText());

    std::int32_t mapPresent = 0;
    CExoText picture(kNoMapPicture);
    // An area without map data keeps the no-map picture, and mapPresent stays 0 for the note list.
    if (module != nullptr && area != nullptr && module->GetAreaMap().GetWordCount() != 0) {
        const CExoText resource =
            module->GetAreaName().IsEmpty() ? area->GetResName().GetText() : module->GetAreaName();
        char name[64];
        // The size limit cuts a long name to 63 characters and the terminator.
        std::snprintf(name, sizeof name, kMapPictureFormat, resource.GetChars());
        picture = CExoText(name);
        mapPresent = 1;
    }
    m_picture.GetStyle().SetPicture(CResName(picture.GetChars()), true);
    m_picture.GetStyle().SetDrawStyle(0);
    // Building the notes also yields the text to show first, which goes straight into the label.
    SetMapNoteText(m_hider.BuildNoteList(mapPresent));

    CheckActions();
    // The party state can supply its own label for the travel button; the default reference serves
    // only when there is no server.
    const std::uint64_t caption =
        server != nullptr ? server->GetPartyState().GetMapTravelLabelStrRef() : CQVSPartyState::kMapTravelLabelStrRef;
    m_return.GetCaption().GetStyle().SetText(
        m_director != nullptr ? m_director->GetTalkTableText(static_cast<std::uint32_t>(caption)) : CExoText());
    ShowActionLooks();
    if (client != nullptr && client->GetOptions() != nullptr &&
        client->GetOptions()->IsGameFlagOn(CQVClientOptions::kUseSmallFontsBit)) {
        m_return.GetCaption().GetStyle().SetAlignment(CQVGuiImageInfo::kDefaultAlignment);
        m_party.GetCaption().GetStyle().SetAlignment(CQVGuiImageInfo::kDefaultAlignment);
    }
    CQVGuiPanel::OnActivate();
    if (client != nullptr)
        client->ShowTutorialPopup(kTutorial);
    // The new caption above wiped the glyph added in the constructor. The party button's text is
    // not changed here, so its glyph is still there.
    AddGamepadGlyphToCaption(m_return, 'x');
}

void CQVGuiInGameMap::OnDeactivate()
{
    // The next activation builds the notes afresh, so none are kept while the page is closed.
    m_hider.ClearNotes();
    CQVGuiPanel::OnDeactivate();
}

CQVGuiExtent CQVGuiInGameMap::GetViewport() const
{
    const CQVGuiExtent screen = GetScreenRect();
    // The label's extent is relative to the panel, so the panel's screen position is added to get
    // the screen coordinates the clip rectangle uses.
    CQVGuiExtent viewport = m_map.GetExtent();
    viewport.left += screen.left;
    viewport.top += screen.top;
    viewport.width -= kViewportNarrowing;
    if (Zel::GetGameScreenSize(nullptr, nullptr) == 1 && m_director != nullptr &&
        m_director->GetScreenWidth() > kReferenceWidth)
        viewport.left += (m_director->GetScreenWidth() - kReferenceWidth) / 2;
    return viewport;
}

void CQVGuiInGameMap::Draw(float timeStep)
{
    // Only the refused look is set again on each draw, before the panel draws its buttons, so a
    // refused button stays dim whatever has changed its colours since.
    if ((m_actions & kReturnAllowed) == 0)
        SetButtonLook(m_return, false);
    if ((m_actions & kPartySelectionAllowed) == 0)
        SetButtonLook(m_party, false);
    CQVGuiPanel::Draw(timeStep);
    BeginGUIDraw();
    const CQVGuiExtent viewport = GetViewport();
    // The clip rectangle is popped only if it was pushed; begin and end of the GUI drawing stay
    // paired either way. The hider comes after the picture so that it covers it.
    if (PushGUIClipRect(viewport.left, viewport.top, viewport.width, viewport.height,
                        Vector{kNoColour, kNoColour, kNoColour}, false, 1.0f)) {
        m_picture.Draw(timeStep);
        m_hider.Draw(timeStep);
        PopGUIClipRect();
    }
    EndGUIDraw();
}

CQVGuiControl* CQVGuiInGameMap::HitTest(std::int32_t x, std::int32_t y)
{
    // The hider is in the control array: the base's test reaches the note
    // markers through it, relative to the map viewport.
    return CQVGuiPanel::HitTest(x, y);
}

// Shows a string in the director's one message box, either as a question that can be cancelled and
// answers to OnReturnConfirmed, or as a plain notice.
void CQVGuiInGameMap::ShowBox(std::uint32_t stringRef, bool withQuestion)
{
    if (m_director == nullptr)
        return;
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    box.SetAllowCancel(withQuestion);
    if (withQuestion)
        box.SetCallback(this, &CQVGuiInGameMap::OnReturnConfirmed, nullptr);
    else
        box.SetCallback<CQVGuiInGameMap>(nullptr, nullptr, nullptr);
    box.SetMessageStrRef(stringRef);
    m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

void CQVGuiInGameMap::ConfirmReturn()
{
    if ((m_actions & kReturnAllowed) != 0) {
        const CServerExoApp* const server = GetServerExoApp();
        const std::uint64_t question = server != nullptr ? server->GetPartyState().GetMapTravelMessageStrRef()
                                                          : CQVSPartyState::kMapTravelMessageStrRef;
        ShowBox(static_cast<std::uint32_t>(question), true);
        return;
    }
    // Reached with 0 when only map travel is switched off: CheckActions gives no reason then, so
    // the string for an area that cannot be left is used.
    if (m_refusal == 0)
        m_refusal = kUnescapableStrRef;
    ShowBox(m_refusal, false);
}

void CQVGuiInGameMap::OnReturnConfirmed(CQVGuiMessageBox& box, void* user)
{
    (void)user;
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // The order matters: the menu is closed only after a yes and with a client at hand, and the
    // script runs only if the menu did close.
    if (!box.IsConfirmed() || client == nullptr || client->CloseInGameMenuToGame() == 0)
        return;
    CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector();
    // The flag is up just while the script runs and is lowered even when there is no virtual
    // machine to run it.
    if (inGame != nullptr)
        inGame->SetGuiScriptRunning(true);
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine())
        machine->RunNamedScript(CExoText(kReturnScript), 0, 0);
    if (inGame != nullptr)
        inGame->SetGuiScriptRunning(false);
}

void CQVGuiInGameMap::OnNoteMarker(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    // The marker carries the note's object id as its user value.
    const auto id = static_cast<ObjectId>(control->GetUserValue());
    SetMapNoteText(CQVGuiMapHider::NoteText(id));
    m_hider.MakeNoteCurrent(id);
    // Making another note current changes the markers, so they are laid out by a tiny draw first.
    // Sending the pointer's position again then lets the director find what now lies under it.
    Draw(kLayoutFrame);
    if (m_director != nullptr) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        m_director->GetPointerPosition(x, y);
        m_director->HandleMouseMove(x, y);
    }
}

void CQVGuiInGameMap::OnUpButton(CQVGuiControl* control)
{
    if (control != nullptr && control->GetLastPressed())
        HandleInputEvent(GuiEvent::kUp, true);
}

void CQVGuiInGameMap::OnDownButton(CQVGuiControl* control)
{
    if (control != nullptr && control->GetLastPressed())
        HandleInputEvent(GuiEvent::kDown, true);
}

void CQVGuiInGameMap::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
        switch (event) {
        case GuiEvent::kAccept:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kSoundAccept);
            if ((m_actions & kPartySelectionAllowed) != 0) {
                if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
                    inGame->ShowPartySelection(CExoText(), 0, -1, -1);
            } else {
                // Whenever the party bit is missing, CheckActions has set a reason, so there is a
                // string to show.
                ShowBox(m_refusal, false);
            }
            break;
        case GuiEvent::kCancel:
        case GuiEvent::kSecondAccept:
        case GuiEvent::kBack:
        case kEventCloseMenu:
            if (client != nullptr && m_director->CloseInGameMenu(0) != 0)
                client->SetInputMode(kGameInputMode, 1);
            break;
        case GuiEvent::kEvent41:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kSoundAccept);
            // If the tutorial popup opens, this press does nothing more, and the question waits
            // for another press.
            if (client == nullptr || !client->ShowTutorialPopup(kReturnTutorial))
                ConfirmReturn();
            break;
        case GuiEvent::kUp:
        case GuiEvent::kStickUp:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kSoundNote);
            // The hider moves its current note and returns the text for the label; an empty text
            // clears it.
            SetMapNoteText(m_hider.PreviousNote());
            break;
        case GuiEvent::kDown:
        case GuiEvent::kStickDown:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kSoundNote);
            SetMapNoteText(m_hider.NextNote());
            break;
        default:
            break;
        }
    }
    // The base panel sees presses and releases alike, including the events handled above.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
