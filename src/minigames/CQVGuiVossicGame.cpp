/*
 * Runs the table screen of the card game: it binds the layout's controls, steps a match through
 * turns and sets, and reports the outcome to the client. Draw counts m_wait down; once it is below
 * zero and this panel is on top, it calls Step, which moves m_state along. Buttons, cards and
 * closed message boxes change the same m_state and m_wait between frames. Cards and set counts
 * live in m_match and RefreshTable copies them to the controls, so code here changes the match and
 * the state first and refreshes afterwards. EndMatch is where the match is reported, and it does
 * so once.
 */
#include "minigames/CQVGuiVossicGame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "platform/DisplayMetrics.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

constexpr const char* kLayoutName = "vossicgame";
constexpr std::uint8_t kCardGameBackground = 2;
constexpr std::int32_t kClickSound = 0;
constexpr std::int32_t kSoundGroup = 11;
// A step machine that keeps answering "go on" still hands the frame back.
constexpr std::int32_t kMaxStepsPerFrame = 32;
constexpr std::uint8_t kTallCaptionAlignment = 10;
constexpr std::uint8_t kPhoneFlipFillStyle = 2;

constexpr const char* kStartTurnSound = "mgs_startturn";
constexpr const char* kDrawMainSound = "mgs_drawmain";
constexpr const char* kPlaySideSound = "mgs_playside";
constexpr const char* kWarnBustSound = "mgs_warnbust";
constexpr const char* kWinSetSound = "mgs_winset";
constexpr const char* kWinMatchSound = "mgs_winmatch";
constexpr const char* kLoseSetSound = "mgs_loseset";
constexpr const char* kLoseMatchSound = "mgs_losematch";
constexpr const char* kWinMarkFace = "lbl_winmark02";

// The set results' messages.
constexpr std::uint32_t kWinSetStrRef = 32334;
constexpr std::uint32_t kLoseSetStrRef = 32335;
constexpr std::uint32_t kWinMatchStrRef = 32336;
constexpr std::uint32_t kLoseMatchStrRef = 32337;
constexpr std::uint32_t kTieStrRef = 32338;

// The hints and their captions.
constexpr std::uint32_t kIntroductionPages[] = {38631, 38632};
constexpr std::uint32_t kFirstDrawPage = 38633;
// The third page, 38636, and the last, 38644, are also named below: OnTutorialClosed goes on to
// kButtonPages when the box is confirmed on either of them.
constexpr std::uint32_t kHandPages[] = {38634, 38635, 38636, 38643, 38644};
constexpr std::uint32_t kHandPageEnd = 38636;
constexpr std::uint32_t kHandPagesEnd = 38644;
constexpr std::uint32_t kButtonPages[] = {38637, 38638, 38639};
constexpr std::uint32_t kLowStandPage = 38640;
constexpr std::uint32_t kHighEndTurnPage = 38641;
constexpr std::uint32_t kLowPlayPage = 38642;
constexpr std::uint32_t kOpponentTurnPage = 38645;
constexpr std::uint32_t kTwentyPage = 38646;
constexpr std::uint32_t kBustPage = 38647;
constexpr std::uint32_t kNextSetPage = 38648;
constexpr std::uint32_t kMatchOverPage = 38649;
// Given to ShowMessage where other pages pass kNoCancelStrRef. Closing the next-set page without
// confirming ends the match.
constexpr std::int32_t kNextSetCancel = 38625;
constexpr std::int32_t kPlayAnyway = 32330;
constexpr std::int32_t kEndTurnAnyway = 32332;
constexpr std::int32_t kStandAnyway = 32333;

// Hints' thresholds: a side card played this low, a turn ended this high,
// a stand this low is questioned.
constexpr std::int32_t kLowPlayTotal = 12;
// Compared with >, while the two other thresholds use <=. A turn ended on 15 passes and one on 16
// is questioned; a stand on 13 is questioned and one on 14 passes.
constexpr std::int32_t kHighEndTurnTotal = 15;
constexpr std::int32_t kLowStandTotal = 13;

const Vector kPlayerPulse{0.4f, 1.0f, 1.0f};
const Vector kOpponentPulse{0.74f, 0.11f, 0.0f};

// Any non-zero flipped becomes 1. RefreshTable finds changed cards with ==, so two different
// non-zero flags must not look like two different cards.
CQVVossicCardValue ValueOf(const CQVVossicCardEntry& entry)
{
    return {entry.card, static_cast<std::int32_t>(entry.flipped != 0 ? 1 : 0)};
}

// The format must hold a single integer conversion, as value is the one argument passed:
// "BTN_PLR%d" with 3 gives BTN_PLR3.
CExoText Tag(const char* format, std::int32_t value)
{
    CExoText tag;
    tag.Format(format, value);
    return tag;
}

CExoText Number(std::int32_t value)
{
    return Tag("%d", value);
}

} // namespace

// Takes over the match. Set-up that depends on the match's cards, the player's name and the hand's
// navigation links waits for OnActivate.
CQVGuiVossicGame::CQVGuiVossicGame(CQVGuiDirector* director, std::unique_ptr<CQVVossicGameState> match,
                                   bool tutorial, ObjectId opponent)
    : CQVGuiPanel(director), m_setResult(director), m_tutorial(director, tutorial), m_match(std::move(match))
{
    // The other methods use m_match without testing it, so a null match is replaced by a default
    // one here.
    if (m_match == nullptr)
        m_match = std::make_unique<CQVVossicGameState>();
    // Controls are bound between this call and ReleaseLayout; a control added later has to be
    // bound in the same span. The size and alignment changes further down work on what the binding
    // has filled in.
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_playerName, "LBL_PLRNAME", true);
    BindControl(&m_opponentName, "LBL_NPCNAME", true);
    BindControl(&m_playerTotal, "LBL_PLRTOTAL", true);
    BindControl(&m_opponentTotal, "LBL_NPCTOTAL", true);
    BindControl(&m_playerDeckCaption, "LBL_PLRSIDEDECK", true);
    BindControl(&m_opponentDeckCaption, "LBL_NPCSIDEDECK", true);
    BindControl(&m_playerTurn, "LBL_PLRTURN", true);
    BindControl(&m_opponentTurn, "LBL_NPCTURN", true);
    for (std::int32_t set = 0; set < kSetsToWin; ++set) {
        BindControl(&m_playerScore[static_cast<std::size_t>(set)], Tag("LBL_PLRSCORE%d", set), true);
        BindControl(&m_opponentScore[static_cast<std::size_t>(set)], Tag("LBL_NPCSCORE%d", set), true);
    }
    for (std::int32_t slot = 0; slot < kTableCards; ++slot) {
        CQVGuiVossicCard& mine = GetPlayerTableCard(slot);
        BindControl(&mine, Tag("BTN_PLR%d", slot), true);
        BindControl(&mine.GetValueLabel(), Tag("LBL_PLR%d", slot), true);
        // Disabled and fixed in place, but not made transparent to the pointer as the opponent's
        // cards are: OnHandCardDropped has to find one of these under the pointer.
        mine.SetEnabled(false);
        mine.SetDraggable(false);
        CQVGuiVossicCard& theirs = GetOpponentTableCard(slot);
        BindControl(&theirs, Tag("BTN_NPC%d", slot), true);
        BindControl(&theirs.GetValueLabel(), Tag("LBL_NPC%d", slot), true);
        theirs.SetPointerTransparent(true);
    }
    for (std::int32_t slot = 0; slot < kHandCards; ++slot) {
        CQVGuiVossicCard& mine = GetPlayerHandCard(slot);
        BindControl(&mine, Tag("BTN_PLRSIDE%d", slot), true);
        BindControl(&mine.GetValueLabel(), Tag("LBL_PLRSIDE%d", slot), true);
        // The handlers get the slot back from the control's id. The flip button of a slot has the
        // same id as its card, which lets OnFlipButton serve both.
        mine.SetId(slot);
        mine.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiVossicGame::OnHandCardAccepted);
        mine.SetEventHandler(GuiEvent::kDrop, this, &CQVGuiVossicGame::OnHandCardDropped);
        mine.SetEventHandler(GuiEvent::kDoublePress, this, &CQVGuiVossicGame::OnHandCardTapped);
        mine.SetEventHandler(GuiEvent::kAltClick, this, &CQVGuiVossicGame::OnHandCardAltReleased);
        CQVGuiVossicCard& theirs = GetOpponentHandCard(slot);
        BindControl(&theirs, Tag("BTN_NPCSIDE%d", slot), true);
        BindControl(&theirs.GetValueLabel(), Tag("LBL_NPCSIDE%d", slot), true);
        theirs.SetPointerTransparent(true);
        CQVGuiButton& flip = GetFlipButton(slot);
        BindControl(&flip, Tag("BTN_FLIP%d", slot), true);
        flip.SetId(slot);
        flip.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiVossicGame::OnFlipButton);
    }
    // A label that took the pointer could become the hovered control in place of its card, and a
    // card dropped there would fail IsPlayerTableCard.
    for (std::array<CQVGuiVossicCard, kTableCards>* cards : {&m_playerTable, &m_opponentTable}) {
        for (CQVGuiVossicCard& card : *cards)
            card.GetValueLabel().SetPointerTransparent(true);
    }
    for (std::array<CQVGuiVossicCard, kHandCards>* cards : {&m_playerHand, &m_opponentHand}) {
        for (CQVGuiVossicCard& card : *cards)
            card.GetValueLabel().SetPointerTransparent(true);
    }
    BindControl(&m_flipIcon, "LBL_FLIPICON", true);
    BindControl(&m_flipLegend, "LBL_FLIPLEGEND", true);
    BindControl(&m_endTurn, "BTN_XTEXT", true);
    BindControl(&m_stand, "BTN_YTEXT", true);
    m_endTurn.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiVossicGame::OnEndTurnButton);
    m_stand.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiVossicGame::OnStandButton);
    m_playerTurn.SetVisible(false);
    m_opponentTurn.SetVisible(false);
    ReleaseLayout();

    if (Zel::IsPhoneSizeScreen()) {
        for (CQVGuiButton& flip : m_flip) {
            const CQVGuiExtent extent = flip.GetExtent();
            // Doubles the button and makes it square, as the width also gives the new height. A 20
            // by 20 button at 100, 50 becomes 40 by 40 at 90, 40 and keeps its centre at 110, 60.
            flip.SetExtent({extent.left - extent.width / 2, extent.top - extent.width / 2, 2 * extent.width,
                            2 * extent.width});
        }
        GetPlayerHandCard(1).GetBorder().GetStyle().SetFillStyle(kPhoneFlipFillStyle);
    }
    for (CQVGuiActivatedButton* button : {&m_endTurn, &m_stand}) {
        if (button->GetCaption().GetHeight() > button->GetExtent().height)
            button->GetCaption().GetStyle().SetAlignment(kTallCaptionAlignment);
    }
    // Without a server, or with an id that finds no creature, the label keeps the text it already
    // has.
    CServerExoApp* const server = GetServerExoApp();
    if (const CQVSCreature* creature = server != nullptr ? server->FindCreature(opponent) : nullptr)
        m_opponentName.GetText().GetStyle().SetText(creature->GetStatistics().GetFullName());
    m_setResult.SetAllowCancel(false);
    // One callback serves all the tutorial pages; OnTutorialClosed tells them apart by the string
    // reference of the current page.
    m_tutorial.SetCallback(this, &CQVGuiVossicGame::OnTutorialClosed, nullptr);
    SetBackgroundIndex(kCardGameBackground);
}

CQVGuiVossicGame::~CQVGuiVossicGame() = default;

// Without a sound system the call does nothing, so callers need no test of their own.
void CQVGuiVossicGame::PlaySound(const char* name) const
{
    if (CExoSoundSystem* const sound = GetSoundSystem())
        sound->PlaySoundOneShot(CExoText(name), kSoundGroup);
}

void CQVGuiVossicGame::ShowIntroduction()
{
    if ((m_flags2 & kIntroductionShown) != 0)
        return;
    // Set before the pages open, so that a further call from OnActivate or from the kNextSet step
    // finds the flag and leaves.
    m_flags2 |= kIntroductionShown;
    m_tutorial.ShowPages(std::begin(kIntroductionPages), std::size(kIntroductionPages));
}

void CQVGuiVossicGame::FocusEndTurn()
{
    SetFocusedControl(&m_endTurn, false);
}

void CQVGuiVossicGame::OnActivate()
{
    // The set-up runs on the first activation only: ShowIntroduction sets the flag tested here.
    // Later activations go straight to the base class.
    if (m_state == kSetBegins && (m_flags2 & kIntroductionShown) == 0) {
        m_match->ClearTables();
        RefreshTable();
        m_flags2 &= ~kTwentyShown;
        ShowIntroduction();
        ResetActionButtons();
        FocusEndTurn();
        CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
        const CQVSCreature* const player =
            client != nullptr && client->GetCore() != nullptr ? client->GetCore()->GetPlayerServerCreature() : nullptr;
        if (player != nullptr)
            m_playerName.GetText().GetStyle().SetText(player->GetStatistics().GetFullName());
        // The links are built from the filled slots of the hand, so the call has to be repeated
        // whenever a hand card is played.
        LinkHandNavigation();
    }
    CQVGuiPanel::OnActivate();
}

// A frame either waits or steps. With m_wait at 0.05 and frames of 0.02 it goes to 0.03, 0.01 and
// -0.01; the third frame refreshes the table and the fourth is the first to step. A wait of
// exactly zero still counts as waiting.
void CQVGuiVossicGame::Draw(float timeStep)
{
    if (!(m_wait < 0.0f)) {
        // A time step that is not a number would make m_wait one too. It would then never compare
        // below zero, and the match would stand still.
        m_wait -= std::isfinite(timeStep) ? timeStep : 0.0f;
        if (m_wait < 0.0f)
            RefreshTable();
    } else if (m_director != nullptr) {
        // The top panel is tested before each step because a step can open a message box. The
        // machine then stops until the box has closed.
        for (std::int32_t steps = 0; steps < kMaxStepsPerFrame && m_director->IsTopPanel(this) != 0 && Step() != 0;
             ++steps) {
        }
    }
    CQVGuiPanel::Draw(timeStep);
}

// Returns 1 when the new state should run within the same frame and 0 to hand the frame back. A
// round goes from the player's start, draw, action and end to the opponent's start and action,
// then to kSetCheck, which begins the next round or shows the result. States that wait for an
// answer, such as kResultShown, return 0 until a handler changes m_state.
std::int32_t CQVGuiVossicGame::Step()
{
    CQVVossicSide& player = m_match->playerSide;
    CQVVossicSide& opponent = m_match->opponentSide;
    switch (m_state) {
    case kSetBegins:
        m_state = kPlayerTurnStarts;
        return 1;
    case kPlayerTurnStarts:
        // A player who stands draws nothing more, but the turn still passes through
        // kPlayerTurnEnds, where the set is evaluated.
        if (player.standing != 0) {
            m_state = kPlayerTurnEnds;
            return 1;
        }
        m_playerTurn.SetVisible(true);
        m_opponentTurn.SetVisible(false);
        PlaySound(kStartTurnSound);
        // The draw is a state of its own so that this wait falls between the turn mark and the
        // card.
        m_wait = kStepWait;
        m_state = kPlayerDraws;
        return 0;
    case kPlayerDraws:
        player.AddToTable(m_match->DrawMainDeckCard());
        PlaySound(kDrawMainSound);
        if ((m_flags2 & kFirstDrawShown) == 0) {
            m_flags2 |= kFirstDrawShown;
            m_tutorial.ShowMessage(kFirstDrawPage, CQVGuiTutorial::kKeepCaption, CQVGuiTutorial::kNoCancelStrRef);
            // Beside the first table card, centred on it.
            CQVGuiExtent card = GetPlayerTableCard(0).GetExtent();
            const CQVGuiExtent screen = GetScreenRect();
            // Read after ShowMessage, so that the height used below is the one the box has with
            // this message.
            CQVGuiExtent box = m_tutorial.GetExtent();
            box.left = screen.left + card.left + card.width;
            // Half the card's height down and half the box's height back up puts the two middles
            // level. A card at 100 with height 80 and a box of height 60 give 100 + 40 - 30 = 110,
            // and both middles are at 140.
            box.top = screen.top + card.top + card.height / 2 - box.height / 2;
            m_tutorial.SetExtent(box);
        }
        // The turn came here with standing at 0, so a non-zero value stems from the draw. The
        // stand button pulses as if pressed, and after the wait kPlayerActing moves on by itself.
        if (player.standing != 0) {
            m_stand.StartPulse(kPlayerPulse);
            m_wait = kStepWait;
        }
        if (player.GetTableTotal() > CQVVossicSide::kTarget)
            PlaySound(kWarnBustSound);
        // Set ahead of RefreshTable, which lights the hand and enables the two buttons by this
        // state.
        m_state = kPlayerActing;
        SetFocusedControl(GetFocusedControl(), false);
        RefreshTable();
        return 0;
    // Both states wait for the player. They differ in that PlayHandCard accepts kPlayerActing
    // alone, which limits a turn to one side card, while CanAct accepts both, so the turn can
    // still be ended or stood on after that card.
    case kPlayerActing:
    case kSideCardPlayed:
        if (player.standing != 0) {
            m_state = kPlayerTurnEnds;
            return 1;
        }
        return 0;
    case kPlayerTurnEnds:
        if (player.GetTableTotal() > CQVVossicSide::kTarget) {
            // Told on each bust, while the page for a total of twenty comes once in a set, for
            // whichever side reaches it first. The flag is cleared when the next set begins.
            m_tutorial.ShowMessage(kBustPage, CQVGuiTutorial::kKeepCaption, CQVGuiTutorial::kNoCancelStrRef);
        } else if (player.GetTableTotal() == CQVVossicSide::kTarget && (m_flags2 & kTwentyShown) == 0) {
            m_flags2 |= kTwentyShown;
            m_tutorial.ShowMessage(kTwentyPage, CQVGuiTutorial::kKeepCaption, CQVGuiTutorial::kNoCancelStrRef);
        }
        // The result only picks the next state here. kSetCheck evaluates again and counts the won
        // set, so the count must not be raised in this place as well.
        if (m_match->EvaluateSet() != CQVVossicGameState::kSetGoesOn) {
            m_state = kSetCheck;
            return 1;
        }
        m_state = kOpponentTurnStarts;
        [[fallthrough]];
    case kOpponentTurnStarts:
        if (opponent.standing != 0) {
            m_state = kSetCheck;
            return 1;
        }
        m_playerTurn.SetVisible(false);
        m_opponentTurn.SetVisible(true);
        PlaySound(kStartTurnSound);
        m_wait = kStepWait;
        m_state = kOpponentActing;
        if ((m_flags2 & kOpponentTurnShown) == 0) {
            m_flags2 |= kOpponentTurnShown;
            m_tutorial.ShowMessage(kOpponentTurnPage, CQVGuiTutorial::kKeepCaption,
                                   CQVGuiTutorial::kNoCancelStrRef);
        }
        return 0;
    case kOpponentActing: {
        // The last result goes back in as the next call's input, which spreads the opponent's turn
        // over several steps. The state stays kOpponentActing until kTurnOver comes back.
        const std::uint32_t result = m_match->TakeOpponentStep(opponent, player, m_match->opponentStep);
        m_match->opponentStep = result;
        if (result != CQVVossicGameState::kTurnOver) {
            OpponentActs(result);
            return 0;
        }
        // The fall-through evaluates the set in this same step; the wait then delays whatever
        // state kSetCheck has chosen.
        m_wait = kStepWait;
        m_state = kSetCheck;
        [[fallthrough]];
    }
    case kSetCheck: {
        const std::int32_t result = m_match->EvaluateSet();
        std::uint32_t message = 0;
        if (result == CQVVossicGameState::kSetGoesOn) {
            m_state = kPlayerTurnStarts;
        } else if (result == CQVVossicGameState::kPlayerWins) {
            // Raised before the comparison, so the set that brings the count to kSetsToWin already
            // gets the match message and sound.
            ++player.setsWon;
            const bool match = player.setsWon >= static_cast<std::uint32_t>(kSetsToWin);
            message = match ? kWinMatchStrRef : kWinSetStrRef;
            m_pendingSound = match ? kWinMatchSound : kWinSetSound;
        } else if (result == CQVVossicGameState::kOpponentWins) {
            ++opponent.setsWon;
            const bool match = opponent.setsWon >= static_cast<std::uint32_t>(kSetsToWin);
            message = match ? kLoseMatchStrRef : kLoseSetStrRef;
            m_pendingSound = match ? kLoseMatchSound : kLoseSetSound;
        } else {
            // A tie counts for neither side and has no sound. The set is played again through the
            // same result box and kNextSet.
            message = kTieStrRef;
            m_pendingSound = nullptr;
        }
        if (message != 0) {
            m_setResult.SetAllowCancel(false);
            m_setResult.SetMessageStrRef(message);
            // The box opens in the next step and not here, so the refresh below and any wait still
            // running come before it.
            m_state = kShowSetResult;
        }
        RefreshTable();
        return 0;
    }
    case kShowSetResult:
        if (m_pendingSound != nullptr)
            PlaySound(m_pendingSound);
        m_pendingSound = nullptr;
        m_setResult.SetCallback(this, &CQVGuiVossicGame::OnSetResultClosed, nullptr);
        if (m_director != nullptr)
            m_director->AddPanel(&m_setResult, CQVGuiDirector::kAddModal, true);
        // RefreshTable puts up the win marks in this state only, so the state has to change first.
        // The machine then rests until OnSetResultClosed picks kNextSet or kMatchOver.
        m_state = kResultShown;
        RefreshTable();
        return 0;
    case kNextSet:
        // The same preparation as in OnActivate, but without the player's name and the navigation
        // links.
        m_match->ClearTables();
        m_state = kSetBegins;
        RefreshTable();
        m_flags2 &= ~kTwentyShown;
        ShowIntroduction();
        ResetActionButtons();
        FocusEndTurn();
        return 0;
    case kMatchOver:
        EndMatch(opponent.setsWon < player.setsWon);
        return 0;
    default:
        return 0;
    }
}

// Shows what the opponent has just done. A drawn or played card changes the total, so those cases
// set a wait and go on to the test for twenty. Standing or ending the turn adds no card: the
// matching button pulses in the opponent's colour and the method returns early.
void CQVGuiVossicGame::OpponentActs(std::uint32_t result)
{
    const CQVVossicSide& opponent = m_match->opponentSide;
    switch (result) {
    case CQVVossicGameState::kDrewCard:
        PlaySound(kDrawMainSound);
        if (opponent.GetTableTotal() > CQVVossicSide::kTarget)
            PlaySound(kWarnBustSound);
        m_wait = kOpponentWait;
        break;
    case CQVVossicGameState::kPlayedSideCard:
        PlaySound(kPlaySideSound);
        m_wait = kOpponentWait;
        break;
    default: {
        CQVGuiActivatedButton& button = result == CQVVossicGameState::kStands ? m_stand : m_endTurn;
        button.StartPulse(kOpponentPulse);
        if (m_director != nullptr)
            m_director->PlayGuiSound(kClickSound);
        RefreshTable();
        return;
    }
    }
    if (opponent.GetTableTotal() == CQVVossicSide::kTarget && (m_flags2 & kTwentyShown) == 0) {
        m_flags2 |= kTwentyShown;
        m_tutorial.ShowMessage(kTwentyPage, CQVGuiTutorial::kKeepCaption, CQVGuiTutorial::kNoCancelStrRef);
    }
    RefreshTable();
}

// Each card control holds the value it last showed, and SetCard is called only where the match now
// differs. Dimming, win marks and enabled buttons follow m_state, so a caller must set the state
// before calling.
void CQVGuiVossicGame::RefreshTable()
{
    const auto refreshSide = [this](std::array<CQVGuiVossicCard, kTableCards>& cards, const CQVVossicSide& side,
                                    CQVGuiLabel& total) {
        bool changed = false;
        for (std::int32_t slot = 0; slot < kTableCards; ++slot) {
            CQVGuiVossicCard& card = cards[static_cast<std::size_t>(slot)];
            const CQVVossicCardValue value = ValueOf(side.table[static_cast<std::size_t>(slot)]);
            if (!(card.GetCard() == value)) {
                card.SetCard(value);
                changed = true;
            }
            // The comparison relies on the order of the states: from kResultShown on, the cards of
            // a side that stands are shown plainly again.
            card.SetFaceColour(m_state < kResultShown && side.standing != 0 ? kDone : 1.0f);
        }
        // The total is rewritten only when a card of that side changed, so it is taken to depend
        // on the table cards alone.
        if (changed)
            total.GetText().GetStyle().SetText(Number(side.GetTableTotal()));
    };
    refreshSide(m_playerTable, m_match->playerSide, m_playerTotal);
    refreshSide(m_opponentTable, m_match->opponentSide, m_opponentTotal);

    bool flipInHand = false;
    for (std::int32_t slot = 0; slot < kHandCards; ++slot) {
        CQVGuiVossicCard& card = GetPlayerHandCard(slot);
        const CQVVossicCardValue value = ValueOf(m_match->playerSide.hand[static_cast<std::size_t>(slot)]);
        const bool flip = CQVVossicCardValue::IsFlip(value.card);
        if (!(card.GetCard() == value)) {
            card.SetCard(value);
            // Cards 12 to 17 show their flip button; a 5 or an empty -1 hides it. This is set only
            // when the card changes, as the button depends on nothing else here.
            GetFlipButton(slot).SetEnabled(flip);
            GetFlipButton(slot).SetVisible(flip);
        }
        flipInHand = flipInHand || flip;
        card.SetFaceColour(m_state == kPlayerActing ? 1.0f : kDone);
        CQVGuiVossicCard& theirs = GetOpponentHandCard(slot);
        const bool empty = m_match->opponentSide.hand[static_cast<std::size_t>(slot)].IsEmpty();
        // The control learns only whether the slot is filled. The opponent's real card is not
        // handed to the screen.
        const CQVVossicCardValue shown{empty ? CQVVossicCardValue::kEmpty : CQVVossicCardValue::kFaceDown, 0};
        if (!(theirs.GetCard() == shown))
            theirs.SetCard(shown);
    }
    m_flipIcon.SetVisible(flipInHand);
    m_flipLegend.SetVisible(flipInHand);

    if (m_state == kResultShown) {
        const auto mark = [](std::array<CQVGuiLabel, kSetsToWin>& markers, std::uint32_t won) {
            // The count picks a single marker: one set won marks index 0, two mark index 1, and
            // none marks nothing. Earlier markers keep the face they were given after earlier
            // sets.
            if (won >= 1 && won <= static_cast<std::uint32_t>(kSetsToWin))
                markers[won - 1].GetBorder().GetStyle().SetFill(CResName(kWinMarkFace), true);
        };
        mark(m_playerScore, m_match->playerSide.setsWon);
        mark(m_opponentScore, m_match->opponentSide.setsWon);
    }
    const bool canAct = CanAct();
    m_endTurn.SetEnabled(canAct);
    m_stand.SetEnabled(canAct);
    if (GetFocusedControl() == &m_endTurn && m_state != kOpponentTurnStarts && m_state != kOpponentActing) {
        // The focus goes to nothing and back, so the button is focused anew after SetEnabled may
        // have changed it. The two opponent states leave the focus alone.
        SetFocusedControl(nullptr, false);
        FocusEndTurn();
    }
}

bool CQVGuiVossicGame::CanAct() const
{
    return m_match->playerSide.standing == 0 && (m_state == kPlayerActing || m_state == kSideCardPlayed);
}

// RefreshTable comes last and sets both buttons again from CanAct, so they end up enabled only
// while the player may act.
void CQVGuiVossicGame::ResetActionButtons()
{
    for (std::int32_t slot = 0; slot < kHandCards; ++slot) {
        if (m_match->playerSide.hand[static_cast<std::size_t>(slot)].IsEmpty())
            GetPlayerHandCard(slot).SetSelectable(false);
    }
    m_endTurn.SetEnabled(true);
    m_stand.SetEnabled(true);
    FocusEndTurn();
    RefreshTable();
}

void CQVGuiVossicGame::LinkHandNavigation()
{
    using Nav = CQVGuiNavigable;
    std::vector<std::int32_t> ring;
    for (std::int32_t slot = 0; slot < kHandCards; ++slot) {
        GetPlayerHandCard(slot).SetNeighbor(Nav::kUp, nullptr);
        GetPlayerHandCard(slot).SetNeighbor(Nav::kDown, nullptr);
        if (!m_match->playerSide.hand[static_cast<std::size_t>(slot)].IsEmpty())
            ring.push_back(slot);
    }
    for (std::size_t index = 0; index < ring.size(); ++index) {
        CQVGuiVossicCard& card = GetPlayerHandCard(ring[index]);
        // Adding ring.size() before taking 1 away keeps index 0 from wrapping below zero. With
        // slots 0 and 2 filled, index 0 gives (0 + 2 - 1) % 2 = 1, so slot 2 is to the left of
        // slot 0. A lone card is its own neighbour.
        card.SetNeighbor(Nav::kLeft, &GetPlayerHandCard(ring[(index + ring.size() - 1) % ring.size()]));
        card.SetNeighbor(Nav::kRight, &GetPlayerHandCard(ring[(index + 1) % ring.size()]));
    }
    for (std::int32_t slot = 0; slot < kHandCards; ++slot) {
        CQVGuiVossicCard& card = GetPlayerHandCard(slot);
        CQVGuiButton& flip = GetFlipButton(slot);
        card.SetFocusable(true);
        card.SetSelectable(true);
        flip.SetNeighbor(Nav::kUp, &card);
        card.SetNeighbor(Nav::kDown, &flip);
    }
    // Must follow the ring loop, since it replaces the wrap at both ends of the hand: left of the
    // first slot is the stand button, and right of the last one is the end-turn button.
    for (CQVGuiNavigable* first : {static_cast<CQVGuiNavigable*>(&GetPlayerHandCard(0)),
                                   static_cast<CQVGuiNavigable*>(&GetFlipButton(0))})
        first->SetNeighbor(Nav::kLeft, &m_stand);
    m_stand.SetNeighbor(Nav::kRight, &GetPlayerHandCard(0));
    for (CQVGuiNavigable* last : {static_cast<CQVGuiNavigable*>(&GetPlayerHandCard(kHandCards - 1)),
                                  static_cast<CQVGuiNavigable*>(&GetFlipButton(kHandCards - 1))})
        last->SetNeighbor(Nav::kRight, &m_endTurn);
    m_endTurn.SetNeighbor(Nav::kLeft, &GetPlayerHandCard(kHandCards - 1));
}

// Plays a side card from the player's hand, or asks first. A slot out of range, a state other than
// kPlayerActing or a card the match does not offer makes the call do nothing.
void CQVGuiVossicGame::PlayHandCard(std::int32_t slot)
{
    if (slot < 0 || slot >= kHandCards || m_state != kPlayerActing || !m_match->IsPlayerHandCardAvailable(slot))
        return;
    if (m_tutorial.IsEnabled() && m_match->playerSide.GetTableTotal() <= kLowPlayTotal) {
        // The slot is kept for OnTutorialClosed, which plays the card once the question is
        // confirmed. The state stays kPlayerActing, so after a refusal the player can still choose
        // freely. A total of 12 asks and 13 plays at once.
        m_pendingSlot = slot;
        if (m_director != nullptr)
            m_director->PlayGuiSound(kClickSound);
        m_tutorial.ShowMessage(kLowPlayPage, kPlayAnyway, CQVGuiTutorial::kNoCancelStrRef);
        return;
    }
    m_match->PlayPlayerHandCard(slot);
    PlaySound(kPlaySideSound);
    m_state = kSideCardPlayed;
    m_wait = kStepWait;
    RefreshTable();
    LinkHandNavigation();
}

void CQVGuiVossicGame::OnHandCardAccepted(CQVGuiControl* control)
{
    if (control == nullptr)
        return;
    PlayHandCard(control->GetId());
    // Runs whether or not a card was played, so accepting a hand card moves the focus to the
    // end-turn button in either case.
    ResetActionButtons();
}

void CQVGuiVossicGame::OnHandCardTapped(CQVGuiControl* control)
{
    if (control != nullptr && m_state == kPlayerActing)
        PlayHandCard(control->GetId());
}

// Compares addresses only, so a null pointer or some other control is simply not found.
bool CQVGuiVossicGame::IsPlayerTableCard(const CQVGuiControl* control) const
{
    return std::any_of(m_playerTable.begin(), m_playerTable.end(),
                       [control](const CQVGuiVossicCard& card) { return control == &card; });
}

void CQVGuiVossicGame::OnHandCardDropped(CQVGuiControl* control)
{
    // The event brings the dragged card; where it was dropped comes from the director. Any of the
    // player's table cards will do as a target, and the slot it has does not matter.
    CQVGuiControl* const target = m_director != nullptr ? m_director->GetHoveredControl() : nullptr;
    if (control != nullptr && IsPlayerTableCard(target) && m_state == kPlayerActing)
        PlayHandCard(control->GetId());
}

void CQVGuiVossicGame::OnHandCardAltReleased(CQVGuiControl* control)
{
    OnFlipButton(control);
}

void CQVGuiVossicGame::OnFlipButton(CQVGuiControl* control)
{
    const std::int32_t slot = control != nullptr ? control->GetId() : -1;
    if (slot < 0 || slot >= kHandCards)
        return;
    CQVVossicCardEntry& card = m_match->playerSide.hand[static_cast<std::size_t>(slot)];
    if (!CQVVossicCardValue::IsFlip(card.card))
        return;
    // Turns the sign in the match itself. Card 13 goes from sign 0 to sign 1, which RefreshTable
    // sees as a changed value and redraws.
    card.flipped = card.flipped != 0 ? 0 : 1;
    if (m_director != nullptr)
        m_director->PlayGuiSound(kClickSound);
    // The flipped card keeps the focus through the refresh.
    SetFocusedControl(&GetPlayerHandCard(slot), false);
    RefreshTable();
}

void CQVGuiVossicGame::OnEndTurnButton(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed() || !CanAct())
        return;
    m_endTurn.StartPulse(kPlayerPulse);
    if (m_director != nullptr)
        m_director->PlayGuiSound(kClickSound);
    if (m_tutorial.IsEnabled() && m_match->playerSide.GetTableTotal() > kHighEndTurnTotal) {
        // The state is left as it is, so a refusal lets the turn go on. On confirmation
        // OnTutorialClosed ends the turn.
        m_tutorial.ShowMessage(kHighEndTurnPage, kEndTurnAnyway, CQVGuiTutorial::kNoCancelStrRef);
        return;
    }
    m_state = kPlayerTurnEnds;
    m_wait = kStepWait;
    RefreshTable();
}

void CQVGuiVossicGame::OnStandButton(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed() || !CanAct())
        return;
    m_stand.StartPulse(kPlayerPulse);
    if (m_director != nullptr)
        m_director->PlayGuiSound(kClickSound);
    if (m_tutorial.IsEnabled() && m_match->playerSide.GetTableTotal() <= kLowStandTotal) {
        m_tutorial.ShowMessage(kLowStandPage, kStandAnyway, CQVGuiTutorial::kNoCancelStrRef);
        return;
    }
    // This flag is all that sets a stand apart from an ended turn. The kLowStandPage case of
    // OnTutorialClosed takes the same steps after a confirmed question, so the two must be kept
    // alike.
    m_match->playerSide.standing = 1;
    m_state = kPlayerTurnEnds;
    m_wait = kStepWait;
    RefreshTable();
}

void CQVGuiVossicGame::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && (event == GuiEvent::kCancel || event == GuiEvent::kBack) && m_director != nullptr) {
        m_director->PlayGuiSound(kClickSound);
        CQVGuiMessageBox& box = m_director->GetMessageBox();
        // The box belongs to the director, so its cancel option, callback and message are all set
        // again each time it is opened here.
        box.SetAllowCancel(true);
        box.SetCallback(this, &CQVGuiVossicGame::OnQuitAnswered, nullptr);
        box.SetMessageStrRef(kQuitStrRef);
        m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

// Carries on from the page that was showing when the box closed. The first-draw page leads to the
// hand pages and those to the button pages; the three questions carry out the move that was held
// back.
void CQVGuiVossicGame::OnTutorialClosed(CQVGuiMessageBox& box, void*)
{
    const std::uint32_t page = m_tutorial.GetCurrentPageStrRef();
    if (!box.IsConfirmed()) {
        // Not confirming matters only for these two pages, where it ends the match. Elsewhere the
        // state stays as it was, so a questioned move is dropped.
        if (page == kNextSetPage || page == kMatchOverPage)
            m_state = kMatchOver;
        return;
    }
    switch (page) {
    case kFirstDrawPage:
        m_tutorial.ShowPages(std::begin(kHandPages), std::size(kHandPages));
        m_tutorial.SetAnchor(&GetPlayerHandCard(0));
        break;
    case kHandPageEnd:
    case kHandPagesEnd:
        m_tutorial.ShowPages(std::begin(kButtonPages), std::size(kButtonPages));
        m_tutorial.SetAnchor(&m_endTurn);
        break;
    case kLowStandPage:
        m_match->playerSide.standing = 1;
        // Standing ends the turn as well, so it shares the steps of a confirmed end of turn.
        [[fallthrough]];
    case kHighEndTurnPage:
        m_state = kPlayerTurnEnds;
        m_wait = kStepWait;
        RefreshTable();
        break;
    case kLowPlayPage:
        // PlayHandCard checked this slot before it asked. The slot is cleared after use, and the
        // navigation is linked again once the hand has changed.
        m_match->PlayPlayerHandCard(m_pendingSlot);
        m_pendingSlot = -1;
        PlaySound(kPlaySideSound);
        m_state = kSideCardPlayed;
        RefreshTable();
        LinkHandNavigation();
        break;
    case kMatchOverPage:
        EndMatch(m_match->opponentSide.setsWon < m_match->playerSide.setsWon);
        break;
    default:
        break;
    }
}

void CQVGuiVossicGame::OnSetResultClosed(CQVGuiMessageBox&, void*)
{
    const bool over = m_match->playerSide.setsWon >= static_cast<std::uint32_t>(kSetsToWin) ||
                      m_match->opponentSide.setsWon >= static_cast<std::uint32_t>(kSetsToWin);
    if (over) {
        m_tutorial.ShowMessage(kMatchOverPage, CQVGuiTutorial::kKeepCaption, CQVGuiTutorial::kNoCancelStrRef);
        // The state is set here and does not wait for the page's answer, so Step can carry the
        // match on as soon as this panel is on top.
        m_state = kMatchOver;
    } else {
        m_tutorial.ShowMessage(kNextSetPage, CQVGuiTutorial::kKeepCaption, kNextSetCancel);
        m_state = kNextSet;
    }
}

void CQVGuiVossicGame::OnQuitAnswered(CQVGuiMessageBox& box, void*)
{
    // Leaving early counts as a loss, whatever the sets stand at.
    if (box.IsConfirmed())
        EndMatch(false);
}

void CQVGuiVossicGame::EndMatch(bool won)
{
    // Step, the last tutorial page and the quit question can all lead here, and more than one may
    // do so for the same match. Only the first call reports.
    if (m_reported)
        return;
    m_reported = true;
    // The match's wager and opponent id are still read below, so the deletion has to stay a
    // deferred one.
    if ((GetFlags() & CQVGuiPanelFlags::kDeletePending) == 0)
        DeleteLater();
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client != nullptr)
        client->EndVossicGame(won ? 1 : 0, static_cast<std::int32_t>(m_match->wager), 0,
                              static_cast<std::int32_t>(m_match->opponentId));
}
