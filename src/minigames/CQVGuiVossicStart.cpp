/*
 * Cards move between a pool counted by type in m_owned and ten slots in m_chosenTypes. A count is
 * what is left in the pool, so a card put in a slot lowers it by one and a card taken out raises
 * it again. OnActivate fills both from the party, and clicks, drops and pad events then go through
 * AddChosenCard and RemoveChosenCard, which keep counts, faces and m_deckComplete in step. The
 * match is created in the constructor, gets its stake from the wager panel and its player hand in
 * OnPlayConfirmed, and is then moved into the table.
 */
#include "minigames/CQVGuiVossicStart.h"

#include <algorithm>
#include <iterator>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "minigames/CQVGuiVossicGame.h"
#include "minigames/CQVGuiWagerPopup.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"

namespace {

// Names the layout that holds every control tag bound in the constructor.
constexpr const char* kLayoutName = "vossicsetup";
constexpr std::uint8_t kCardGameBackground = 2;
constexpr std::int32_t kClickSound = 0;
constexpr std::int32_t kMoveSound = 1;
// The pad's keys between the two areas: to the pool, to the deck, and the
// one that switches.
constexpr std::int32_t kToAvailable = 53;
constexpr std::int32_t kToChosen = 54;
constexpr std::int32_t kSwitchArea = 186;
// Types run down the columns, so rows times columns has to equal kCardTypes: 6 * 3 = 18.
constexpr std::int32_t kPoolRows = 6;
constexpr std::int32_t kPoolColumns = 3;
constexpr std::int32_t kDeckColumns = 2;

// Null when there is no server app. OnActivate then treats the party as owning no cards, and
// OnPlayConfirmed skips saving the deck.
CQVSPartyState* PartyState()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? &server->GetPartyState() : nullptr;
}

// Builds a control tag or a count text from one number; "BTN_AVAIL%02d" with 3 gives BTN_AVAIL03.
CExoText Tag(const char* format, std::int32_t value)
{
    CExoText tag;
    tag.Format(format, value);
    return tag;
}

} // namespace

// Everything that does not depend on the party is set up here; card counts and the saved deck wait
// for OnActivate. The opponent's hand is already drawn at this point, the player's only once the
// deck is confirmed.
CQVGuiVossicStart::CQVGuiVossicStart(CQVGuiDirector* director, std::int32_t maximum, std::int32_t deckRow,
                                     bool tutorial, ObjectId opponent)
    : CQVGuiPanel(director), m_confirm(director), m_tutorial(director, tutorial), m_tutorialEnabled(tutorial)
{
    m_owned.fill(kNotOwned);
    m_chosenTypes.fill(CQVVossicCardValue::kEmpty);
    // Drops are resolved by comparing the hovered control with the cards. A label that caught the
    // pointer would be hovered in the card's place, and ChosenSlotOf or AvailableTypeOf would
    // answer -1.
    for (CQVGuiVossicCard& card : m_available)
        card.GetValueLabel().SetPointerTransparent(true);
    for (CQVGuiVossicCard& card : m_chosen)
        card.GetValueLabel().SetPointerTransparent(true);

    // A stake below nothing is none.
    maximum = std::max(maximum, 0);
    m_match = std::make_unique<CQVVossicGameState>();
    m_match->wager = static_cast<std::uint32_t>(maximum);
    m_match->opponentId = opponent;
    // With a stake to choose, the match holds 1 until OnWagerChosen brings the real figure. With a
    // maximum of zero there is no wager panel, and m_wager stays null, which OnActivate and
    // OnQuitAnswered test for.
    if (maximum > 0) {
        m_match->wager = 1;
        m_wager = std::make_unique<CQVGuiWagerPopup>(director, this, maximum);
    }
    CQVVossicGameState::SideDeck opponentDeck{};
    CQVVossicGameState::LoadOpponentSideDeck(deckRow, opponentDeck);
    m_match->opponentSide.DrawHand(opponentDeck);

    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_title, "LBL_TITLE", true);
    BindControl(&m_play, "BTN_ATEXT", true);
    BindControl(&m_leftText, "LBL_LTEXT", true);
    BindControl(&m_rightText, "LBL_RTEXT", true);
    for (std::int32_t slot = 0; slot < kDeckSize; ++slot) {
        CQVGuiVossicCard& card = GetChosenCard(slot);
        BindControl(&card, Tag("BTN_CHOSEN%d", slot), true);
        BindControl(&card.GetValueLabel(), Tag("LBL_CHOSEN%d", slot), true);
        card.SetId(slot);
        card.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiVossicStart::OnCardHighlighted);
        card.SetEventHandler(GuiEvent::kDrop, this, &CQVGuiVossicStart::OnChosenCardDropped);
        card.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiVossicStart::OnCardAccepted);
        card.SetCard({});
    }
    for (std::int32_t type = 0; type < kCardTypes; ++type) {
        // The tag's tens digit is the column and its units digit the row. Type 8 gives 8 / 6 * 10
        // + 8 % 6 = 12, hence BTN_AVAIL12; the last type, 17, gives 25.
        const std::int32_t place = type / kPoolRows * 10 + type % kPoolRows;
        CQVGuiVossicCard& card = GetAvailableCard(type);
        BindControl(&card, Tag("BTN_AVAIL%02d", place), true);
        BindControl(&card.GetValueLabel(), Tag("LBL_AVAIL%02d", place), true);
        BindControl(&GetCountLabel(type), Tag("LBL_AVAILNUM%02d", place), true);
        GetCountLabel(type).SetPointerTransparent(true);
        card.SetId(type);
        card.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiVossicStart::OnCardHighlighted);
        card.SetEventHandler(GuiEvent::kDrop, this, &CQVGuiVossicStart::OnAvailableCardDropped);
        card.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiVossicStart::OnCardAccepted);
    }
    m_play.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiVossicStart::OnPlayButton);
    ReleaseLayout();
    SetBackgroundIndex(kCardGameBackground);
}

// Defined here because the header only forward-declares CQVGuiWagerPopup, and the unique_ptr needs
// the complete type to delete it.
CQVGuiVossicStart::~CQVGuiVossicStart() = default;

// Compares addresses, so a null control or one from another panel simply gives -1. The input
// handlers use this to tell deck cards from pool cards.
std::int32_t CQVGuiVossicStart::ChosenSlotOf(const CQVGuiControl* control) const
{
    for (std::int32_t slot = 0; slot < kDeckSize; ++slot) {
        if (control == &m_chosen[static_cast<std::size_t>(slot)])
            return slot;
    }
    return -1;
}

std::int32_t CQVGuiVossicStart::AvailableTypeOf(const CQVGuiControl* control) const
{
    for (std::int32_t type = 0; type < kCardTypes; ++type) {
        if (control == &m_available[static_cast<std::size_t>(type)])
            return type;
    }
    return -1;
}

// A count of zero is written as "0", meaning all copies are in the deck; kNotOwned leaves the
// label blank.
void CQVGuiVossicStart::ShowCount(std::int32_t type)
{
    const std::int32_t count = GetOwnedCount(type);
    GetCountLabel(type).GetText().GetStyle().SetText(count >= 0 ? Tag("%d", count) : CExoText());
}

// A dimmed card cannot be dragged either, so a type with no copies left cannot start a drop.
void CQVGuiVossicStart::SetAvailableDimmed(std::int32_t type, bool dimmed)
{
    CQVGuiVossicCard& card = GetAvailableCard(type);
    card.SetFaceColour(dimmed ? kDimmed : 1.0f);
    card.SetDraggable(!dimmed);
}

// Recounts from the slots. Needed after a card is added, since one addition may or may not fill
// the last gap; RemoveChosenCard can clear the flag directly.
void CQVGuiVossicStart::UpdateDeckComplete()
{
    m_deckComplete = 1;
    for (const std::int32_t type : m_chosenTypes) {
        if (type == CQVVossicCardValue::kEmpty)
            m_deckComplete = 0;
    }
}

// The order matters: the party's counts come first, then the saved deck draws on them, and only
// then are counts shown and cards dimmed, so the labels show what is left after the deck was
// filled.
void CQVGuiVossicStart::OnActivate()
{
    // The wager panel goes on top and this screen gives up its focus until OnWagerChosen puts it
    // on the first pool card.
    if (m_wager != nullptr && m_director != nullptr) {
        SetFocusedControl(nullptr, false);
        m_director->AddPanel(m_wager.get(), CQVGuiDirector::kAddModal, true);
    }
    const CQVSPartyState* const party = PartyState();
    for (std::int32_t type = 0; type < kCardTypes; ++type) {
        const std::int32_t count = party != nullptr ? party->GetCardCount(type) : 0;
        // Keeps "none owned" (-1) apart from "all in the deck" (0), which a type can reach only
        // through the steps below or AddChosenCard.
        m_owned[static_cast<std::size_t>(type)] = count > 0 ? count : kNotOwned;
        if (count <= 0)
            GetAvailableCard(type).SetCard({});
    }
    for (std::int32_t slot = 0; slot < kDeckSize; ++slot) {
        const std::int32_t type = party != nullptr ? party->GetSideDeckCard(slot) : CQVVossicCardValue::kEmpty;
        m_chosenTypes[static_cast<std::size_t>(slot)] = CQVVossicCardValue::kEmpty;
        GetChosenCard(slot).SetCard({});
        // A saved card is restored only while copies remain. With two of type 4 owned and three
        // slots naming it, the first two take the count from 2 to 0 and the third slot stays
        // empty, which leaves the deck incomplete.
        if (type < 0 || type >= kCardTypes || GetOwnedCount(type) < 1)
            continue;
        m_chosenTypes[static_cast<std::size_t>(slot)] = type;
        --m_owned[static_cast<std::size_t>(type)];
        GetChosenCard(slot).CopyFaceFrom(GetAvailableCard(type));
    }
    UpdateDeckComplete();
    for (std::int32_t type = 0; type < kCardTypes; ++type) {
        if (GetOwnedCount(type) == kNotOwned)
            continue;
        ShowCount(type);
        SetAvailableDimmed(type, GetOwnedCount(type) == 0);
    }
    LinkNeighbours();
    if (m_wager == nullptr)
        SetFocusedControl(&GetAvailableCard(0), false);
    RefreshButtons();
    m_tutorial.ShowPages(std::begin(kIntroductionPages), std::size(kIntroductionPages));
    CQVGuiPanel::OnActivate();
}

// Links pool and deck into one ring sideways: the pool's three columns, then the deck's two, then
// back to the pool. Up and down leave either area through the play button.
void CQVGuiVossicStart::LinkNeighbours()
{
    using Nav = CQVGuiNavigable;
    for (std::int32_t slot = 0; slot < kDeckSize; ++slot) {
        CQVGuiVossicCard& card = GetChosenCard(slot);
        const bool even = slot % kDeckColumns == 0;
        // Even slots are the deck's left column. Slot 4 goes left to type 14, the third row of the
        // pool's last column; its partner, slot 5, goes right to type 2, the third row of the
        // first.
        card.SetNeighbor(Nav::kLeft, even ? static_cast<CQVGuiControl*>(&GetAvailableCard(12 + slot / 2))
                                          : &GetChosenCard(slot - 1));
        card.SetNeighbor(Nav::kRight, even ? static_cast<CQVGuiControl*>(&GetChosenCard(slot + 1))
                                           : &GetAvailableCard((slot - 1) / 2));
        card.SetNeighbor(Nav::kUp, slot < kDeckColumns ? static_cast<CQVGuiControl*>(&m_play)
                                                       : &GetChosenCard(slot - kDeckColumns));
        card.SetNeighbor(Nav::kDown, slot >= kDeckSize - kDeckColumns ? static_cast<CQVGuiControl*>(&m_play)
                                                                      : &GetChosenCard(slot + kDeckColumns));
    }
    for (std::int32_t type = 0; type < kCardTypes; ++type) {
        CQVGuiVossicCard& card = GetAvailableCard(type);
        const std::int32_t row = type % kPoolRows;
        const std::int32_t column = type / kPoolRows;
        card.SetNeighbor(Nav::kUp, row == 0 ? static_cast<CQVGuiControl*>(&m_play) : &GetAvailableCard(type - 1));
        card.SetNeighbor(Nav::kDown,
                         row == kPoolRows - 1 ? static_cast<CQVGuiControl*>(&m_play) : &GetAvailableCard(type + 1));
        // The pool has six rows and the deck five, so the last row is clamped. For row 5, 2 * 5 +
        // 1 = 11 becomes slot 9 here, and 2 * 5 = 10 becomes slot 8 on the right side.
        card.SetNeighbor(Nav::kLeft, column > 0 ? static_cast<CQVGuiControl*>(&GetAvailableCard(type - kPoolRows))
                                                : &GetChosenCard(std::min(2 * row + 1, kDeckSize - 1)));
        card.SetNeighbor(Nav::kRight, column < kPoolColumns - 1
                                          ? static_cast<CQVGuiControl*>(&GetAvailableCard(type + kPoolRows))
                                          : &GetChosenCard(std::min(2 * row, kDeckSize - 2)));
    }
    m_play.SetNeighbor(Nav::kDown, &GetAvailableCard(0));
    m_play.SetNeighbor(Nav::kUp, &GetAvailableCard(kPoolRows - 1));
}

void CQVGuiVossicStart::RefreshButtons()
{
    m_play.SetEnabled(m_deckComplete != 0);
}

// Takes one copy from the pool into a slot. A named slot is overwritten without returning its old
// card to the pool, so callers must empty it with RemoveChosenCard first or that copy is lost from
// the counts.
std::int32_t CQVGuiVossicStart::AddChosenCard(std::int32_t type, std::int32_t slot)
{
    if (type < 0 || type >= kCardTypes || GetOwnedCount(type) <= 0)
        return 0;
    // The search stops at the first empty slot. In a full deck slot stays -1, and the range check
    // below turns the request down before any count changes.
    if (slot == -1) {
        for (std::int32_t candidate = 0; candidate < kDeckSize && slot == -1; ++candidate) {
            if (GetChosenType(candidate) == CQVVossicCardValue::kEmpty)
                slot = candidate;
        }
    }
    if (slot < 0 || slot >= kDeckSize)
        return 0;
    m_chosenTypes[static_cast<std::size_t>(slot)] = type;
    --m_owned[static_cast<std::size_t>(type)];
    ShowCount(type);
    GetChosenCard(slot).CopyFaceFrom(GetAvailableCard(type));
    if (GetOwnedCount(type) == 0)
        SetAvailableDimmed(type, true);
    UpdateDeckComplete();
    RefreshButtons();
    return 1;
}

// The reverse of AddChosenCard. An empty slot returns 0 and changes nothing, so callers may use it
// on a slot without checking what it holds.
std::int32_t CQVGuiVossicStart::RemoveChosenCard(std::int32_t slot)
{
    if (slot < 0 || slot >= kDeckSize || GetChosenType(slot) == CQVVossicCardValue::kEmpty)
        return 0;
    m_deckComplete = 0;
    RefreshButtons();
    // Read before the slot is cleared, since the type is needed afterwards to give the copy back.
    const std::int32_t type = GetChosenType(slot);
    m_chosenTypes[static_cast<std::size_t>(slot)] = CQVVossicCardValue::kEmpty;
    GetChosenCard(slot).SetCard({});
    ++m_owned[static_cast<std::size_t>(type)];
    ShowCount(type);
    // The count is at least 1 after the increment, so the pool card can be bright and draggable
    // again whatever it was before.
    SetAvailableDimmed(type, false);
    return 1;
}

void CQVGuiVossicStart::OnCardHighlighted(CQVGuiControl*)
{
    RefreshButtons();
}

// The drop target is whichever control the pointer hovers over. A deck slot swaps or moves the
// card, a pool card of whatever type takes it back to the pool, and other targets leave the deck
// alone.
void CQVGuiVossicStart::OnChosenCardDropped(CQVGuiControl* control)
{
    const std::int32_t from = ChosenSlotOf(control);
    CQVGuiControl* const target = m_director != nullptr ? m_director->GetHoveredControl() : nullptr;
    if (from < 0 || target == nullptr)
        return;
    if (const std::int32_t to = ChosenSlotOf(target); to >= 0) {
        // The two slots swap; a slot onto itself stays as it was.
        if (to == from)
            return;
        const std::int32_t moved = GetChosenType(from);
        const std::int32_t other = GetChosenType(to);
        // Both slots are emptied before either is filled. If both types have 0 copies left in the
        // pool, removal raises each to 1 and AddChosenCard can take it again; adding first would
        // be refused. An empty target slot makes this a plain move.
        RemoveChosenCard(from);
        RemoveChosenCard(to);
        if (other != CQVVossicCardValue::kEmpty)
            AddChosenCard(other, from);
        if (moved != CQVVossicCardValue::kEmpty)
            AddChosenCard(moved, to);
    } else if (AvailableTypeOf(target) >= 0) {
        RemoveChosenCard(from);
    }
}

void CQVGuiVossicStart::OnAvailableCardDropped(CQVGuiControl* control)
{
    const std::int32_t type = AvailableTypeOf(control);
    CQVGuiControl* const target = m_director != nullptr ? m_director->GetHoveredControl() : nullptr;
    const std::int32_t slot = ChosenSlotOf(target);
    if (type < 0 || slot < 0)
        return;
    // The slot's old card goes back to its pool count before the new one overwrites it.
    RemoveChosenCard(slot);
    AddChosenCard(type, slot);
}

void CQVGuiVossicStart::OnCardAccepted(CQVGuiControl* control)
{
    if (control != nullptr && control->GetLastPressed())
        AcceptCard(control);
}

// Shared by clicks and the pad. A card acts only when it already has the focus; otherwise only the
// buttons are refreshed. The pad path passes the focused control itself, so it meets that
// condition.
void CQVGuiVossicStart::AcceptCard(CQVGuiControl* control)
{
    if (m_director == nullptr)
        return;
    m_director->PlayGuiSound(kClickSound);
    CQVGuiControl* const focused = GetFocusedControl();
    if (focused == control && ChosenSlotOf(control) >= 0) {
        if (RemoveChosenCard(ChosenSlotOf(control)) != 0)
            m_director->PlayGuiSound(kClickSound);
    } else if (focused == control && AvailableTypeOf(control) >= 0) {
        if (AddChosenCard(AvailableTypeOf(control), -1) != 0) {
            m_director->PlayGuiSound(kClickSound);
            RefreshButtons();
            // Once the tenth card is in, the focus jumps to the play button, so the next accept
            // can start the game.
            if (m_deckComplete != 0)
                SetFocusedControl(&m_play, false);
        }
    } else {
        RefreshButtons();
    }
}

// A full deck asks for confirmation in this screen's own box; an incomplete one gets a plain
// notice in the director's shared box.
void CQVGuiVossicStart::OnPlayButton(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed() || m_director == nullptr)
        return;
    m_director->PlayGuiSound(kClickSound);
    if (m_deckComplete != 0) {
        m_confirm.SetAllowCancel(true);
        m_confirm.SetCallback(this, &CQVGuiVossicStart::OnPlayConfirmed, nullptr);
        m_confirm.SetMessageStrRef(kPlayStrRef);
        m_director->AddPanel(&m_confirm, CQVGuiDirector::kAddModal, true);
        return;
    }
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    box.SetAllowCancel(false);
    // The shared box may still carry an earlier callback, such as the one AskToQuit sets, so it is
    // cleared to keep this notice from triggering it. The template argument is spelled out because
    // null pointers give nothing to deduce it from.
    box.SetCallback<CQVGuiMessageBox>(nullptr, nullptr, nullptr);
    box.SetMessageStrRef(kIncompleteStrRef);
    m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

// Saves the deck, deals the player's hand and hands the match over. m_match is null afterwards, so
// a second confirmation stops at the first check.
void CQVGuiVossicStart::OnPlayConfirmed(CQVGuiMessageBox& box, void*)
{
    if (!box.IsConfirmed() || m_match == nullptr || m_director == nullptr)
        return;
    CQVVossicGameState::SideDeck deck{};
    CQVSPartyState* const party = PartyState();
    for (std::int32_t slot = 0; slot < kDeckSize; ++slot) {
        if (party != nullptr)
            party->SetSideDeckCard(slot, GetChosenType(slot));
        deck[static_cast<std::size_t>(slot)].card = GetChosenType(slot);
    }
    m_match->playerSide.DrawHand(deck);
    m_director->PopModalPanel();
    Close();
    // Copied out before the call below, because moving m_match empties it and the order in which
    // arguments are evaluated is not fixed.
    const ObjectId opponent = m_match->opponentId;
    auto* table = new CQVGuiVossicGame(m_director, std::move(m_match), m_tutorialEnabled, opponent);
    // Nothing here keeps the raw pointer; the flag leaves the table's lifetime to the director.
    table->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    m_director->AddPanel(table, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
}

void CQVGuiVossicStart::OnQuitAnswered(CQVGuiMessageBox& box, void*)
{
    if (!box.IsConfirmed())
        return;
    // The wager panel belongs to this screen and is destroyed with it, so it must leave the
    // director first, or the director would keep a dangling pointer.
    if (m_director != nullptr && m_wager != nullptr && m_director->HasPanel(m_wager.get()) != 0)
        m_director->RemovePanel(m_wager.get());
    Close();
    const ObjectId opponent = m_match != nullptr ? m_match->opponentId : kInvalidObjectId;
    if (CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr)
        client->EndVossicGame(0, 0, 0, static_cast<std::int32_t>(opponent));
}

// The wager panel calls this just before it removes itself. A negative stake counts as 0, which
// also keeps the unsigned cast from wrapping.
void CQVGuiVossicStart::OnWagerChosen(std::int32_t wager)
{
    if (m_match != nullptr)
        m_match->wager = static_cast<std::uint32_t>(std::max(wager, 0));
    SetFocusedControl(&GetAvailableCard(0), false);
}

void CQVGuiVossicStart::AskToQuit()
{
    if (m_director == nullptr)
        return;
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    box.SetAllowCancel(true);
    box.SetCallback(this, &CQVGuiVossicStart::OnQuitAnswered, nullptr);
    box.SetMessageStrRef(kQuitStrRef);
    m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

// The flag test keeps a second call from requesting deletion again. The object stays usable for
// the rest of the calling method, which OnPlayConfirmed and OnQuitAnswered rely on.
void CQVGuiVossicStart::Close()
{
    if ((GetFlags() & CQVGuiPanelFlags::kDeletePending) == 0)
        DeleteLater();
}

// Handles the pad's area keys, accept and leave; whatever the event, the base panel receives it
// afterwards.
void CQVGuiVossicStart::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        std::int32_t area = event;
        // The switch key becomes one of the two direct keys: to the pool from a deck card, to the
        // deck from anywhere else, the play button included.
        if (event == kSwitchArea)
            area = ChosenSlotOf(GetFocusedControl()) >= 0 ? kToAvailable : kToChosen;
        CQVGuiControl* const focused = GetFocusedControl();
        if (area == kToAvailable || area == kToChosen) {
            const bool toAvailable = area == kToAvailable;
            const std::int32_t slot = ChosenSlotOf(focused);
            const std::int32_t type = AvailableTypeOf(focused);
            // Each area remembers the card it was left from. Leaving slot 7 for the pool stores 7,
            // and the next move to the deck focuses slot 7 again. A key for the area already in
            // focus moves nothing.
            if (toAvailable && slot >= 0)
                m_lastChosen = slot;
            if (!toAvailable && type >= 0)
                m_lastAvailable = type;
            if (toAvailable && type < 0) {
                SetFocusedControl(&GetAvailableCard(m_lastAvailable), false);
                if (m_director != nullptr)
                    m_director->PlayGuiSound(kMoveSound);
            } else if (!toAvailable && slot < 0) {
                SetFocusedControl(&GetChosenCard(m_lastChosen), false);
                if (m_director != nullptr)
                    m_director->PlayGuiSound(kMoveSound);
            }
        } else if (event == GuiEvent::kEvent42) {
            if (focused != nullptr)
                AcceptCard(focused);
        } else if (event == GuiEvent::kCancel || event == GuiEvent::kBack) {
            if (m_director != nullptr)
                m_director->PlayGuiSound(kClickSound);
            AskToQuit();
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
